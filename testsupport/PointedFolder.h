// Points a per-user folder variable (XDG_RUNTIME_DIR, XDG_CONFIG_HOME...) at a fresh
// temporary folder for the life of the object, and gives the old value back after.
#pragma once
#include <cstdlib>
#include <string>

#include "testsupport/TempFolder.h"

namespace testsupport {

class PointedFolder {
 public:
  explicit PointedFolder(const char* variable) : variable_(variable) {
    const char* old = std::getenv(variable);
    had_ = old != nullptr;
    if (old) saved_ = old;
    ::setenv(variable, tmp_.path().c_str(), 1);
  }
  ~PointedFolder() {
    if (had_)
      ::setenv(variable_, saved_.c_str(), 1);
    else
      ::unsetenv(variable_);
  }
  PointedFolder(const PointedFolder&) = delete;
  PointedFolder& operator=(const PointedFolder&) = delete;
  const std::filesystem::path& path() const { return tmp_.path(); }

 private:
  const char* variable_;
  TempFolder tmp_;
  std::string saved_;
  bool had_ = false;
};

}  // namespace testsupport
