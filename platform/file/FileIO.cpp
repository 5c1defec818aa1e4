#include "platform/file/FileIO.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/text/Codepage.h"

namespace plat {

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string data;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    data.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return data;
}

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool AppendLocked(const std::filesystem::path& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
  while (ok && ::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) ok = false;
  }
  if (ok) ok = WriteAll(fd, bytes);
  if (::close(fd) != 0) ok = false;
  return ok;
}

namespace {

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  std::filesystem::path dir = path.parent_path();
  return dir.empty() ? std::filesystem::path(".") : dir;
}

std::string TemporaryPrefix(const std::filesystem::path& path) { return "." + path.filename().string() + ".tmp"; }

// Flushes a folder's entries (a rename in it) to disk.
void SyncFolder(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::filesystem::path TemporaryPathBeside(const std::filesystem::path& path) {
  std::random_device rd;
  return FolderOf(path) / (TemporaryPrefix(path) + std::to_string(::getpid()) + "-" + std::to_string(rd()));
}

namespace {

// ".<name>.tmp<pid>-<random>", perhaps with "-journal", where the process number starts at
// `at`: removed when that writer no longer runs; names of other forms are not ours.
void RemoveIfStale(const std::filesystem::path& file, const std::string& name, std::size_t at) {
  std::size_t end = at;
  while (end < name.size() && name[end] >= '0' && name[end] <= '9') ++end;
  if (end == at || end >= name.size() || name[end] != '-' || end - at > 9) return;
  std::size_t random = end + 1;
  while (random < name.size() && name[random] >= '0' && name[random] <= '9') ++random;
  if (random == end + 1 || (random != name.size() && name.substr(random) != "-journal")) return;
  const long pid = std::stol(name.substr(at, end - at));
  if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)) {
    std::error_code removed;
    std::filesystem::remove(file, removed);
  }
}

}  // namespace

void RemoveStaleTemporaries(const std::filesystem::path& path) {
  const std::string prefix = TemporaryPrefix(path);
  std::error_code ec;
  for (std::filesystem::directory_iterator it(FolderOf(path), ec), last; !ec && it != last; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) == 0) RemoveIfStale(it->path(), name, prefix.size());
  }
}

void RemoveStaleTemporariesIn(const std::filesystem::path& folder) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), last; !ec && it != last; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::size_t tmp = name.rfind(".tmp");
    if (name.size() > 1 && name[0] == '.' && tmp != std::string::npos && tmp > 1 && it->is_regular_file(ec))
      RemoveIfStale(it->path(), name, tmp + 4);
  }
}

bool ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return false;
  SyncFolder(FolderOf(to));
  return true;
}

bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without the flag: a hard link fails just as atomically when to exists.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

bool CreateNewFile(const std::filesystem::path& path, unsigned mode) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  return fd >= 0 && ::close(fd) == 0;
}

bool SyncFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

void StartWriteOut(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  ::close(fd);
}

std::string CurrentUserName() {
  struct passwd pw {};
  struct passwd* found = nullptr;
  char buffer[4096];
  if (::getpwuid_r(::geteuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
    return found->pw_name;
  return {};
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, unsigned mode) {
  RemoveStaleTemporaries(path);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;
  std::filesystem::path tmp = TemporaryPathBeside(path);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes);
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok) ::fchmodat(AT_FDCWD, tmp.c_str(), mode, 0);
  if (ok && !ReplaceFile(tmp, path)) ok = false;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

std::filesystem::path PathFromWide(std::u16string_view wide) { return std::filesystem::path(Utf16ToUtf8(wide)); }

std::u16string WideFromPath(const std::filesystem::path& path) { return Utf8ToUtf16(path.string()); }

}  // namespace plat
