#include "platform/runtime/NamedLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "platform/runtime/RuntimeDir.h"

namespace plat {

// One per name in the process: which thread owns it, how often, and the lock file.
struct NamedLock::Shared {
  std::mutex m;
  std::condition_variable cv;
  std::thread::id owner;
  int depth = 0;
  int fd = -1;
  std::string file;
};

namespace {
std::mutex g_registryLock;
std::map<std::string, std::weak_ptr<NamedLock::Shared>>& Registry() {
  static auto* r = new std::map<std::string, std::weak_ptr<NamedLock::Shared>>;
  return *r;
}

std::string SafeBaseName(const std::string& name) {
  std::string out;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    out.push_back(ok ? c : '_');
  }
  return out;
}
std::string SafeFileName(const std::string& name) { return SafeBaseName(name) + ".lock"; }
}  // namespace

NamedLock::NamedLock(std::string name) : name_(std::move(name)) {
  std::lock_guard l(g_registryLock);
  auto& slot = Registry()[name_];
  shared_ = slot.lock();
  if (!shared_) {
    shared_ = std::make_shared<Shared>();
    if (auto dir = RuntimeDir()) shared_->file = (*dir / SafeFileName(name_)).string();
    slot = shared_;
  }
}

NamedLock::~NamedLock() {
  if (openFd_ >= 0) ::close(openFd_);  // ends the shared hold
  std::lock_guard l(shared_->m);
  if (shared_->owner == std::this_thread::get_id() && shared_->depth > 0) {
    shared_->depth = 0;
    shared_->owner = {};
    if (shared_->fd >= 0) {
      ::flock(shared_->fd, LOCK_UN);
      ::close(shared_->fd);
      shared_->fd = -1;
    }
    shared_->cv.notify_all();
  }
}

bool NamedLock::LockFor(std::chrono::milliseconds timeout) {
  if (shared_->file.empty()) return false;
  auto deadline = timeout == std::chrono::milliseconds::max() ? std::chrono::steady_clock::time_point::max()
                                                              : std::chrono::steady_clock::now() + timeout;
  std::unique_lock l(shared_->m);
  auto me = std::this_thread::get_id();
  if (shared_->depth > 0 && shared_->owner == me) {
    ++shared_->depth;
    return true;
  }
  int fd = ::open(shared_->file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  for (;;) {
    while (shared_->depth > 0) {
      if (deadline == std::chrono::steady_clock::time_point::max()) {
        shared_->cv.wait(l);
      } else if (shared_->cv.wait_until(l, deadline) == std::cv_status::timeout && shared_->depth > 0) {
        ::close(fd);
        return false;
      }
    }
    // No thread of ours holds it; the file lock is polled so that the time-out holds.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      return false;
    }
    l.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    l.lock();
  }
  shared_->fd = fd;
  shared_->owner = me;
  shared_->depth = 1;
  return true;
}

bool NamedLock::TryLock() { return LockFor(std::chrono::milliseconds(0)); }

void NamedLock::Unlock() {
  std::lock_guard l(shared_->m);
  if (shared_->depth == 0 || shared_->owner != std::this_thread::get_id()) return;
  if (--shared_->depth > 0) return;
  shared_->owner = {};
  ::flock(shared_->fd, LOCK_UN);
  ::close(shared_->fd);
  shared_->fd = -1;
  shared_->cv.notify_all();
}

bool NamedLock::HeldElsewhere() {
  {
    std::lock_guard l(shared_->m);
    if (shared_->depth > 0) return shared_->owner != std::this_thread::get_id();
  }
  if (shared_->file.empty()) return false;
  int fd = ::open(shared_->file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  if (!held) ::flock(fd, LOCK_UN);
  ::close(fd);
  return held;
}

std::string NamedLock::OpenMarkFile(const std::string& name) {
  auto dir = RuntimeDir();
  return dir ? (*dir / (SafeBaseName(name) + ".open")).string() : std::string();
}

bool NamedLock::KeepOpen() {
  if (openFd_ >= 0) return true;
  const std::string file = OpenMarkFile(name_);
  if (file.empty()) return false;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_SH) != 0) {
    ::close(fd);
    return false;
  }
  openFd_ = fd;
  return true;
}

bool NamedLock::IsOpenAnywhere(const std::string& name) {
  const std::string file = OpenMarkFile(name);
  if (file.empty()) return false;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;  // never made: nobody keeps it open
  const bool open = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return open;
}

struct Event::Impl {
  std::mutex m;
  std::condition_variable cv;
  bool manual;
  bool set;
};

Event::Event(bool manualReset, bool initiallySet) : impl_(new Impl{{}, {}, manualReset, initiallySet}) {}
Event::~Event() = default;

void Event::Set() {
  std::lock_guard l(impl_->m);
  impl_->set = true;
  if (impl_->manual)
    impl_->cv.notify_all();
  else
    impl_->cv.notify_one();
}

void Event::Reset() {
  std::lock_guard l(impl_->m);
  impl_->set = false;
}

bool Event::Wait(std::chrono::milliseconds timeout) {
  std::unique_lock l(impl_->m);
  auto ready = [&] { return impl_->set; };
  if (timeout == std::chrono::milliseconds::max())
    impl_->cv.wait(l, ready);
  else if (!impl_->cv.wait_for(l, timeout, ready))
    return false;
  if (!impl_->manual) impl_->set = false;
  return true;
}

}  // namespace plat
