// The site keys of the tests, kept as a user keeps them: in the secret store of a private
// configuration folder, named by id in the encoder settings file.
#pragma once
#include <cstdlib>
#include <string>

#include "PrinterDrivers/cardencoder/CardKeys.h"
#include "platform/ini/Profile.h"
#include "platform/secret/SecretStore.h"
#include "testsupport/TempFolder.h"

namespace cardenc::test {

inline constexpr const char* kKeySet1 = "3D09E4C71FA2";
inline constexpr const char* kKeySet2 = "704386627085";
inline constexpr const char* kLockKey = "5E0D2B97A4C8";

class SiteKeys {
 public:
  SiteKeys() {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved_ = old, hadOld_ = true;
    ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    file_ = DefaultEncoderSettingsFile();
    for (auto [name, key] : {std::pair{"DirectoryKeyB1", kKeySet1}, std::pair{"DirectoryKeyB2", kKeySet2},
                             std::pair{"LockSectorKeyB", kLockKey}}) {
      const std::string id = plat::NewSecretId();
      plat::StoreSecret(id, key);
      plat::ini::Set(file_.string(), "Keys", name, id);
    }
    settings = LoadEncoderSettings(file_);
  }
  ~SiteKeys() {
    if (hadOld_) ::setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
  }
  const std::filesystem::path& file() const { return file_; }
  const std::filesystem::path& folder() const { return folder_.path(); }
  EncoderSettings settings;

 private:
  testsupport::TempFolder folder_;
  std::filesystem::path file_;
  std::string saved_;
  bool hadOld_ = false;
};

}  // namespace cardenc::test
