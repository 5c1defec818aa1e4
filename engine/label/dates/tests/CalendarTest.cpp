// The day-number calendar and the SYSTEMTIME arithmetic, checked against Python's datetime
// and the Easter dates of ncal.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "engine/label/dates/DateFun.h"
#include "engine/label/dates/Dates.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace {

// The fields up to the weekday and the three counts after it stand in the order in which the
// script prints them.
struct OracleDay {
  int year, month, day;
  // Python counts from another day, so only the distance to the anchor is compared.
  long ordinal;
  int weekday;  // Monday 0
  int isoWeek, sundayWeek, dayOfYear;
};

struct Oracle {
  long anchor = 0;  // Python's ordinal of 1 March 1200
  std::vector<OracleDay> days;
};

// The script runs once, at the first call, and both passes of the test share its days. The check
// of the status does not stop the test, so callers also have to look at the number of days.
const Oracle& PythonCalendar() {
  static const Oracle oracle = [] {
    Oracle o;
    int status = -1;
    std::istringstream in(
        testsupport::RunCommand("/usr/bin/python3 " + OVN_TEST_SOURCE_DIR + "/calendar_oracle.py", &status));
    EXPECT_EQ(status, 0);
    std::string word;
    in >> word >> o.anchor;
    OracleDay d{};
    // Reading ends at the first incomplete or unreadable row, so broken output shows up as too few
    // days.
    while (in >> d.year >> d.month >> d.day >> d.ordinal >> d.weekday >> d.isoWeek >> d.sundayWeek >> d.dayOfYear)
      o.days.push_back(d);
    return o;
  }();
  return oracle;
}

// SYSTEMTIME has the weekday between month and day. It is left at 0 here.
SYSTEMTIME Time(int year, int month, int day, int hour = 0, int minute = 0) {
  return SYSTEMTIME{WORD(year), WORD(month), 0, WORD(day), WORD(hour), WORD(minute), 0, 0};
}

}  // namespace

// Each day goes to a day number and back, then its weekday, week and day of the year are compared,
// once for weeks from Monday and once for weeks from Sunday.
TEST(DateFun, DaysWeekdaysWeeksAndDaysOfYearAgreeWithPython) {
  const Oracle& oracle = PythonCalendar();
  // Without this an empty answer from the script would pass, since the loop would have nothing to
  // check.
  ASSERT_GT(oracle.days.size(), 50000u);
  for (int mondayFirst : {1, 0}) {
    CDateFun cal;
    cal.DateFunInit(mondayFirst);
    CDates dates;
    int failures = 0;
    for (const OracleDay& d : oracle.days) {
      SCOPED_TRACE(testing::Message() << d.year << "-" << d.month << "-" << d.day << " mondayFirst " << mondayFirst);
      unsigned long n = 0;
      ASSERT_EQ(cal.SetDate(&n, d.year, d.month, d.day), 1);
      int y = 0, m = 0, dd = 0;
      EXPECT_EQ(cal.GetDate(n, &y, &m, &dd), 1);
      int week = 0;
      // 1 January 1582 is a Friday and belongs to the last week of 1581, a year the calendar does
      // not cover. Such days have no week number, and the remaining comparisons are skipped for
      // them.
      if (!cal.CalcWeekNumber(n, &week)) {
        // only days at the ends of the range can belong to a week of 1581 or 9367
        EXPECT_TRUE((d.year == 1582 && d.month == 1 && d.day <= 7) || (d.year == 9366 && d.month == 12 && d.day >= 25));
        continue;
      }
      // Python counts from Monday as 0. For weeks from Sunday, its Sunday 6 becomes 0 and its
      // Monday 0 becomes 1.
      int wantWeekday = mondayFirst ? d.weekday : (d.weekday + 1) % 7;
      // The comparisons are gathered in one flag so that a general error does not print a message
      // for each of the many thousand days; the first nine are reported and the rest only counted.
      bool ok = long(n) - long(cal.Offset()) == d.ordinal - oracle.anchor && y == d.year && m == d.month &&
                dd == d.day && cal.DayOfWeek(n) == wantWeekday && week == (mondayFirst ? d.isoWeek : d.sundayWeek) &&
                dates.CalcJulianDate(d.year, d.month, d.day) == d.dayOfYear;
      if (!ok && ++failures < 10)
        ADD_FAILURE() << "day " << n << " back " << y << "-" << m << "-" << dd << " weekday " << cal.DayOfWeek(n)
                      << " week " << week << " day of year " << dates.CalcJulianDate(d.year, d.month, d.day);
    }
    EXPECT_EQ(failures, 0);
  }
}

// Ties the day numbers to fixed dates, so that a shift of the whole count is noticed.
TEST(DateFun, Anchors) {
  CDateFun cal;
  for (int mondayFirst : {1, 0}) {
    cal.DateFunInit(mondayFirst);
    int y = 0, m = 0, d = 0;
    // 1 March 1200 is a Wednesday in this calendar, which is 2 counted from Monday and 3 counted
    // from Sunday. Its day number is that very value, so a day number modulo 7 is the weekday.
    ASSERT_EQ(cal.GetDate(mondayFirst ? 2 : 3, &y, &m, &d), 1);
    EXPECT_EQ(y * 10000 + m * 100 + d, 12000301);
    EXPECT_EQ(cal.GetDate(cal.Offset() - 1, &y, &m, &d), 0) << "below the offset";
    unsigned long n = 0;
    ASSERT_EQ(cal.SetDate(&n, 2024, 3, 1), 1);  // a Friday
    // Friday is 4 counted from Monday as 0, and 5 counted from Sunday as 0.
    EXPECT_EQ(n % 7, mondayFirst ? 4u : 5u);
    // The leap day that closes a 400-year cycle.
    ASSERT_EQ(cal.SetDate(&n, 2000, 2, 29), 1);
    ASSERT_EQ(cal.GetDate(n, &y, &m, &d), 1);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20000229);
  }
}

// The calendar runs from 1 January 1582 to 31 December 9366. Both ends are tried with the day
// beyond them, and 1900 and 2000 show the rule for leap years at the turn of a century.
TEST(DateFun, SetDateRefusesDaysOutsideTheCalendar) {
  struct Case {
    int year, month, day, ok;
  } cases[] = {
      {2023, 2, 29, 0},  {2024, 2, 29, 1}, {2024, 4, 31, 0},  {1581, 12, 31, 0}, {1582, 1, 1, 1},
      {9366, 12, 31, 1}, {9367, 1, 1, 0},  {2024, 0, 1, 0},   {2024, 13, 1, 0},  {2024, 1, 0, 0},
      {1900, 2, 29, 0},  {2000, 2, 29, 1}, {2024, 12, 32, 0},
  };
  CDateFun cal;
  for (const Case& c : cases) {
    unsigned long n = 0;
    EXPECT_EQ(cal.SetDate(&n, c.year, c.month, c.day), c.ok) << c.year << "-" << c.month << "-" << c.day;
  }
}

// DateFunInit is not called, so this also fixes the default: weeks from Monday. 1 January 2021 is
// a Friday and still belongs to week 53 of 2020, while 29 December 2025 is a Monday and opens week
// 1 of 2026.
TEST(DateFun, WeekNumbersOfTheTurnOfTheYear) {
  CDateFun cal;
  unsigned long n = 0;
  int week = 0;
  ASSERT_EQ(cal.SetDate(&n, 2021, 1, 1), 1);
  ASSERT_EQ(cal.CalcWeekNumber(n, &week), 1);
  EXPECT_EQ(week, 53);
  ASSERT_EQ(cal.SetDate(&n, 2025, 12, 29), 1);
  ASSERT_EQ(cal.CalcWeekNumber(n, &week), 1);
  EXPECT_EQ(week, 1);
}

TEST(DateFun, NextWeekDayIsNeverTheSameDay) {
  CDateFun cal;
  unsigned long sunday = 0;
  ASSERT_EQ(cal.SetDate(&sunday, 2024, 3, 31), 1);
  // WeekdayNumber takes days from Monday as 0, so 6 is Sunday. Asked for on a Sunday, it is a full
  // week away, not 0 days; Monday is the next day.
  EXPECT_EQ(CDateFun::NextWeekDay(sunday, cal.WeekdayNumber(6)), sunday + 7);
  EXPECT_EQ(CDateFun::NextWeekDay(sunday, cal.WeekdayNumber(0)), sunday + 1);
}

// A stamp has to give back all five parts down to the minute. Midnight is 0:00 of the next day, so
// 24:00 is refused.
TEST(DateFun, StampsSplitAndRefuseBadTimes) {
  CDateFun cal;
  unsigned long stamp = 0;
  ASSERT_EQ(cal.SetTimeDate(&stamp, 2024, 2, 29, 23, 59), 1);
  int y, m, d, h, mi;
  ASSERT_EQ(cal.MyGetTimeDate(stamp, &y, &m, &d, &h, &mi), 1);
  EXPECT_EQ((std::vector<int>{y, m, d, h, mi}), (std::vector<int>{2024, 2, 29, 23, 59}));
  EXPECT_EQ(cal.SetTimeDate(&stamp, 2024, 2, 29, 24, 0), 0);
  EXPECT_EQ(cal.SetTimeDate(&stamp, 2024, 2, 29, 0, 60), 0);
}

// ncal prints one line per year in rising order, and the test counts the years along with the
// lines.
TEST(DateFun, EasterAgreesWithNcal) {
  int status = -1;
  std::istringstream in(testsupport::RunCommand("for y in $(seq 1583 4099); do ncal -e $y; done", &status));
  ASSERT_EQ(status, 0);
  CDateFun cal;
  int year = 1583, failures = 0;
  std::string line;
  while (std::getline(in, line)) {
    int month = 0, day = 0, yy = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%d/%d/%d", &month, &day, &yy), 3) << line;
    // ncal gives only two digits of the year, enough to notice a skipped or doubled line.
    ASSERT_EQ(yy, year % 100);
    unsigned long n = 0, want = 0;
    ASSERT_EQ(cal.CalcEaster(year, &n), 1);
    ASSERT_EQ(cal.SetDate(&want, year, month, day), 1);
    if (n != want && ++failures < 10) ADD_FAILURE() << year << ": ncal " << line;
    EXPECT_EQ(cal.DayOfWeek(n), cal.WeekdayNumber(6));
    ++year;
  }
  // The years 1583 to 4099 leave the counter at 4100. If ncal stopped early it would be lower,
  // although each line read had agreed.
  EXPECT_EQ(year, 4100);
  EXPECT_EQ(failures, 0);
  unsigned long n = 0;
  int y, m, d;
  ASSERT_EQ(cal.CalcEaster(2024, &n), 1);
  ASSERT_EQ(cal.GetDate(n, &y, &m, &d), 1);
  EXPECT_EQ(m * 100 + d, 331);
  // Easter has the same first and last year as the calendar, 1582 and 9366.
  EXPECT_EQ(cal.CalcEaster(1581, &n), 0);
  EXPECT_EQ(cal.CalcEaster(9367, &n), 0);
  EXPECT_EQ(cal.CalcEaster(9366, &n), 1);
}

// dayShift is -1 when the day had to be cut, however far: 31 January to 29 February and 31 March
// to 28 February both give -1. The month offset is the number asked for, also across a change of
// year.
TEST(Dates, AddingMonthsKeepsTheDayOrTheMonthsLastDay) {
  struct Case {
    SYSTEMTIME from;
    int months;
    SYSTEMTIME to;
    int dayShift;
  } cases[] = {
      {Time(2024, 1, 31), 1, Time(2024, 2, 29), -1}, {Time(2024, 1, 15), -1, Time(2023, 12, 15), 0},
      {Time(2023, 1, 31), 1, Time(2023, 2, 28), -1}, {Time(2024, 3, 31), -13, Time(2023, 2, 28), -1},
      {Time(2024, 12, 5), 1, Time(2025, 1, 5), 0},   {Time(2024, 5, 5), -29, Time(2021, 12, 5), 0},
      {Time(1582, 2, 1), -1, Time(1582, 1, 1), 0},
  };
  for (const Case& c : cases) {
    CDates dates;
    SYSTEMTIME t = c.from;
    ASSERT_EQ(dates.vAddMonths(&t, c.months), 1);
    EXPECT_EQ(std::tie(t.wYear, t.wMonth, t.wDay), std::tie(c.to.wYear, c.to.wMonth, c.to.wDay))
        << c.from.wYear << "-" << c.from.wMonth << "-" << c.from.wDay << " " << c.months;
    EXPECT_EQ(dates.GetDayOffset(), c.dayShift);
    EXPECT_EQ(dates.GetMonthOffset(), c.months);
  }
  CDates dates;
  SYSTEMTIME t = Time(1582, 1, 1);
  // A result before 1582 is refused, and the caller's time must stay as it was.
  EXPECT_EQ(dates.vAddMonths(&t, -1), 0) << "before the calendar";
  EXPECT_EQ(t.wYear, 1582);
  t = Time(2024, 2, 29);
  ASSERT_EQ(dates.vAddYears(&t, 1), 1);
  EXPECT_EQ(std::tie(t.wYear, t.wMonth, t.wDay), std::make_tuple(WORD(2025), WORD(2), WORD(28)));
}

// dayShift counts whole days in the amount added, not midnights passed. One hour from 23:30
// reaches the next date but gives 0, 50 hours give 2 and -30 hours give -1.
TEST(Dates, MinuteArithmeticAgreesWithGnuDateOnBothSidesOf1980) {
  struct Case {
    SYSTEMTIME from;
    char unit;  // h, d, w
    int count;
    int dayShift;
  } cases[] = {
      {Time(1979, 12, 31, 23, 30), 'h', 1, 0},   {Time(1980, 1, 1, 0, 10), 'h', -1, 0},
      {Time(1975, 6, 15, 12, 0), 'd', 400, 400}, {Time(2024, 2, 28, 22, 0), 'h', 50, 2},
      {Time(2024, 3, 1, 1, 0), 'd', -1, -1},     {Time(1600, 2, 28, 0, 0), 'w', 1, 7},
      {Time(2100, 2, 27, 6, 45), 'h', -30, -1},  {Time(9000, 12, 31, 0, 0), 'w', -52, -364},
  };
  for (const Case& c : cases) {
    CDates dates;
    SYSTEMTIME t = c.from;
    int ok = c.unit == 'h'   ? dates.vAddHours(&t, c.count)
             : c.unit == 'd' ? dates.vAddDays(&t, c.count)
                             : dates.vAddWeeks(&t, c.count);
    ASSERT_EQ(ok, 1);
    char from[64], cmd[200];
    std::snprintf(from, sizeof from, "%04d-%02d-%02d %02d:%02d UTC", c.from.wYear, c.from.wMonth, c.from.wDay,
                  c.from.wHour, c.from.wMinute);
    const char* unit = c.unit == 'h' ? "hours" : c.unit == 'd' ? "days" : "weeks";
    // The plus format writes the sign even for positive counts, so date reads the number as a
    // distance. UTC keeps summer time out of the result.
    std::snprintf(cmd, sizeof cmd, "TZ=UTC date -u -d '%s %+d %s' '+%%Y-%%m-%%d %%H:%%M'", from, c.count, unit);
    std::string want = testsupport::RunCommand(cmd);
    char got[64];
    // The line break at the end matches the one in the output of date.
    std::snprintf(got, sizeof got, "%04d-%02d-%02d %02d:%02d\n", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
    EXPECT_EQ(got, want) << cmd;
    EXPECT_EQ(dates.GetDayOffset(), c.dayShift) << cmd;
  }
}

// Minute 0 is 1 January 1980, 0:00. Negative counts are dates before it and have to lead back to
// the same minute; a count some two million years back is refused.
TEST(Dates, MinutesCountFrom1980BothWays) {
  CDates dates;
  SYSTEMTIME t = Time(1980, 1, 1, 0, 1);
  EXPECT_EQ(dates.time2min(&t), 1);
  t = Time(1979, 12, 31, 23, 59);
  EXPECT_EQ(dates.time2min(&t), -1) << "dates before 1980 keep their own minutes";
  SYSTEMTIME back{};
  ASSERT_EQ(dates.min2time(&back, -1), 1);
  EXPECT_EQ(std::tie(back.wYear, back.wMonth, back.wDay, back.wHour, back.wMinute),
            std::make_tuple(WORD(1979), WORD(12), WORD(31), WORD(23), WORD(59)));
  EXPECT_EQ(dates.min2time(&back, std::int64_t{-1} << 40), 0);
}

// In this form 29 February is 366, so each other day has the same number in every year: 1 March is
// 60 in 2023 and 2024, and 31 December is 365. The plain count gives 31 + 29 + 1 = 61 for 1 March
// 2024.
TEST(Dates, DaysOfTheYearIn365DayForm) {
  CDates dates;
  EXPECT_EQ(dates.CalcStrangeJulianDate(2024, 2, 29, 0), 366);
  EXPECT_EQ(dates.CalcStrangeJulianDate(2024, 3, 1, 0), 60);
  EXPECT_EQ(dates.CalcStrangeJulianDate(2023, 3, 1, 0), 60);
  EXPECT_EQ(dates.CalcStrangeJulianDate(2024, 12, 31, 0), 365);
  EXPECT_EQ(dates.CalcJulianDate(2024, 3, 1), 61);
}
