#include "platform/trace/Clock.h"

#include <ctime>
#include <mutex>

namespace plat {
namespace {
std::mutex g_lock;
std::function<std::uint32_t()>& TickSource() {
  static std::function<std::uint32_t()> f;
  return f;
}
std::function<std::chrono::system_clock::time_point()>& ClockSource() {
  static std::function<std::chrono::system_clock::time_point()> f;
  return f;
}
}  // namespace

std::uint32_t TickCount() {
  {
    std::lock_guard l(g_lock);
    if (TickSource()) return TickSource()();
  }
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<std::uint32_t>(ms.count());
}

void SetTickSource(std::function<std::uint32_t()> source) {
  std::lock_guard l(g_lock);
  TickSource() = std::move(source);
}

std::chrono::system_clock::time_point Now() {
  {
    std::lock_guard l(g_lock);
    if (ClockSource()) return ClockSource()();
  }
  return std::chrono::system_clock::now();
}

void SetClock(std::function<std::chrono::system_clock::time_point()> clock) {
  std::lock_guard l(g_lock);
  ClockSource() = std::move(clock);
}

LocalTime ToLocal(std::chrono::system_clock::time_point t) {
  std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
  if (ms < 0) ms += 1000;
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                   tm.tm_sec,         int(ms),       tm.tm_wday, tm.tm_yday};
}

void GetLocalTime(SYSTEMTIME* out) {
  if (!out) return;
  LocalTime t = LocalNow();
  *out = SYSTEMTIME{static_cast<WORD>(t.year),   static_cast<WORD>(t.month),      static_cast<WORD>(t.dayOfWeek),
                    static_cast<WORD>(t.day),    static_cast<WORD>(t.hour),       static_cast<WORD>(t.minute),
                    static_cast<WORD>(t.second), static_cast<WORD>(t.millisecond)};
}

ScopedClock::ScopedClock(std::chrono::system_clock::time_point fixed) {
  SetClock([fixed] { return fixed; });
}
ScopedClock::ScopedClock(std::function<std::chrono::system_clock::time_point()> clock) { SetClock(std::move(clock)); }
ScopedClock::~ScopedClock() { SetClock({}); }

}  // namespace plat
