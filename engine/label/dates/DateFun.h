// A day-number calendar of the Gregorian years 1582 to 9366 (proleptic before the reform):
// weekdays, week numbers and Easter. Day numbers count so that 1 March 1200 has the number
// of the day-number offset, which makes a day number modulo 7 its weekday in the chosen
// numbering (0 = the first day of the week). A minute stamp is day number * 1440 plus the
// minutes of the day. Results: 1 for success, 0 for failure.
#pragma once
#include <cstdint>

class CDateFun {
 public:
  static constexpr int kFirstYear = 1582;
  static constexpr int kLastYear = 9366;

  CDateFun() { DateFunInit(1); }

  void DateFunInit(int mondayFirst);

  int SetDate(unsigned long* dayNumber, int year, int month, int day) const;
  int GetDate(unsigned long dayNumber, int* year, int* month, int* day) const;
  int DayOfWeek(unsigned long dayNumber) const { return static_cast<int>(dayNumber % 7); }
  static int IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0; }
  // The first day after `dayNumber` (never that day itself) with that weekday number.
  static unsigned long NextWeekDay(unsigned long dayNumber, int weekday);
  int CalcEaster(int year, unsigned long* dayNumber) const;

  static int SetTimeDateFromMyDate(unsigned long* stamp, unsigned long dayNumber, int hour, int minute);
  int SetTimeDate(unsigned long* stamp, int year, int month, int day, int hour, int minute) const;
  static void GetTimeDateToMyDate(unsigned long stamp, unsigned long* dayNumber, int* hour, int* minute);
  int MyGetTimeDate(unsigned long stamp, int* year, int* month, int* day, int* hour, int* minute) const;

  // The local clock's day number and minute stamp (0 when the clock is outside the range).
  unsigned long GetCurrentDate() const;
  unsigned long GetCurrentTimeDate() const;

  // Week 1 is the first week with at least four days in the new year, in either numbering
  // (with Monday weeks the ISO 8601 week). 0 when the week's year is outside the range.
  int CalcWeekNumber(unsigned long dayNumber, int* week) const;

  // Weekday numbers of Monday (0) to Sunday (6) in the configured numbering.
  int WeekdayNumber(int mondayBased) const { return weekday_[mondayBased]; }
  bool MondayFirst() const { return offset_ == 2; }
  unsigned long Offset() const { return offset_; }

 private:
  static constexpr int kBaseYear = 1200;
  unsigned long RawDayNumber(int year, int month, int day) const;
  unsigned long offset_ = 2;
  int weekday_[7] = {0, 1, 2, 3, 4, 5, 6};
};
