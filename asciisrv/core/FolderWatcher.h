// The data folder watched with inotify on the event loop (a QSocketNotifier): files
// written and closed, moved in, created, deleted, or with changed attributes. Every burst
// of events becomes one call on the loop's thread; the names moved into the folder come
// with it, since such a file was written elsewhere and is complete.
#pragma once
#include <QSocketNotifier>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace asciisrv {

class FolderWatcher {
 public:
  using Notice = std::function<void(const std::vector<std::filesystem::path>& movedIn)>;
  explicit FolderWatcher(Notice notice) : notice_(std::move(notice)) {}
  ~FolderWatcher() { Stop(); }
  FolderWatcher(const FolderWatcher&) = delete;
  FolderWatcher& operator=(const FolderWatcher&) = delete;

  // The folder alone, not its subfolders; false when it cannot be watched (it is missing).
  bool Watch(const std::filesystem::path& folder);
  void Stop();
  bool Watching() const { return fd_ >= 0; }

 private:
  void Drain();
  Notice notice_;
  std::filesystem::path folder_;
  int fd_ = -1;
  bool inDrain_ = false;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace asciisrv
