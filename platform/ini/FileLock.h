// An exclusive lock for a read-modify-write of a settings file shared between processes
// and threads: flock on a lock file beside it (the settings file itself is replaced by a
// rename on every write, so it cannot carry the lock). Released by the destructor or when
// the process dies.
#pragma once
#include <chrono>
#include <string>

namespace plat {

class IniFileLock {
 public:
  static constexpr std::chrono::milliseconds kDefaultWait{30000};
  // Waits for the lock at most `wait`; Held() is false when the lock file cannot be opened
  // or another holder kept the lock for longer. A new lock file is the user's alone, with
  // group and others added only where the settings file lets them write.
  explicit IniFileLock(const std::u16string& iniFile, std::chrono::milliseconds wait = kDefaultWait);
  ~IniFileLock();
  IniFileLock(const IniFileLock&) = delete;
  IniFileLock& operator=(const IniFileLock&) = delete;
  bool Held() const { return fd_ >= 0; }
  // Whether the lock was not had because another holder kept it for the whole wait.
  bool TimedOut() const { return timedOut_; }

 private:
  int fd_ = -1;
  bool timedOut_ = false;
};

}  // namespace plat
