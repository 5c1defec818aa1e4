// Threads that come and go often (one per connection) on stacks that are mapped once and
// handed to the next thread once theirs has been joined. A thread made by the C library maps
// its stack, protects its guard page, gives the stack's pages back when it ends and unmaps
// it when joined: each a change of the process's memory map, which waits on (and holds up)
// every other thread's page faults and map changes. Under a burst of connections those waits
// made a new thread take milliseconds to start; a pooled stack needs no map change at all.
// The thread itself is new each time: its thread-local state starts afresh.
#pragma once
#include <pthread.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace plat {

class StackPool {
 public:
  // Stacks of the system's default thread stack size plus `extra` bytes (the room a thread
  // function keeps on its stack for itself), each with a guard page below it. At most `keep`
  // unused stacks are kept; more are unmapped as their threads are joined.
  StackPool(std::size_t extra, std::size_t keep);
  // Every thread started on the pool must have been joined.
  ~StackPool();
  StackPool(const StackPool&) = delete;
  StackPool& operator=(const StackPool&) = delete;

  std::size_t StackSize() const { return size_; }
  // Unused stacks kept for the next threads.
  std::size_t Spare() const;

  struct Stack {
    char* base = nullptr;  // the guard page's start
    std::size_t length = 0;  // guard page included
  };
  // Maps stacks up to `count` spares now, while no thread waits on the map: the number that are spare.
  std::size_t Reserve(std::size_t count);
  // A stack from the spares, or a newly mapped one; an empty one when no memory is left.
  Stack Take();
  void Give(Stack stack);

 private:
  Stack Map() const;

  std::size_t size_ = 0, guard_ = 0, keep_ = 0;
  mutable std::mutex mutex_;
  std::vector<Stack> spare_;
};

// A joinable thread on a stack of a pool, as std::thread is otherwise: it must be joined
// (or never started) before it goes, and joining gives its stack back to the pool, which
// must outlive it.
class PooledThread {
 public:
  PooledThread() = default;
  // Throws std::system_error, as std::thread does, when no stack or thread can be made.
  PooledThread(StackPool& pool, std::function<void()> work);
  ~PooledThread();
  PooledThread(PooledThread&& other) noexcept;
  PooledThread& operator=(PooledThread&& other) noexcept;

  bool joinable() const { return started_; }
  void join();

 private:
  StackPool* pool_ = nullptr;
  StackPool::Stack stack_;
  pthread_t id_{};
  bool started_ = false;
};

}  // namespace plat
