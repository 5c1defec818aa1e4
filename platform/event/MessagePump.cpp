#include "platform/event/MessagePump.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace plat {
namespace {
std::mutex g_lock;
MessagePump& Pump() {
  static MessagePump p;
  return p;
}
// A copy, so that a pump may run for a while (or replace itself) without holding the lock.
MessagePump CurrentPump() {
  std::lock_guard l(g_lock);
  return Pump();
}
}  // namespace

void SetMessagePump(MessagePump pump) {
  std::lock_guard l(g_lock);
  Pump() = std::move(pump);
}

void DispatchPendingMessages() {
  if (auto pump = CurrentPump()) pump(0);
}

void WaitForMessages(unsigned waitMs) {
  if (auto pump = CurrentPump()) {
    pump(waitMs);
    return;
  }
  if (waitMs) std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
}

}  // namespace plat
