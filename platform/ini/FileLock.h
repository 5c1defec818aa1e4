// An exclusive lock for a read-modify-write of a settings file shared between processes
// and threads: flock on a lock file beside it (the settings file itself is replaced by a
// rename on every write, so it cannot carry the lock). Released by the destructor or when
// the process dies.
#pragma once
#include <string>

namespace plat {

class IniFileLock {
 public:
  // Waits for the lock; Held() is false when the lock file cannot be opened.
  explicit IniFileLock(const std::u16string& iniFile);
  ~IniFileLock();
  IniFileLock(const IniFileLock&) = delete;
  IniFileLock& operator=(const IniFileLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace plat
