#include "asciisrv/core/FileSettle.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/trace/Clock.h"

namespace asciisrv {

namespace fs = std::filesystem;

bool LockedElsewhere(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  bool locked = false;
  // A writer's exclusive flock keeps a shared one out.
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
    locked = true;
  else
    ::flock(fd, LOCK_UN);
  if (!locked) {
    struct flock probe {};
    probe.l_type = F_RDLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 0;  // the whole file
    locked = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  }
  ::close(fd);
  return locked;
}

bool IdentityOf(const fs::path& file, FileIdentity& out) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::error_code ec;
  out.changed = fs::last_write_time(file, ec);
  if (ec) return false;
  out.inode = st.st_ino;
  out.size = static_cast<std::uintmax_t>(st.st_size);
  return true;
}

bool FileSettle::Look(const fs::path& file, Seen& now) const {
  if (!IdentityOf(file, now.file)) return false;
  now.since = plat::TickCount();
  return true;
}

bool FileSettle::Settled(const fs::path& file) {
  Seen now;
  if (!Look(file, now)) {
    seen_.erase(file);
    return false;
  }
  auto it = seen_.find(file);
  if (it == seen_.end() || !(it->second.file == now.file)) {
    seen_[file] = now;
    return false;
  }
  if (static_cast<std::uint32_t>(now.since - it->second.since) < settleMs_) return false;
  return !LockedElsewhere(file);
}

void FileSettle::Arrived(const fs::path& file) {
  Seen now;
  if (!Look(file, now)) return;
  now.since -= settleMs_;  // its wait is already over
  seen_[file] = now;
}

}  // namespace asciisrv
