// Broken-down local times and the minute count since 1 January 1980, 00:00 (local time),
// which the set-up data and counter fields use for reset times.
#pragma once
#include <cstdint>
#include <string_view>

struct TIMEDATE_struc {
  std::uint16_t year;     // four digits
  std::uint8_t month;     // 1 to 12
  std::uint8_t day;       // 1 to 31
  std::int8_t dayOfWeek;  // 0 Sunday to 6 Saturday
  std::uint8_t hour;
  std::uint8_t minute;
  std::int8_t second;
  std::int8_t hundredths;  // always 0
};

class CTimeDate {
 public:
  virtual ~CTimeDate() = default;

  // The local time now (from the platform clock); hundredths 0.
  static void GetTimeDate(TIMEDATE_struc& out);
  // Minutes since 1980 of the record (seconds not counted); 0 for a year before 1980.
  static std::uint32_t time2min(const TIMEDATE_struc& t);
  // Year, month, day, hour and minute of a minute count; day of week, second and
  // hundredths are left as they are.
  void min2time(TIMEDATE_struc& out, std::uint32_t minutes) const;
  // Ordinal day of the date in its year (1 January is 1).
  int CalcJulianDate(int year, int month, int day) const;

  // February as last set on this thread (by check_leapyear or the operations above) is what
  // the one-argument GetDaysInMonth reports. Each thread has its own, so parallel sessions
  // never see each other's year; the operations themselves compute per call.
  static void check_leapyear(int year);
  static int leapyear(int year);
  static int GetDaysInMonth(int month);
  // Length of the month in the given year; 0 for a month outside 1 to 12.
  static int GetDaysInMonth(int month, int year);

  // The four-digit year of a two-digit one: the year of the century nearest the current
  // year, looking at most 49 years ahead and 50 back (2026: 00..75 are 20YY, 76..99 19YY).
  // Every two-digit year read from barcode data goes through this one rule.
  static int FullYear(int twoDigitYear, int currentYear);
  static int FullYear(int twoDigitYear);  // against the platform clock's year

  // 1 for a valid YYMMDD date (the year by FullYear; day 00 is accepted).
  static int OKdate6Field(std::u16string_view text);
};
