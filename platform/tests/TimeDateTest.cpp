#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/time/TimeDate.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Clock.h"
#include "testsupport/LocalTime.h"

namespace chr = std::chrono;

namespace {
TIMEDATE_struc Make(int y, int mo, int d, int h = 0, int mi = 0) {
  TIMEDATE_struc t{};
  t.year = std::uint16_t(y);
  t.month = std::uint8_t(mo);
  t.day = std::uint8_t(d);
  t.hour = std::uint8_t(h);
  t.minute = std::uint8_t(mi);
  return t;
}
}  // namespace

TEST(TimeDate, MinuteCountsOfTheEdgeCases) {
  EXPECT_EQ(CTimeDate::time2min(Make(1980, 1, 1)), 0u);
  EXPECT_EQ(CTimeDate::time2min(Make(1981, 1, 1)), 527040u);
  EXPECT_EQ(CTimeDate::time2min(Make(1979, 12, 31, 23, 59)), 0u);

  CTimeDate td;
  TIMEDATE_struc t{};
  t.dayOfWeek = 5;
  t.second = 33;
  td.min2time(t, 527040);
  EXPECT_EQ(t.year, 1981);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.minute, 0);
  EXPECT_EQ(t.dayOfWeek, 5);  // not written
  EXPECT_EQ(t.second, 33);
  td.min2time(t, 1439);
  EXPECT_EQ(t.year, 1980);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.hour, 23);
  EXPECT_EQ(t.minute, 59);
}

TEST(TimeDate, EveryDayFrom1980To2100MatchesCivilDates) {
  const chr::sys_days epoch = chr::year(1980) / 1 / 1;
  const chr::sys_days last = chr::year(2100) / 12 / 31;
  CTimeDate td;
  int i = 0;
  for (chr::sys_days day = epoch; day <= last; day += chr::days(1), ++i) {
    chr::year_month_day ymd(day);
    const int hour = i % 24, minute = (i * 7) % 60;
    const auto want = static_cast<std::uint32_t>((day - epoch).count() * 1440 + hour * 60 + minute);
    TIMEDATE_struc t = Make(int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()), hour, minute);
    ASSERT_EQ(CTimeDate::time2min(t), want)
        << int(ymd.year()) << "-" << unsigned(ymd.month()) << "-" << unsigned(ymd.day());
    TIMEDATE_struc back{};
    td.min2time(back, want);
    ASSERT_EQ(back.year, t.year) << want;
    ASSERT_EQ(back.month, t.month) << want;
    ASSERT_EQ(back.day, t.day) << want;
    ASSERT_EQ(back.hour, t.hour) << want;
    ASSERT_EQ(back.minute, t.minute) << want;
    const auto jan1 = chr::sys_days(ymd.year() / 1 / 1);
    ASSERT_EQ(td.CalcJulianDate(int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day())), (day - jan1).count() + 1);
  }
}

TEST(TimeDate, MonthLengths) {
  CTimeDate td;
  EXPECT_EQ(td.CalcJulianDate(2024, 3, 1), 61);
  EXPECT_EQ(td.CalcJulianDate(2023, 3, 1), 60);
  EXPECT_EQ(CTimeDate::GetDaysInMonth(13), 0);
  EXPECT_EQ(CTimeDate::GetDaysInMonth(0), 0);
  CTimeDate::check_leapyear(1900);
  EXPECT_EQ(CTimeDate::GetDaysInMonth(2), 28);
  CTimeDate::check_leapyear(2000);
  EXPECT_EQ(CTimeDate::GetDaysInMonth(2), 29);
  EXPECT_EQ(CTimeDate::GetDaysInMonth(2, 2100), 28);
  EXPECT_EQ(CTimeDate::GetDaysInMonth(4, 2024), 30);
  EXPECT_EQ(CTimeDate::leapyear(2000), 1);
  EXPECT_EQ(CTimeDate::leapyear(2100), 0);
}

TEST(TimeDate, FebruaryOfOneThreadDoesNotReachAnother) {
  CTimeDate::check_leapyear(2024);
  std::thread([] { CTimeDate::check_leapyear(2023); }).join();
  EXPECT_EQ(CTimeDate::GetDaysInMonth(2), 29);
  // the operations compute their own February, whatever was set before
  CTimeDate::check_leapyear(2023);
  EXPECT_EQ(CTimeDate::OKdate6Field(u"240229"), 1);
}

TEST(TimeDate, SixDigitDates) {
  struct Case {
    std::u16string text;
    int ok;
  } cases[] = {
      {u"240229", 1}, {u"251200", 1}, {u"230229", 0}, {u"251301", 0},  {u"2512", 0},
      {u"25120A", 0}, {u"000229", 1},  // 2000 is a leap year
      {u"500229", 0},                  // 1950
      {u"960229", 1},                  // 1996
      {u"250431", 0}, {u"250430", 1}, {u"250001", 0}, {u"2512011", 0}, {u"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(plat::Utf16ToUtf8(c.text));
    EXPECT_EQ(CTimeDate::OKdate6Field(c.text), c.ok);
  }
}

TEST(TimeDate, TwoDigitYearsSlideWithTheCurrentYear) {
  struct Case {
    int yy, now, year;
  } cases[] = {
      {75, 2026, 2075}, {76, 2026, 1976}, {0, 2026, 2000}, {99, 2026, 1999},
      {51, 2049, 2051}, {98, 2049, 2098}, {99, 2049, 1999},  // 49 years ahead at most
      {2, 2080, 2102},  {30, 2080, 2030}, {29, 2080, 2129},  // 50 years back at most
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yy);
    EXPECT_EQ(CTimeDate::FullYear(c.yy, c.now), c.year);
  }
  plat::ScopedClock clock(testsupport::LocalTimePoint(2060, 6, 1, 12, 0, 0));
  EXPECT_EQ(CTimeDate::OKdate6Field(u"000229"), 0);  // 2100 has no 29 February
  EXPECT_EQ(CTimeDate::OKdate6Field(u"520229"), 1);
}

TEST(TimeDate, NowComesFromThePlatformClock) {
  // 29 February 2024, 13:45:30 local time
  plat::ScopedClock clock(testsupport::LocalTimePoint(2024, 2, 29, 13, 45, 30));
  TIMEDATE_struc t{};
  t.hundredths = 9;
  CTimeDate::GetTimeDate(t);
  EXPECT_EQ(t.year, 2024);
  EXPECT_EQ(t.month, 2);
  EXPECT_EQ(t.day, 29);
  EXPECT_EQ(t.dayOfWeek, 4);  // a Thursday
  EXPECT_EQ(t.hour, 13);
  EXPECT_EQ(t.minute, 45);
  EXPECT_EQ(t.second, 30);
  EXPECT_EQ(t.hundredths, 0);
}
