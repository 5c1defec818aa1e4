#include "platform/serial/PortTable.h"

#include <cctype>
#include <cstdlib>
#include <mutex>

#include "platform/ini/Profile.h"

namespace plat::serial {

namespace {

std::mutex gLock;
std::filesystem::path gOverride;

bool NumberAfter(const std::string& upper, const char* prefix) {
  if (!upper.starts_with(prefix)) return false;
  const std::string digits = upper.substr(std::char_traits<char>::length(prefix));
  if (digits.empty() || digits.size() > 6) return false;
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// "COM3:" for "COM3" or "com03"; empty for any other name.
std::string ComRowKey(const char* name) {
  if (!name) return {};
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!NumberAfter(upper, "COM") || upper.size() > 5) return {};
  const int n = std::atoi(upper.c_str() + 3);
  if (n < 1 || n > 99) return {};
  return "COM" + std::to_string(n) + ":";
}

}  // namespace

void SetPortTableFile(const std::filesystem::path& file) {
  std::lock_guard lock(gLock);
  gOverride = file;
}

std::filesystem::path PortTableOverride() {
  std::lock_guard lock(gLock);
  return gOverride;
}

std::filesystem::path PortTableFor(const std::filesystem::path& moduleFile) {
  if (auto set = PortTableOverride(); !set.empty()) return set;
  const std::filesystem::path root = moduleFile.parent_path() / "OvnRoot.ini";
  const std::string setup = ini::Get(root.string(), "Orvane", "SetupFiles");
  return setup.empty() ? std::filesystem::path() : std::filesystem::path(setup) / "OvnPorts.ini";
}

std::string DevicePath(const std::filesystem::path& table, const char* name) {
  if (!name) return {};
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const bool remote = upper.starts_with("R:");
  const std::string local = remote ? upper.substr(2) : upper;
  const bool com = NumberAfter(local, "COM"), lpt = NumberAfter(local, "LPT"), usb = NumberAfter(local, "USB");
  if (!com && !lpt && !usb) return {};
  const std::string configured = table.empty() ? std::string() : ini::Get(table.string(), "devices", upper);
  if (!configured.empty() || remote) return configured;
  const int n = std::atoi(local.c_str() + 3);
  if (n < 1) return {};
  const std::string number = std::to_string(n - 1);
  if (com) return "/dev/ttyS" + number;
  if (lpt) return "/dev/lp" + number;
  return "/dev/usb/lp" + number;
}

bool IsComRowName(const char* name) { return !ComRowKey(name).empty(); }

std::optional<LineSettings> ComLineSettings(const std::filesystem::path& table, const char* name) {
  const std::string key = ComRowKey(name);
  if (key.empty() || table.empty()) return std::nullopt;
  return ParseLineSettings(ini::Get(table.string(), "ports", key));
}

bool SetComLineSettings(const std::filesystem::path& table, const char* name, const LineSettings& settings) {
  const std::string key = ComRowKey(name);
  if (key.empty() || table.empty()) return false;
  return ini::Set(table.string(), "ports", key, LineSettingsText(settings));
}

}  // namespace plat::serial
