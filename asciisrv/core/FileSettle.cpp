#include "asciisrv/core/FileSettle.h"

#include <fcntl.h>
#include <sys/file.h>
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

bool FileSettle::Settled(const fs::path& file) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec) {
    seen_.erase(file);
    return false;
  }
  const fs::file_time_type changed = fs::last_write_time(file, ec);
  if (ec) {
    seen_.erase(file);
    return false;
  }
  const std::uint32_t now = plat::TickCount();
  auto it = seen_.find(file);
  if (it == seen_.end() || it->second.size != size || it->second.changed != changed) {
    seen_[file] = Seen{size, changed, now};
    return false;
  }
  if (static_cast<std::uint32_t>(now - it->second.since) < settleMs_) return false;
  return !LockedElsewhere(file);
}

}  // namespace asciisrv
