// Points the per-user runtime folder (pipes, locks) at a fresh temporary folder for the
// life of the object, so tests never meet the sockets of a running program.
#pragma once
#include <cstdlib>
#include <string>

#include "testsupport/TempFolder.h"

namespace testsupport {

class RuntimeFolder {
 public:
  RuntimeFolder() {
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    had_ = old != nullptr;
    if (old) saved_ = old;
    ::setenv("XDG_RUNTIME_DIR", tmp_.path().c_str(), 1);
  }
  ~RuntimeFolder() {
    if (had_)
      ::setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
    else
      ::unsetenv("XDG_RUNTIME_DIR");
  }
  RuntimeFolder(const RuntimeFolder&) = delete;
  RuntimeFolder& operator=(const RuntimeFolder&) = delete;
  // The folder the pipes' sockets go to.
  std::filesystem::path Sockets() const { return tmp_.path() / "orvane"; }
  const std::filesystem::path& path() const { return tmp_.path(); }

 private:
  TempFolder tmp_;
  std::string saved_;
  bool had_ = false;
};

}  // namespace testsupport
