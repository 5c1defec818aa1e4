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

}  // namespace plat::serial
