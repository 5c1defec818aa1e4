#include "asciisrv/core/FolderWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

namespace asciisrv {

bool FolderWatcher::Watch(const std::filesystem::path& folder) {
  Stop();
  if (folder.empty()) return false;
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return false;
  constexpr std::uint32_t kEvents =
      IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_FROM | IN_ONLYDIR;
  if (::inotify_add_watch(fd_, folder.c_str(), kEvents) < 0) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  folder_ = folder;
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { Drain(); });
  return true;
}

void FolderWatcher::Stop() {
  // Stop may come from inside the notifier's own call: it goes once the loop is back.
  if (notifier_) {
    notifier_->setEnabled(false);
    if (inDrain_)
      notifier_.release()->deleteLater();
    else
      notifier_.reset();
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void FolderWatcher::Drain() {
  std::vector<std::filesystem::path> movedIn;
  bool any = false;
  inDrain_ = true;
  alignas(inotify_event) char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      inotify_event event;
      std::memcpy(&event, buffer + at, sizeof event);
      any = true;
      if ((event.mask & IN_MOVED_TO) && event.len > 0) movedIn.push_back(folder_ / (buffer + at + sizeof event));
      if (event.mask & IN_IGNORED) {  // the folder itself went away
        Stop();
        break;
      }
      at += static_cast<ssize_t>(sizeof event + event.len);
    }
    if (fd_ < 0) break;
  }
  inDrain_ = false;
  // The call may stop or restart the watch.
  if (!any || !notice_) return;
  inDrain_ = true;
  notice_(movedIn);
  inDrain_ = false;
}

}  // namespace asciisrv
