// Port names as printer definitions and label files carry them ("COM3", "LPT1", "USB2",
// "R:LPT1", "IP:host:9100", a spooler queue, a file) and the one configured table that maps
// them to Linux devices and line settings (platform/serial/PortTable.h).
#pragma once
#include <filesystem>
#include <string>

// The table's file for the process; empty restores the default (the "OvnPorts.ini" of the
// set-up folder named beside the driver module).
void SetPortTableFile(const std::filesystem::path& file);
std::filesystem::path PortTableFile();

bool IsComPortName(const char* name);       // "COM" and digits only
bool IsNumberedPortName(const char* name);  // "USB"/"LPT" and one or two digits
bool IsRemotePortName(const char* name);    // "R:" and a numbered name
bool IsIpOrDevicePortName(const char* name);
bool IsComPortNumberName(const char* name);  // COM1-COM99
bool IsValidPortName(const char* name);
// "COM1:", "LPT1:", "USB1:": a COM or numbered name with a trailing colon names the same
// device as without it; the name without the colon, else the name unchanged.
std::string DeviceNameWithoutColon(const std::string& name);
// A name the ports can open without making a file of a stray word: an IP or remote name, a
// COM or numbered device (with or without a trailing colon), a path (it holds a '/'), or a
// spooler queue (FindPrinterByPort).
bool IsKnownPortName(const char* name);
// "IP:" host ":" decimal port; false for anything else.
bool ParseIpAddressPort(const char* name, std::string* host, int* port);

// Line settings word: baud code 0-12 in bits 5-8, parity 0/8/24 in bits 3-4, data bits
// 2 (seven) or 3 (eight) in bits 0-1, bit 2 for two stop bits. Flow: 0 none, 1 XON/XOFF,
// 2 hardware.
bool ParsePortName(const char* text, unsigned* lineSettings, int* flow);
// COM1-COM99 with its line settings from the table; index is n - 1.
bool ParseComPortName(const char* name, int* index, unsigned* lineSettings, int* flow);

// The Linux device of a COM, LPT, USB or remote name; empty for other names.
std::string PortDevicePath(const char* name);

// The spooler queue that prints to the port: one whose device URI is the name or names the
// device the table maps it to, else the queue of that name. False when there is none.
bool FindPrinterByPort(std::string* printerName, const char* portName);
// The printer rows of the port table's [devices] section ("Label printer=DrvZpl,LPT1:"): the
// first whose port, upper-cased and without ":", is the name, and, when a model text is
// given, whose device name holds it (upper-cased). Rows without a comma map a port to its
// device file and are passed over.
bool FindWinIniDeviceByPort(const char* portName, std::string* device, std::string* driver, const char* model);
