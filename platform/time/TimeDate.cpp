#include "platform/time/TimeDate.h"

#include "platform/trace/Clock.h"

namespace {

constexpr int kMonthDays[13] = {31, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

thread_local int t_february = 28;

int DaysInYear(int year) { return CTimeDate::leapyear(year) ? 366 : 365; }

}  // namespace

void CTimeDate::GetTimeDate(TIMEDATE_struc& out) {
  plat::LocalTime t = plat::LocalNow();
  out.year = static_cast<std::uint16_t>(t.year);
  out.month = static_cast<std::uint8_t>(t.month);
  out.day = static_cast<std::uint8_t>(t.day);
  out.dayOfWeek = static_cast<std::int8_t>(t.dayOfWeek);
  out.hour = static_cast<std::uint8_t>(t.hour);
  out.minute = static_cast<std::uint8_t>(t.minute);
  out.second = static_cast<std::int8_t>(t.second);
  out.hundredths = 0;
}

int CTimeDate::leapyear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0; }

void CTimeDate::check_leapyear(int year) { t_february = leapyear(year) ? 29 : 28; }

int CTimeDate::GetDaysInMonth(int month) {
  if (month < 1 || month > 12) return 0;
  return month == 2 ? t_february : kMonthDays[month];
}

int CTimeDate::GetDaysInMonth(int month, int year) {
  if (month < 1 || month > 12) return 0;
  return month == 2 ? (leapyear(year) ? 29 : 28) : kMonthDays[month];
}

std::uint32_t CTimeDate::time2min(const TIMEDATE_struc& t) {
  if (t.year < 1980) return 0;
  check_leapyear(t.year);
  std::int64_t days = 0;
  for (int y = 1980; y < t.year; ++y) days += DaysInYear(y);
  for (int m = 1; m < t.month && m <= 12; ++m) days += GetDaysInMonth(m, t.year);
  std::int64_t minutes = ((days + t.day - 1) * 24 + t.hour) * 60 + t.minute;
  return minutes < 0 ? 0 : static_cast<std::uint32_t>(minutes);
}

void CTimeDate::min2time(TIMEDATE_struc& out, std::uint32_t minutes) const {
  out.minute = static_cast<std::uint8_t>(minutes % 60);
  out.hour = static_cast<std::uint8_t>((minutes / 60) % 24);
  std::uint32_t d = minutes / 1440;
  int year = 1980;
  while (d >= static_cast<std::uint32_t>(DaysInYear(year))) d -= static_cast<std::uint32_t>(DaysInYear(year++));
  check_leapyear(year);
  int month = 1;
  while (month < 12 && d >= static_cast<std::uint32_t>(GetDaysInMonth(month, year)))
    d -= static_cast<std::uint32_t>(GetDaysInMonth(month++, year));
  out.year = static_cast<std::uint16_t>(year);
  out.month = static_cast<std::uint8_t>(month);
  out.day = static_cast<std::uint8_t>(d + 1);
}

int CTimeDate::CalcJulianDate(int year, int month, int day) const {
  check_leapyear(year);
  int days = day;
  for (int m = 1; m < month && m <= 12; ++m) days += GetDaysInMonth(m, year);
  return days;
}

int CTimeDate::FullYear(int twoDigitYear, int currentYear) { return plat::FullYear(twoDigitYear, currentYear); }

int CTimeDate::FullYear(int twoDigitYear) { return FullYear(twoDigitYear, plat::LocalNow().year); }

int CTimeDate::OKdate6Field(std::u16string_view text) {
  const int currentYear = plat::LocalNow().year;
  if (!plat::IsYymmddDate(text, currentYear)) return 0;
  // the February of the date's year, as the callers of the month lengths expect
  check_leapyear(FullYear((text[0] - u'0') * 10 + (text[1] - u'0'), currentYear));
  return 1;
}
