#include "platform/trace/Clock.h"

#include <ctime>
#include <mutex>

namespace plat {
namespace {
std::mutex g_clockLock;
std::function<std::uint32_t()>& TickSource() {
  static std::function<std::uint32_t()> f;
  return f;
}
std::function<std::chrono::system_clock::time_point()>& ClockSource() {
  static std::function<std::chrono::system_clock::time_point()> f;
  return f;
}
}  // namespace

int FullYear(int twoDigitYear, int currentYear) {
  int century = currentYear - currentYear % 100;
  const int difference = twoDigitYear - currentYear % 100;
  if (difference > 49) century -= 100;
  if (difference < -50) century += 100;
  return century + twoDigitYear;
}

bool IsYymmddDate(std::u16string_view text, int currentYear) {
  if (text.size() != 6) return false;
  for (char16_t c : text)
    if (c < u'0' || c > u'9') return false;
  auto two = [&](std::size_t i) { return (text[i] - u'0') * 10 + (text[i + 1] - u'0'); };
  const int month = two(2), day = two(4);
  if (month < 1 || month > 12) return false;
  const int year = FullYear(two(0), currentYear);
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::uint32_t TickCount() {
  {
    std::lock_guard l(g_clockLock);
    if (TickSource()) return TickSource()();
  }
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<std::uint32_t>(ms.count());
}

void SetTickSource(std::function<std::uint32_t()> source) {
  std::lock_guard l(g_clockLock);
  TickSource() = std::move(source);
}

std::chrono::system_clock::time_point Now() {
  {
    std::lock_guard l(g_clockLock);
    if (ClockSource()) return ClockSource()();
  }
  return std::chrono::system_clock::now();
}

void SetClock(std::function<std::chrono::system_clock::time_point()> clock) {
  std::lock_guard l(g_clockLock);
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
