#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "engine/core/setup/SetupData.h"
#include "platform/trace/Clock.h"

namespace {
using namespace std::chrono;

struct When {
  int y, m, d, h, mi;
};

sys_seconds At(When w) { return sys_days{year{w.y} / w.m / w.d} + hours{w.h} + minutes{w.mi}; }

// Minutes since 1 January 1980, counted by the calendar.
std::uint32_t Minutes(When w) {
  return static_cast<std::uint32_t>(duration_cast<minutes>(At(w) - sys_days{1980y / 1 / 1}).count());
}

class CounterResetTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    if (tz) oldTz_ = tz;
    hadTz_ = tz != nullptr;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    if (hadTz_)
      setenv("TZ", oldTz_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  std::string oldTz_;
  bool hadTz_ = false;
};
}  // namespace

TEST_F(CounterResetTest, NextResetAcrossMonthEndsAndLeapYears) {
  struct Case {
    const char* what;
    When now;
    int offset, interval, hour, minute, weekday, day, month;
    When expected;
  } cases[] = {
      {"daily, before the time: today", {2024, 5, 10, 5, 59}, 0, 0, 6, 0, 0, 0, 0, {2024, 5, 10, 6, 0}},
      {"daily, at the time: today", {2024, 5, 10, 6, 0}, 0, 0, 6, 0, 0, 0, 0, {2024, 5, 10, 6, 0}},
      {"daily, after the time: tomorrow", {2024, 5, 10, 6, 1}, 0, 0, 6, 0, 0, 0, 0, {2024, 5, 11, 6, 0}},
      {"daily across the year end", {2023, 12, 31, 23, 0}, 0, 0, 6, 30, 0, 0, 0, {2024, 1, 1, 6, 30}},
      {"daily with an offset into tomorrow", {2024, 5, 10, 23, 0}, 120, 0, 1, 30, 0, 0, 0, {2024, 5, 11, 1, 30}},
      {"daily with an offset past the time", {2024, 5, 10, 23, 0}, 120, 0, 0, 30, 0, 0, 0, {2024, 5, 12, 0, 30}},
      {"weekly, later this week", {2024, 5, 10, 12, 0}, 0, 1, 8, 0, 1, 0, 0, {2024, 5, 13, 8, 0}},
      {"weekly, today passed: next week", {2024, 5, 10, 12, 0}, 0, 1, 8, 0, 5, 0, 0, {2024, 5, 17, 8, 0}},
      {"weekly, today still to come", {2024, 5, 10, 7, 0}, 0, 1, 8, 0, 5, 0, 0, {2024, 5, 10, 8, 0}},
      {"monthly, this month", {2024, 1, 10, 0, 0}, 0, 2, 0, 0, 0, 15, 0, {2024, 1, 15, 0, 0}},
      {"monthly, into a leap February", {2024, 1, 31, 12, 0}, 0, 2, 6, 0, 0, 30, 0, {2024, 2, 29, 6, 0}},
      {"monthly, into a common February", {2023, 1, 31, 12, 0}, 0, 2, 6, 0, 0, 30, 0, {2023, 2, 28, 6, 0}},
      {"monthly, day 31 in a 30-day month", {2024, 4, 10, 0, 0}, 0, 2, 6, 0, 0, 31, 0, {2024, 4, 30, 6, 0}},
      {"monthly, passed in February of a leap year", {2024, 2, 20, 0, 0}, 0, 2, 6, 0, 0, 15, 0, {2024, 3, 15, 6, 0}},
      {"monthly, passed in December", {2024, 12, 20, 0, 0}, 0, 2, 6, 0, 0, 15, 0, {2025, 1, 15, 6, 0}},
      {"yearly, later this year", {2023, 1, 1, 0, 0}, 0, 3, 0, 0, 0, 1, 3, {2023, 3, 1, 0, 0}},
      {"yearly, passed in a common year before a leap year",
       {2023, 4, 1, 0, 0},
       0,
       3,
       0,
       0,
       0,
       1,
       3,
       {2024, 3, 1, 0, 0}},
      {"yearly, passed in a leap year", {2024, 4, 1, 0, 0}, 0, 3, 0, 0, 0, 1, 3, {2025, 3, 1, 0, 0}},
      {"yearly on 29 February in a common year", {2023, 1, 1, 0, 0}, 0, 3, 0, 0, 0, 29, 2, {2023, 2, 28, 0, 0}},
      {"yearly on 29 February, passed", {2024, 3, 1, 0, 0}, 0, 3, 0, 0, 0, 29, 2, {2025, 2, 28, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    plat::ScopedClock clock(At(c.now));
    CSetupData setup;
    auto& d = setup.Data();
    d.ResetInterval = c.interval;
    d.Hour = c.hour;
    d.Minute = c.minute;
    d.Weekday = c.weekday;
    d.Day = c.day;
    d.Month = c.month;
    EXPECT_EQ(setup.CalcNextTimeCounterShouldReset(c.offset), Minutes(c.expected));
  }
}
