#include "platform/runtime/PooledThread.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <system_error>
#include <utility>

namespace plat {
namespace {

std::size_t PageSize() {
  const long page = ::sysconf(_SC_PAGESIZE);
  return page > 0 ? std::size_t(page) : 4096;
}

std::size_t RoundUp(std::size_t n, std::size_t page) { return (n + page - 1) / page * page; }

// The stack and guard sizes the C library gives a thread made without attributes.
void DefaultSizes(std::size_t& stack, std::size_t& guard) {
  stack = 8u << 20;
  guard = PageSize();
  pthread_attr_t attr;
  if (::pthread_getattr_default_np(&attr) != 0) return;
  std::size_t size = 0, guardSize = 0;
  if (::pthread_attr_getstacksize(&attr, &size) == 0 && size > 0) stack = size;
  if (::pthread_attr_getguardsize(&attr, &guardSize) == 0 && guardSize > 0) guard = guardSize;
  ::pthread_attr_destroy(&attr);
}

void* ThreadEntry(void* arg) {
  const std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(arg));
  (*work)();
  return nullptr;
}

}  // namespace

StackPool::StackPool(std::size_t extra, std::size_t keep) : keep_(keep) {
  const std::size_t page = PageSize();
  DefaultSizes(size_, guard_);
  size_ = RoundUp(size_ + extra, page);
  guard_ = RoundUp(guard_, page);
}

StackPool::~StackPool() {
  for (const Stack& s : spare_) ::munmap(s.base, s.length);
}

std::size_t StackPool::Spare() const {
  std::lock_guard lock(mutex_);
  return spare_.size();
}

std::size_t StackPool::Reserve(std::size_t count) {
  count = std::min(count, keep_);
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (spare_.size() >= count) return spare_.size();
    }
    const Stack s = Map();
    if (!s.base) return Spare();
    std::lock_guard lock(mutex_);
    spare_.push_back(s);
  }
}

StackPool::Stack StackPool::Take() {
  {
    std::lock_guard lock(mutex_);
    if (!spare_.empty()) {
      const Stack s = spare_.back();
      spare_.pop_back();
      return s;
    }
  }
  return Map();
}

StackPool::Stack StackPool::Map() const {
  const std::size_t length = size_ + guard_;
  void* p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK,
                   -1, 0);
  if (p == MAP_FAILED) return {};
  // stacks grow down: an overflow runs into the guard page and faults, as on a thread's own stack
  if (::mprotect(p, guard_, PROT_NONE) != 0) {
    ::munmap(p, length);
    return {};
  }
  return {static_cast<char*>(p), length};
}

void StackPool::Give(Stack stack) {
  if (!stack.base) return;
  {
    std::lock_guard lock(mutex_);
    if (spare_.size() < keep_) {
      // the pages a thread touched go back to the system, as a thread's own stack's do; the
      // mapping stays, so the next thread changes no map (this takes the map's lock only to read)
      ::madvise(stack.base + guard_, size_, MADV_DONTNEED);
      spare_.push_back(stack);
      return;
    }
  }
  ::munmap(stack.base, stack.length);
}

PooledThread::PooledThread(StackPool& pool, std::function<void()> work) : pool_(&pool) {
  // the work first: a failed allocation then loses no stack
  auto arg = std::make_unique<std::function<void()>>(std::move(work));
  stack_ = pool.Take();
  if (!stack_.base) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  pthread_attr_t attr;
  int error = ::pthread_attr_init(&attr);
  const std::size_t guard = stack_.length - pool.StackSize();
  if (!error) error = ::pthread_attr_setstack(&attr, stack_.base + guard, pool.StackSize());
  if (!error) error = ::pthread_create(&id_, &attr, ThreadEntry, arg.get());
  ::pthread_attr_destroy(&attr);
  if (error) {
    pool.Give(std::exchange(stack_, {}));
    throw std::system_error(error, std::generic_category(), "pthread_create");
  }
  arg.release();  // the thread's now
  started_ = true;
}

PooledThread::~PooledThread() {
  if (started_) std::terminate();  // as std::thread: a running thread must not lose its owner
}

PooledThread::PooledThread(PooledThread&& other) noexcept
    : pool_(other.pool_), stack_(std::exchange(other.stack_, {})), id_(other.id_),
      started_(std::exchange(other.started_, false)) {}

PooledThread& PooledThread::operator=(PooledThread&& other) noexcept {
  if (this != &other) {
    if (started_) std::terminate();
    pool_ = other.pool_;
    stack_ = std::exchange(other.stack_, {});
    id_ = other.id_;
    started_ = std::exchange(other.started_, false);
  }
  return *this;
}

void PooledThread::join() {
  if (!started_) throw std::system_error(std::make_error_code(std::errc::invalid_argument));
  if (::pthread_equal(id_, ::pthread_self()))
    throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur));
  const int error = ::pthread_join(id_, nullptr);
  if (error) throw std::system_error(error, std::generic_category(), "pthread_join");
  started_ = false;
  // the thread has ended: nothing runs on its stack any more
  pool_->Give(std::exchange(stack_, {}));
}

}  // namespace plat
