// A point in time given as local civil time, for tests that fix the clock.
#pragma once
#include <chrono>
#include <ctime>

namespace testsupport {

// month 1 to 12; daylight saving time as the time zone has it on that day
inline std::chrono::system_clock::time_point LocalTimePoint(int year, int month, int day, int hour, int minute,
                                                            int second = 0) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

}  // namespace testsupport
