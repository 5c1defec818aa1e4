#include "tools/mzr/core/MzrSettings.h"

#include <algorithm>
#include <sstream>
#include <system_error>

#include "platform/ini/Profile.h"
#include "platform/runtime/RuntimeDir.h"
#include "platform/serial/PortTable.h"

namespace mzr {

MzrSettings::MzrSettings() {
  if (auto dir = plat::ConfigDir()) file_ = *dir / "MZR.ini";
}

std::string MzrSettings::Read(const std::string& section, const std::string& name) const {
  return file_.empty() ? std::string() : plat::ini::Get(file_.string(), section, name);
}

bool MzrSettings::Write(const std::string& section, const std::string& name, const std::string& value) const {
  return !file_.empty() && plat::ini::Set(file_.string(), section, name, value);
}

std::vector<SerialPortName> ListSerialPorts(const std::filesystem::path& portTable, int maxCom) {
  std::vector<SerialPortName> ports;
  std::error_code ec;
  for (int n = 1; n <= maxCom; ++n) {
    const std::string name = "COM" + std::to_string(n);
    const std::string device = plat::serial::DevicePath(portTable, name.c_str());
    if (!device.empty() && std::filesystem::exists(device, ec)) ports.push_back({name, device});
  }
  std::vector<std::string> usb;
  for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
    const std::string leaf = entry.path().filename().string();
    if (leaf.rfind("ttyUSB", 0) == 0 || leaf.rfind("ttyACM", 0) == 0) usb.push_back(leaf);
  }
  std::sort(usb.begin(), usb.end());
  for (const std::string& leaf : usb) ports.push_back({leaf, "/dev/" + leaf});
  return ports;
}

std::vector<SerialPortName> SearchCandidates(const MzrSettings& settings, const std::filesystem::path& portTable) {
  std::vector<SerialPortName> out;
  std::istringstream words(settings.Read("Serial", "Candidates"));
  const std::vector<SerialPortName> present = ListSerialPorts(portTable, 99);
  for (std::string word; words >> word;) {
    auto it = std::find_if(present.begin(), present.end(), [&](const SerialPortName& p) { return p.name == word; });
    if (it != present.end()) out.push_back(*it);
  }
  return out;
}

}  // namespace mzr
