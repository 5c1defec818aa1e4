#include "modules/dblink/services/DbConLog.h"
#include "platform/file/FileIO.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "engine/core/dbtext/ConnectionText.h"
#include "platform/runtime/RuntimeDir.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Clock.h"

namespace dblink {

using namespace ovn::dbtext;

namespace {

constexpr const char* kCurrentName = "DbLink_Log.txt";
constexpr const char* kPreviousName = "DbLink2_Log.txt";

// Opens the current file for appending, locked against the writers of other sessions and
// processes. Links are refused, so nobody can point the log at another file.
int OpenLocked(const std::filesystem::path& file) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    while (::flock(fd, LOCK_EX) != 0) {
      if (errno != EINTR) {
        ::close(fd);
        return -1;
      }
    }
    // Another writer may have renamed the file while we waited: then start again on the
    // file that now has the name.
    struct stat open {
    }, named{};
    if (::fstat(fd, &open) == 0 && ::lstat(file.c_str(), &named) == 0 && open.st_ino == named.st_ino &&
        open.st_dev == named.st_dev && S_ISREG(open.st_mode))
      return fd;
    ::close(fd);
  }
  return -1;
}

}  // namespace

DbConLog::DbConLog() {
  if (auto dir = plat::StateDir()) {
    current_ = *dir / kCurrentName;
    previous_ = *dir / kPreviousName;
  }
}

DbConLog::DbConLog(const std::filesystem::path& folder, std::uint64_t sizeLimit)
    : current_(folder / kCurrentName), previous_(folder / kPreviousName), sizeLimit_(sizeLimit) {}

void DbConLog::WriteDbConLog(const char* format, ...) {
  if (!format) return;
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string message;
  if (n > 0) {
    std::vector<char> buf(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    message.assign(buf.data(), static_cast<std::size_t>(n));
  }
  va_end(args);
  WriteLine(message);
}

void DbConLog::WriteLine(std::string_view message) {
  if (current_.empty()) return;
  plat::LocalTime t = plat::LocalNow();
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%02d-%02d %02d:%02d:%02d (%03d) - ", t.month, t.day, t.hour, t.minute, t.second,
                t.millisecond);
  std::string line = stamp + RedactPasswords(message) + "\r\n";

  std::lock_guard<std::mutex> lock(mutex_);
  int fd = OpenLocked(current_);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) >= sizeLimit_) {
    // Renamed while we hold the lock: a writer waiting on the old file notices and
    // reopens by name.
    ::unlink(previous_.c_str());
    if (::rename(current_.c_str(), previous_.c_str()) == 0) {
      ::close(fd);
      fd = OpenLocked(current_);
      if (fd < 0) return;
    }
  }
  plat::WriteAll(fd, line);
  ::close(fd);
}

std::string LogText(std::u16string_view text, std::size_t limit) {
  std::string ansi = plat::Utf16ToAnsi(text);
  if (ansi.size() > limit) ansi.resize(limit);
  return ansi;
}

}  // namespace dblink
