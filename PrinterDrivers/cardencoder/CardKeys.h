// The keys of lock cards. Only public keys are in the code (the transport key, and the
// directory key A as a setting's default); the site keys (directory key B of key sets 1 and
// 2, the lock sector's key B) come from the user's secret store, named by id in the encoder
// settings file, and are never logged or shown.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace cardenc {

inline constexpr const char* kTransportKey = "FFFFFFFFFFFF";
inline constexpr const char* kDefaultDirectoryKeyA = "F5D2D0D2D2B0";

struct CardKeys {
  std::string directoryKeyA = kDefaultDirectoryKeyA;
  std::optional<std::string> directoryKeyB1, directoryKeyB2;
  std::optional<std::string> lockSectorKeyB;
  // Directory key B of key set 1 or 2; the transport key for any other set.
  std::optional<std::string> DirectoryKeyB(int keySet) const;
};

// One extra row of the reader table a setting may add.
struct ExtraReaderRow {
  std::string pattern;
  int kind = 0;
};

struct EncoderSettings {
  CardKeys keys;
  std::optional<ExtraReaderRow> extraReader;
  bool logOn = true;
  long logMaxBytes = 1024 * 1024;
};

// $XDG_CONFIG_HOME/orvane/CardEncoder.ini (or ~/.config/orvane/CardEncoder.ini).
std::filesystem::path DefaultEncoderSettingsFile();
// [Keys] DirectoryKeyA, DirectoryKeyB1, DirectoryKeyB2, LockSectorKeyB (the last three are
// secret ids); [Reader] Pattern, Kind; [Log] Enabled, MaxSize. Keys that are not 12
// hexadecimal digits are left out.
EncoderSettings LoadEncoderSettings(const std::filesystem::path& file);

}  // namespace cardenc
