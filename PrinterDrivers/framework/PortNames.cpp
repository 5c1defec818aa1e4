#include "PrinterDrivers/framework/PortNames.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "PrinterDrivers/framework/DriverFrame.h"
#include "platform/ini/Profile.h"
#include "platform/serial/PortTable.h"

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!IsDigitChar(c)) return false;
  return true;
}

std::string Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

void SetPortTableFile(const std::filesystem::path& file) { plat::serial::SetPortTableFile(file); }

std::filesystem::path PortTableFile() { return plat::serial::PortTableFor(DriverModuleFile()); }

bool IsComPortName(const char* name) { return name && StartsWithNoCase(name, "COM") && AllDigits(name + 3); }

bool IsNumberedPortName(const char* name) {
  if (!name) return false;
  const std::size_t n = std::strlen(name);
  return (n == 4 || n == 5) && (StartsWithNoCase(name, "USB") || StartsWithNoCase(name, "LPT")) && AllDigits(name + 3);
}

bool IsRemotePortName(const char* name) { return name && StartsWithNoCase(name, "R:") && IsNumberedPortName(name + 2); }

bool ParseIpAddressPort(const char* name, std::string* host, int* port) {
  if (!name || !StartsWithNoCase(name, "IP:")) return false;
  const char* colon = std::strchr(name + 3, ':');
  if (!colon || colon == name + 3) return false;
  const std::string_view number(colon + 1);
  if (!AllDigits(number) || number.size() > 5) return false;
  const int p = std::atoi(colon + 1);
  if (p < 1 || p > 65535) return false;
  if (host) host->assign(name + 3, colon);
  if (port) *port = p;
  return true;
}

bool IsIpOrDevicePortName(const char* name) {
  return ParseIpAddressPort(name, nullptr, nullptr) || IsRemotePortName(name);
}

bool IsComPortNumberName(const char* name) {
  if (!IsComPortName(name) || std::strlen(name) > 5) return false;
  const int n = std::atoi(name + 3);
  return n >= 1 && n <= 99;
}

bool IsValidPortName(const char* name) {
  if (!name) return false;
  if (IsIpOrDevicePortName(name) || IsComPortNumberName(name)) return true;
  // a USB name that a spooler queue prints to belongs to the spooler
  return std::strstr(name, "USB") != nullptr && !FindPrinterByPort(nullptr, name);
}

bool ParsePortName(const char* text, unsigned* lineSettings, int* flow) {
  if (!text) return false;
  const auto settings = plat::serial::ParseLineSettings(text);
  if (!settings) return false;
  if (lineSettings) *lineSettings = settings->Word();
  if (flow) *flow = static_cast<int>(settings->flow);
  return true;
}

bool ParseComPortName(const char* name, int* index, unsigned* lineSettings, int* flow) {
  if (!IsComPortNumberName(name)) return false;
  const auto settings = plat::serial::ComLineSettings(PortTableFile(), name);
  if (!settings) return false;
  if (lineSettings) *lineSettings = settings->Word();
  if (flow) *flow = static_cast<int>(settings->flow);
  if (index) *index = std::atoi(name + 3) - 1;
  return true;
}

std::string PortDevicePath(const char* name) {
  if (!name || !(IsComPortName(name) || IsNumberedPortName(name) || IsRemotePortName(name))) return {};
  return plat::serial::DevicePath(PortTableFile(), name);
}

bool FindWinIniDeviceByPort(const char* portName, std::string* device, std::string* driver, const char* model) {
  if (!portName || !*portName) return false;
  auto upperNoColon = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    s.erase(std::remove(s.begin(), s.end(), ':'), s.end());
    return s;
  };
  const std::string wanted = upperNoColon(portName);
  const std::string table = PortTableFile().string();
  std::string wantedModel = model ? model : "";
  for (char& c : wantedModel) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const std::string& name : plat::ini::Keys(table, "devices")) {
    // a printer's row is "driver,port"; rows without a comma map a port to its device file
    const std::string value = plat::ini::Get(table, "devices", name);
    const std::size_t comma = value.find(',');
    if (comma == std::string::npos) continue;
    if (upperNoColon(Trim(value.substr(comma + 1))) != wanted) continue;
    std::string upperName(name);
    for (char& c : upperName) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!wantedModel.empty() && upperName.find(wantedModel) == std::string::npos) continue;
    if (device) *device = name;
    if (driver) *driver = Trim(value.substr(0, comma));
    return true;
  }
  return false;
}

std::string DeviceNameWithoutColon(const std::string& name) {
  if (name.size() < 2 || name.back() != ':') return name;
  const std::string bare = name.substr(0, name.size() - 1);
  return IsComPortName(bare.c_str()) || IsNumberedPortName(bare.c_str()) ? bare : name;
}

bool IsKnownPortName(const char* name) {
  if (!name || !*name) return false;
  const std::string device = DeviceNameWithoutColon(name);
  if (IsIpOrDevicePortName(name) || IsComPortName(device.c_str()) || IsNumberedPortName(device.c_str())) return true;
  if (std::string(name).find('/') != std::string::npos) return true;
  return FindPrinterByPort(nullptr, name);
}
