// Another process holding an exclusive flock on a file until released (util-linux
// flock(1) over a shell that waits for its input to end): for code that must cope with a
// lock that another program keeps.
#pragma once
#include <filesystem>

#include "testsupport/ChildProcess.h"

namespace testsupport {

class FlockHolder {
 public:
  explicit FlockHolder(const std::filesystem::path& lockFile)
      : child_({"flock", lockFile.string(), "sh", "-c", "echo locked; read line"}) {
    held_ = child_.ReadLine() == "locked";
  }
  ~FlockHolder() { Release(); }
  FlockHolder(const FlockHolder&) = delete;
  FlockHolder& operator=(const FlockHolder&) = delete;

  // Whether the other process took the lock.
  bool Held() const { return held_; }
  // Lets it go: the shell ends and flock with it.
  void Release() {
    if (!held_) return;
    child_.CloseInput();
    child_.Wait();
    held_ = false;
  }

 private:
  ChildProcess child_;
  bool held_ = false;
};

}  // namespace testsupport
