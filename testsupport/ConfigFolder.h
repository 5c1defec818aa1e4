// Points the per-user settings folder (and so the private secret folder under it) at a
// fresh temporary folder for the life of the object: a test never reads or writes the
// credentials of the user running it.
#pragma once
#include <cstdlib>
#include <string>

#include "testsupport/TempFolder.h"

namespace testsupport {

class ConfigFolder {
 public:
  ConfigFolder() {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    had_ = old != nullptr;
    if (old) saved_ = old;
    ::setenv("XDG_CONFIG_HOME", tmp_.path().c_str(), 1);
  }
  ~ConfigFolder() {
    if (had_)
      ::setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
  }
  ConfigFolder(const ConfigFolder&) = delete;
  ConfigFolder& operator=(const ConfigFolder&) = delete;
  const std::filesystem::path& path() const { return tmp_.path(); }

 private:
  TempFolder tmp_;
  std::string saved_;
  bool had_ = false;
};

}  // namespace testsupport
