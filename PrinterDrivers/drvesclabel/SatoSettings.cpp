// The set-up memory "drvesclabel.ini": the sensor, media and print mode last sent, kept in
// this user's set-up folder (never beside the module, which may be read-only and is shared
// by every user), read and written through the ini layer.
#include <string>

#include "PrinterDrivers/drvesclabel/SatoDriver.h"
#include "platform/ini/Profile.h"
#include "platform/runtime/RuntimeDir.h"

namespace {
constexpr char kFileName[] = "drvesclabel.ini";
constexpr char kSection[] = "Settings";
}  // namespace

std::filesystem::path SatoSettingsFile() {
  std::filesystem::path folder = DriverSetupFolder();
  if (folder.empty()) {
    const auto config = plat::ConfigDir();
    if (!config) return {};
    folder = *config;
  }
  return folder / kFileName;
}

SatoSetupMemory ReadSatoSetupMemory() {
  SatoSetupMemory m;
  const std::string file = SatoSettingsFile().string();
  if (file.empty()) return m;
  m.sensorType = plat::ini::GetInt(file, kSection, "SensorType", m.sensorType);
  m.mediaType = plat::ini::GetInt(file, kSection, "MediaType", m.mediaType);
  m.printMode = plat::ini::GetInt(file, kSection, "PrintMode", m.printMode);
  return m;
}

bool WriteSatoSetupMemory(const SatoSetupMemory& m) {
  const std::string file = SatoSettingsFile().string();
  if (file.empty()) return false;
  return plat::ini::Set(file, kSection, "SensorType", std::to_string(m.sensorType)) &&
         plat::ini::Set(file, kSection, "MediaType", std::to_string(m.mediaType)) &&
         plat::ini::Set(file, kSection, "PrintMode", std::to_string(m.printMode));
}
