// The one configured table that maps the port names of printer definitions and label files
// ("COM3", "LPT1", "USB2", "R:LPT1") to Linux devices and serial line settings. It is an ini
// file, by default "OvnPorts.ini" in the set-up folder that the "OvnRoot.ini" beside a
// module names:
//   [ports]    COM3:=19200,e,7,2,x       line settings of a serial port
//   [devices]  COM3=/dev/ttyUSB0         device of a numbered port name
//              R:LPT1=/dev/...           a remote device (only where a row names one)
// A COM, LPT or USB port without a row uses /dev/ttyS<n-1>, /dev/lp<n-1> or /dev/usb/lp<n-1>.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/serial/LineSettings.h"

namespace plat::serial {

// A table file for the whole process, in place of the one found beside each module (a
// host with a table of its own, tests); empty restores the default.
void SetPortTableFile(const std::filesystem::path& file);
std::filesystem::path PortTableOverride();
// The table the module in `moduleFile` uses: the override, else the set-up folder's file.
std::filesystem::path PortTableFor(const std::filesystem::path& moduleFile);

// The device of a COM, LPT or USB name with a number, or of a remote ("R:") name that has a
// row; empty for any other name.
std::string DevicePath(const std::filesystem::path& table, const char* name);

// A COM name with a number from 1 to 99 (any case): the names that have [ports] rows.
bool IsComRowName(const char* name);
// The [ports] row of a COM name with a number from 1 to 99 ("COM3" reads "COM3:"): nothing
// when the name is another or the row is missing or malformed.
std::optional<LineSettings> ComLineSettings(const std::filesystem::path& table, const char* name);
// Writes that row; false for another name or when the table cannot be written.
bool SetComLineSettings(const std::filesystem::path& table, const char* name, const LineSettings& settings);

}  // namespace plat::serial
