#include "engine/label/dates/DateFun.h"

#include "platform/trace/Clock.h"

namespace {

// Days before each month of a year that begins in March (March to February).
constexpr int kDaysBefore[12] = {0, 31, 61, 92, 122, 153, 184, 214, 245, 275, 306, 337};
constexpr long kDaysPer400 = 146097;
constexpr long kDaysPer100 = 36524;
constexpr long kDaysPer4 = 1461;

int MonthLength(int year, int month) {
  constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && CDateFun::IsLeapYear(year) ? 29 : kLengths[month - 1];
}

// Month index (March 0 ... February 11) of a day of a March-based year.
int MarchMonthOfDay(long day) {
  int m = 11;
  while (m > 0 && kDaysBefore[m] > day) --m;
  return m;
}

}  // namespace

void CDateFun::DateFunInit(int mondayFirst) {
  offset_ = mondayFirst ? 2 : 3;
  for (int i = 0; i < 7; ++i) weekday_[i] = mondayFirst ? i : (i + 1) % 7;
}

unsigned long CDateFun::RawDayNumber(int year, int month, int day) const {
  int m = month >= 3 ? month - 3 : month + 9;
  long y = year - kBaseYear - (month < 3 ? 1 : 0);
  long n = day - 1 + kDaysBefore[m] + 365 * y + y / 4 - y / 100 + y / 400 + static_cast<long>(offset_);
  return static_cast<unsigned long>(n);
}

int CDateFun::SetDate(unsigned long* dayNumber, int year, int month, int day) const {
  if (year < kFirstYear || year > kLastYear || month < 1 || month > 12) return 0;
  if (day < 1 || day > MonthLength(year, month)) return 0;
  if (dayNumber) *dayNumber = RawDayNumber(year, month, day);
  return 1;
}

int CDateFun::GetDate(unsigned long dayNumber, int* year, int* month, int* day) const {
  if (dayNumber < offset_) return 0;
  long n = static_cast<long>(dayNumber - offset_);
  long y = n / kDaysPer400 * 400;
  long r = n % kDaysPer400;
  int m = 0;
  long d = 0;
  if (r == kDaysPer400 - 1) {  // the leap day that closes a 400-year cycle
    y += 399;
    m = 11;
    d = 28;
  } else {
    y += r / kDaysPer100 * 100;
    r %= kDaysPer100;
    y += r / kDaysPer4 * 4;
    long b = r % kDaysPer4;
    if (b == kDaysPer4 - 1) {  // the leap day that closes a four-year block
      y += 3;
      m = 11;
      d = 28;
    } else {
      y += b / 365;
      long dayOfYear = b % 365;
      m = MarchMonthOfDay(dayOfYear);
      d = dayOfYear - kDaysBefore[m];
    }
  }
  int calendarMonth = m <= 9 ? m + 3 : m - 9;
  if (m >= 10) ++y;  // January and February belong to the next calendar year
  if (year) *year = static_cast<int>(y + kBaseYear);
  if (month) *month = calendarMonth;
  if (day) *day = static_cast<int>(d + 1);
  return 1;
}

unsigned long CDateFun::NextWeekDay(unsigned long dayNumber, int weekday) {
  unsigned long w = static_cast<unsigned long>(weekday);
  return w + (dayNumber - w + 7) / 7 * 7;
}

int CDateFun::CalcEaster(int year, unsigned long* dayNumber) const {
  if (year < kFirstYear || year > kLastYear) return 0;
  // The Gregorian computus for every year (a table of Paschal full moons holds only
  // for one span of centuries): golden number, century corrections, epact.
  int a = year % 19;
  int b = year / 100;
  int c = year % 100;
  int d = b / 4;
  int e = b % 4;
  int f = (b + 8) / 25;
  int g = (b - f + 1) / 3;
  int h = (19 * a + b - d - g + 15) % 30;
  int i = c / 4;
  int k = c % 4;
  int l = (32 + 2 * e + 2 * i - h - k) % 7;
  int m = (a + 11 * h + 22 * l) / 451;
  int month = (h + l - 7 * m + 114) / 31;
  int day = (h + l - 7 * m + 114) % 31 + 1;
  return SetDate(dayNumber, year, month, day);
}

int CDateFun::SetTimeDateFromMyDate(unsigned long* stamp, unsigned long dayNumber, int hour, int minute) {
  if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60) return 0;
  if (stamp) *stamp = dayNumber * 1440 + static_cast<unsigned long>(hour * 60 + minute);
  return 1;
}

int CDateFun::SetTimeDate(unsigned long* stamp, int year, int month, int day, int hour, int minute) const {
  unsigned long n = 0;
  if (!SetDate(&n, year, month, day)) return 0;
  return SetTimeDateFromMyDate(stamp, n, hour, minute);
}

void CDateFun::GetTimeDateToMyDate(unsigned long stamp, unsigned long* dayNumber, int* hour, int* minute) {
  if (dayNumber) *dayNumber = stamp / 1440;
  if (hour) *hour = static_cast<int>(stamp % 1440 / 60);
  if (minute) *minute = static_cast<int>(stamp % 60);
}

int CDateFun::MyGetTimeDate(unsigned long stamp, int* year, int* month, int* day, int* hour, int* minute) const {
  unsigned long n = 0;
  GetTimeDateToMyDate(stamp, &n, hour, minute);
  return GetDate(n, year, month, day);
}

unsigned long CDateFun::GetCurrentDate() const {
  plat::LocalTime t = plat::LocalNow();
  unsigned long n = 0;
  return SetDate(&n, t.year, t.month, t.day) ? n : 0;
}

unsigned long CDateFun::GetCurrentTimeDate() const {
  plat::LocalTime t = plat::LocalNow();
  unsigned long stamp = 0;
  return SetTimeDate(&stamp, t.year, t.month, t.day, t.hour, t.minute) ? stamp : 0;
}

int CDateFun::CalcWeekNumber(unsigned long dayNumber, int* week) const {
  unsigned long last = dayNumber - dayNumber % 7 + 6;  // the last day of the week
  int year = 0;
  if (!GetDate(last, &year, nullptr, nullptr)) return 0;
  // The last day may lie one year beyond the range while the week still belongs to it.
  for (int y = year; y >= year - 1; --y) {
    unsigned long second = RawDayNumber(y, 1, 2);
    unsigned long s = second - second % 7;
    int wd = static_cast<int>(second % 7);
    // The week of 2 January counts only with at least four days of the new year.
    bool shortWeek =
        MondayFirst() ? (wd == weekday_[5] || wd == weekday_[6]) : (wd == weekday_[4] || wd == weekday_[5]);
    if (shortWeek) s += 7;
    if (last >= s) {
      if (y < kFirstYear || y > kLastYear) return 0;
      if (week) *week = static_cast<int>((last - s) / 7 + 1);
      return 1;
    }
  }
  return 0;
}
