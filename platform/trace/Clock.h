// Time sources of the whole system. Tests inject fixed ones; production uses the real
// clocks. Injection is process-wide and meant for tests only.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/WinTypes.h"

namespace plat {

// Milliseconds since an arbitrary start, wrapping at 2^32 (the original's tick count).
std::uint32_t TickCount();
void SetTickSource(std::function<std::uint32_t()> source);  // empty: the steady clock

// Wall-clock time.
std::chrono::system_clock::time_point Now();
void SetClock(std::function<std::chrono::system_clock::time_point()> clock);  // empty: the system clock

// Local civil time of a point in time (the process's time zone).
struct LocalTime {
  int year, month, day, hour, minute, second, millisecond;
  int dayOfWeek;  // 0 Sunday
  int dayOfYear;  // 0-based
};
LocalTime ToLocal(std::chrono::system_clock::time_point t);
inline LocalTime LocalNow() { return ToLocal(Now()); }
// The local time now from the clock above, in the original's record.
void GetLocalTime(SYSTEMTIME* out);

// The four-digit year of a two-digit one: the year of the century nearest the current
// year, looking at most 49 years ahead and 50 back (2026: 00..75 are 20YY, 76..99 19YY).
// Every two-digit year read from barcode data or typed into a date goes through this rule.
int FullYear(int twoDigitYear, int currentYear);
// Whether six digits YYMMDD name a date, the year by FullYear; day 00 (a month's day left
// open, as GS1 dates allow) is accepted.
bool IsYymmddDate(std::u16string_view text, int currentYear);

// Restores the real sources when it goes out of scope.
class ScopedClock {
 public:
  explicit ScopedClock(std::chrono::system_clock::time_point fixed);
  ScopedClock(std::function<std::chrono::system_clock::time_point()> clock);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
};

}  // namespace plat
