// Named locks shared between processes of one user, in place of named mutexes: a lock
// file in the runtime folder held with flock (released when the process dies), plus an
// in-process part so that the owning thread may take it again, as a mutex allows.
#pragma once
#include <chrono>
#include <memory>
#include <string>

namespace plat {

class NamedLock {
 public:
  // The name may hold any characters; it is made safe for a file name.
  explicit NamedLock(std::string name);
  ~NamedLock();
  NamedLock(const NamedLock&) = delete;
  NamedLock& operator=(const NamedLock&) = delete;

  [[nodiscard]] bool TryLock();
  // False when the time ran out (or the runtime folder is unusable).
  [[nodiscard]] bool LockFor(std::chrono::milliseconds timeout);
  // Waits as long as it takes; false when the lock file cannot be used, so the caller
  // never goes on as if it held the lock.
  [[nodiscard]] bool Lock() { return LockFor(std::chrono::milliseconds::max()); }
  void Unlock();

  // Whether another process (or another lock object) holds it now.
  bool HeldElsewhere();

  // Keeps the named object open while this object lives, as a handle to a mutex that is not
  // owned: a shared hold of a mark file beside the lock file, which never stands in the way
  // of taking the lock. False when the runtime folder or the file cannot be used.
  bool KeepOpen();
  // Whether any process (this one included) keeps an object of that name open.
  static bool IsOpenAnywhere(const std::string& name);
  // The mark file of a name (empty when the runtime folder cannot be used).
  static std::string OpenMarkFile(const std::string& name);

  const std::string& Name() const { return name_; }

  struct Shared;  // per name and process; defined in the source

 private:
  std::string name_;
  std::shared_ptr<Shared> shared_;
  int openFd_ = -1;  // the shared hold of KeepOpen
};

// An event that threads wait on: manual reset or automatic reset.
class Event {
 public:
  explicit Event(bool manualReset = false, bool initiallySet = false);
  ~Event();
  void Set();
  void Reset();
  // True when the event was set within the time.
  bool Wait(std::chrono::milliseconds timeout = std::chrono::milliseconds::max());

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
