#include "logoeditor/TraceLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/runtime/RuntimeDir.h"
#include "platform/trace/Trace.h"

namespace logo {

std::filesystem::path TraceLog::DefaultPath() {
  auto dir = plat::StateDir();
  return dir ? *dir / "LogoEditor.log" : std::filesystem::path();
}

bool TraceLog::Create() const {
  if (file_.empty()) return false;
  const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

void TraceLog::Write(std::string_view text) const noexcept {
  // Opened without O_CREAT: a log removed under a run stays removed.
  const int fd = file_.empty() ? -1 : ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  bool ok = fd >= 0;
  for (std::size_t done = 0; ok && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += std::size_t(n);
  }
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  if (ok) return;
  if (failed_++ == 0) plat::Trace("LogoEditor", "run log cannot be written: " + file_.string());
}

void TraceLog::Remove() const noexcept {
  std::error_code ec;
  if (!file_.empty()) std::filesystem::remove(file_, ec);
}

}  // namespace logo
