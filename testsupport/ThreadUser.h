// A client of another local user without a process of its own: while a ThreadUser lives,
// the sockets and files its thread makes belong to that user, and the rest of the process
// keeps its own. Works only for root, the user the test command runs as.
#pragma once
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace testsupport {

class ThreadUser {
 public:
  // The raw call changes this thread's effective user only (the C library's setresuid
  // would change every thread's); the real and saved user stay root, so it can be undone.
  explicit ThreadUser(uid_t uid) : taken_(::syscall(SYS_setresuid, -1, uid, -1) == 0) {}
  ~ThreadUser() {
    if (taken_) ::syscall(SYS_setresuid, -1, 0, -1);
  }
  ThreadUser(const ThreadUser&) = delete;
  ThreadUser& operator=(const ThreadUser&) = delete;
  bool Taken() const { return taken_; }

 private:
  bool taken_;
};

}  // namespace testsupport
