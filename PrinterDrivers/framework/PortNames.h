// Port names as printer definitions and label files carry them ("COM3", "LPT1", "USB2",
// "R:LPT1", "IP:host:9100", a spooler queue, a file) and the one configured table that maps
// them to Linux devices and line settings.
//
// The table is an ini file (by default "OvnPorts.ini" in the set-up folder):
//   [ports]    COM3:=19200,e,7,2,x       line settings of a serial port
//   [devices]  COM3=/dev/ttyUSB0         device of a numbered port name
//              R:LPT1=/dev/...           a remote device (only where a row names one)
// A COM, LPT or USB port without a row uses /dev/ttyS<n-1>, /dev/lp<n-1> or /dev/usb/lp<n-1>.
#pragma once
#include <filesystem>
#include <string>

// The table's file; empty restores the default (the set-up folder's "OvnPorts.ini").
void SetPortTableFile(const std::filesystem::path& file);
std::filesystem::path PortTableFile();

bool IsComPortName(const char* name);       // "COM" and digits only
bool IsNumberedPortName(const char* name);  // "USB"/"LPT" and one or two digits
bool IsRemotePortName(const char* name);    // "R:" and a numbered name
bool IsIpOrDevicePortName(const char* name);
bool IsComPortNumberName(const char* name);  // COM1-COM99
bool IsValidPortName(const char* name);
// "IP:" host ":" decimal port; false for anything else.
bool ParseIpAddressPort(const char* name, std::string* host, int* port);

// Line settings word: baud code 0-12 in bits 5-8, parity 0/8/24 in bits 3-4, data bits
// 2 (seven) or 3 (eight) in bits 0-1, bit 2 for two stop bits. Flow: 0 none, 1 XON/XOFF,
// 2 hardware.
bool ParsePortName(const char* text, unsigned* lineSettings, int* flow);
// COM1-COM99 with its line settings from the table; index is n - 1.
bool ParseComPortName(const char* name, int* index, unsigned* lineSettings, int* flow);
int BaudFromCode(unsigned code);  // 0 for a code out of range

// The Linux device of a COM, LPT, USB or remote name; empty for other names.
std::string PortDevicePath(const char* name);

// The spooler queue that prints to the port: one whose device URI is the name or names the
// device the table maps it to, else the queue of that name. False when there is none.
bool FindPrinterByPort(std::string* printerName, const char* portName);
