#include "platform/ini/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/file/FileIO.h"

namespace plat {

IniFileLock::IniFileLock(const std::u16string& iniFile, std::chrono::milliseconds wait) {
  const std::string settings = PathFromWide(iniFile).string();
  const std::string path = settings + ".lock";
  // Whoever may take the lock may stop every writer for the wait: only those who may write
  // the settings file get it (the owner; group and others as the file allows them).
  struct stat st {};
  mode_t mode = 0600;
  if (::stat(settings.c_str(), &st) == 0) {
    if (st.st_mode & S_IWGRP) mode |= 0060;
    if (st.st_mode & S_IWOTH) mode |= 0006;
  }
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, mode);
  if (fd_ < 0) return;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    const int error = errno;
    if (error == EINTR) continue;
    if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
      timedOut_ = error == EWOULDBLOCK;
      ::close(fd_);
      fd_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

IniFileLock::~IniFileLock() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

}  // namespace plat
