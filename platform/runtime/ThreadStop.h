// A stop raised from another thread for the work that runs on one thread: the work's long
// waits (a printer that does not take its bytes, a connection that does not open or close)
// look at the stop installed for their thread and give up at once, in whichever module
// they wait.
#pragma once
#include <atomic>

namespace plat {

class StopSignal {
 public:
  void Raise() { raised_.store(true, std::memory_order_release); }
  bool Raised() const { return raised_.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> raised_{false};
};

// While it lives, the calling thread's waits look at `signal`; the signal must outlive it.
class ThreadStopScope {
 public:
  explicit ThreadStopScope(const StopSignal& signal);
  ~ThreadStopScope();
  ThreadStopScope(const ThreadStopScope&) = delete;
  ThreadStopScope& operator=(const ThreadStopScope&) = delete;

 private:
  const StopSignal* previous_;
};

// Whether the stop installed for the calling thread has been raised (false without one).
bool ThreadStopRaised();

}  // namespace plat
