// The port-name tests of the label-printer drivers: which names are the first serial and
// parallel ports, and which are devices that answer (serial, network, USB).
#pragma once

// COM1-COM99 in any case, at most 5 characters: 1 and the port's index (number - 1) in
// *number; else 0 and *number unchanged.
int ParseComPortNumber(const char* name, int* number);
// 0 for exactly "COM1"-"COM4" or "LPT1"-"LPT4" (upper case only), else 1.
int IsNonComLptPortName(const char* name);
// 0 for "COM1"-"COM4" or "LPT1"-"LPT4" in any case, else 1 (the text-printer layer's test).
int IsOtherPortName(const char* name);
// 0 for an IP or device name, else as IsNonComLptPortName.
int IsNonComLptIpPortName(const char* name);
// 0 for an IP or device name, a COM port, or a name beginning with LPT or USB in any case;
// else 1.
int IsNonDevicePortName(const char* name);
