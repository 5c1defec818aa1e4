#include "engine/core/util/FileAppend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file/FileIO.h"

namespace ovn {
namespace {

struct Fd {
  int fd;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
};

bool CopyAll(int from, int to) {
  char block[1024];
  for (;;) {
    ssize_t r = ::read(from, block, sizeof block);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) return true;
    if (!plat::WriteAll(to, std::string_view(block, static_cast<std::size_t>(r)))) return false;
  }
}

}  // namespace

int AppendFileAndDelete(std::u16string_view target, std::u16string_view source) {
  const std::string src = plat::PathFromWide(source).string();
  const std::string dst = plat::PathFromWide(target).string();
  Fd in(::open(src.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.fd < 0) return 0;
  struct stat before {};
  const bool existed = ::stat(dst.c_str(), &before) == 0;
  Fd out(::open(dst.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
  if (out.fd < 0) return 0;
  struct stat inStat {
  }, outStat{};
  if (::fstat(in.fd, &inStat) != 0 || ::fstat(out.fd, &outStat) != 0) return 0;
  // Appending a file to itself would never end, and deleting it would lose it.
  if (inStat.st_dev == outStat.st_dev && inStat.st_ino == outStat.st_ino) return 0;
  const off_t originalSize = existed ? outStat.st_size : 0;

  bool ok = CopyAll(in.fd, out.fd) && ::fsync(out.fd) == 0;
  if (ok) ok = ::unlink(src.c_str()) == 0;
  if (!ok) {
    // Put the target back, so a retry does not append the same bytes twice.
    if (existed) {
      if (::ftruncate(out.fd, originalSize) != 0) return 0;
    } else {
      ::unlink(dst.c_str());
    }
    return 0;
  }
  return 1;
}

}  // namespace ovn
