// Bounded wait for something other threads report asynchronously.
#pragma once
#include <chrono>
#include <thread>

namespace testsupport {

// True as soon as the condition holds, false when it still fails after `wait`. A condition
// that starts a program to look should be tried less often (`every`), so that the looking
// does not slow what it waits for on a loaded machine.
template <class F>
bool Eventually(F f, std::chrono::milliseconds wait = std::chrono::seconds(10),
                std::chrono::milliseconds every = std::chrono::milliseconds(10)) {
  const auto until = std::chrono::steady_clock::now() + wait;
  while (!f() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(every);
  return f();
}

}  // namespace testsupport
