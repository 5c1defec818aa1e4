// Calendar arithmetic on SYSTEMTIME records, on the day numbers of CDateFun so that every
// year of the calendar's range works (not only those after 1980).
#include "engine/label/dates/Dates.h"

namespace {

constexpr std::int64_t kMinutesPerDay = 1440;

// Floor division, so that negative counts borrow from the year before.
int FloorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

unsigned long CDates::DayNumber(const SYSTEMTIME* t) const {
  unsigned long n = 0;
  return dateFun_.SetDate(&n, t->wYear, t->wMonth, t->wDay) ? n : 0;
}

std::int64_t CDates::time2min(const SYSTEMTIME* t) const {
  unsigned long epoch = 0;
  dateFun_.SetDate(&epoch, 1980, 1, 1);
  unsigned long day = DayNumber(t);
  if (!day) return 0;
  return (static_cast<std::int64_t>(day) - static_cast<std::int64_t>(epoch)) * kMinutesPerDay + t->wHour * 60 +
         t->wMinute;
}

int CDates::min2time(SYSTEMTIME* t, std::int64_t minutes) const {
  unsigned long epoch = 0;
  dateFun_.SetDate(&epoch, 1980, 1, 1);
  std::int64_t days = minutes / kMinutesPerDay;
  std::int64_t rest = minutes % kMinutesPerDay;
  if (rest < 0) {
    rest += kMinutesPerDay;
    --days;
  }
  std::int64_t n = static_cast<std::int64_t>(epoch) + days;
  int year = 0, month = 0, day = 0;
  if (n < 0 || !dateFun_.GetDate(static_cast<unsigned long>(n), &year, &month, &day)) return 0;
  if (year < CDateFun::kFirstYear || year > CDateFun::kLastYear) return 0;
  t->wYear = static_cast<WORD>(year);
  t->wMonth = static_cast<WORD>(month);
  t->wDay = static_cast<WORD>(day);
  t->wHour = static_cast<WORD>(rest / 60);
  t->wMinute = static_cast<WORD>(rest % 60);
  return 1;
}

int CDates::AddMinutes(SYSTEMTIME* t, std::int64_t minutes, int dayShift) {
  if (!t || !DayNumber(t)) return 0;
  SYSTEMTIME moved = *t;
  if (!min2time(&moved, time2min(t) + minutes)) return 0;
  *t = moved;
  dayShift_ = dayShift;
  return 1;
}

int CDates::vAddHours(SYSTEMTIME* t, int count) { return AddMinutes(t, std::int64_t{count} * 60, count / 24); }

int CDates::vAddDays(SYSTEMTIME* t, int count) { return AddMinutes(t, std::int64_t{count} * kMinutesPerDay, count); }

int CDates::vAddWeeks(SYSTEMTIME* t, int count) {
  std::int64_t days = std::int64_t{count} * 7;
  return AddMinutes(t, days * kMinutesPerDay, static_cast<int>(days));
}

int CDates::vAddMonths(SYSTEMTIME* t, int count) {
  if (!t || !DayNumber(t)) return 0;
  std::int64_t index = std::int64_t{t->wMonth} - 1 + count;
  if (index > 12 * CDateFun::kLastYear || index < -12 * CDateFun::kLastYear) return 0;
  int i = static_cast<int>(index);
  int year = t->wYear + FloorDiv(i, 12);
  int month = i - FloorDiv(i, 12) * 12 + 1;
  if (year < CDateFun::kFirstYear || year > CDateFun::kLastYear) return 0;
  check_leapyear(year);
  int day = t->wDay;
  dayShift_ = 0;
  // A day the new month lacks falls back to the month's last day.
  while (day > monthDays_[month - 1]) {
    --day;
    dayShift_ = -1;
  }
  t->wYear = static_cast<WORD>(year);
  t->wMonth = static_cast<WORD>(month);
  t->wDay = static_cast<WORD>(day);
  monthShift_ = count;
  return 1;
}

int CDates::vAddYears(SYSTEMTIME* t, int count) {
  if (count > CDateFun::kLastYear || count < -CDateFun::kLastYear) return 0;
  return vAddMonths(t, count * 12);
}

int CDates::CalcJulianDate(int year, int month, int day) {
  check_leapyear(year);
  int days = day;
  for (int m = 1; m < month && m <= 12; ++m) days += monthDays_[m - 1];
  return days;
}

int CDates::CalcStrangeJulianDate(int year, int month, int day, int add) {
  int n = CalcJulianDate(year, month, day) + add;
  if (CDateFun::IsLeapYear(year)) {
    // 1 March is always day 60; 29 February moves to the end of the year.
    if (n == 60)
      n = 366;
    else if (n > 60)
      --n;
  }
  return n;
}
