#include "PrinterDrivers/cardencoder/CardKeys.h"

#include <cstdlib>

#include "PrinterDrivers/cardencoder/HexText.h"
#include "platform/ini/Profile.h"
#include "platform/secret/SecretStore.h"

namespace cardenc {

std::optional<std::string> CardKeys::DirectoryKeyB(int keySet) const {
  if (keySet == 1) return directoryKeyB1;
  if (keySet == 2) return directoryKeyB2;
  return std::string(kTransportKey);
}

std::filesystem::path DefaultEncoderSettingsFile() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
    return std::filesystem::path(config) / "orvane" / "CardEncoder.ini";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home ? home : "/") / ".config" / "orvane" / "CardEncoder.ini";
}

namespace {

std::optional<std::string> SecretKey(const std::string& file, const char* name) {
  const std::string id = plat::ini::Get(file, "Keys", name, "");
  if (!plat::IsValidSecretId(id)) return std::nullopt;
  auto key = plat::LoadSecret(id);
  while (key && !key->empty() && (key->back() == '\n' || key->back() == '\r')) key->pop_back();
  if (!key || !IsHexOfLength(*key, 12)) return std::nullopt;
  return key;
}

}  // namespace

EncoderSettings LoadEncoderSettings(const std::filesystem::path& path) {
  EncoderSettings s;
  const std::string file = path.string();
  const std::string keyA = plat::ini::Get(file, "Keys", "DirectoryKeyA", kDefaultDirectoryKeyA);
  if (IsHexOfLength(keyA, 12)) s.keys.directoryKeyA = keyA;
  s.keys.directoryKeyB1 = SecretKey(file, "DirectoryKeyB1");
  s.keys.directoryKeyB2 = SecretKey(file, "DirectoryKeyB2");
  s.keys.lockSectorKeyB = SecretKey(file, "LockSectorKeyB");
  const std::string pattern = plat::ini::Get(file, "Reader", "Pattern", "");
  const int kind = plat::ini::GetInt(file, "Reader", "Kind", 0);
  if (!pattern.empty() && pattern.size() < 50 && (kind == 1 || kind == 2 || kind == 3 || kind == 5))
    s.extraReader = ExtraReaderRow{pattern, kind};
  s.logOn = plat::ini::GetInt(file, "Log", "Enabled", 1) != 0;
  const int maxSize = plat::ini::GetInt(file, "Log", "MaxSize", 1024 * 1024);
  if (maxSize > 0) s.logMaxBytes = maxSize;
  return s;
}

}  // namespace cardenc
