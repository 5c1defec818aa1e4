// Date, time and shift codes of field contents, the date settings that printer drivers ask
// for, and the calendar arithmetic on SYSTEMTIME records that both use.
//
// The object is a plain value: a caller that may run beside others (print-server clients
// on their own threads) expands on its own copy, since name sets load on first use and
// rollover codes change the object's settings.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/label/dates/DateFun.h"
#include "platform/WinTypes.h"

class CLanguage;
class CLabelTools;

class CDates {
 public:
  static constexpr int kNameChars = 20;       // a name slot with its terminator
  static constexpr int kShiftNameChars = 30;  // a shift name slot with its terminator
  static constexpr int kDriverShifts = 6;     // shift records in a driver's block
  static constexpr int kMaxShifts = 99;       // shifts read from the settings

  enum RolloverMode { kDaily = 0, kWeekly = 1, kMonthly = 2 };

  struct NameSet {
    std::u16string name;  // at most 19 characters
    bool months = true;
    std::vector<std::u16string> names;  // 12 months from January or 7 weekdays from Monday
  };
  struct Shift {
    int number = 0;
    int start = 0;  // minutes after midnight
    int end = 0;
    std::u16string name;  // at most 29 characters
  };

  CDates() = default;
  virtual ~CDates() = default;

  // --- Settings and start-up -------------------------------------------------------
  int lDatesInit(const char16_t* languageFolder, const char16_t* settingsFile, CLanguage* language, CLabelTools* tools);
  void lDatesExit();
  // Reads the shift codes of the settings file again.
  void vLoadShiftCodes() { LoadShiftCodes(); }
  int SaveDatesSettings(const char16_t* settingsFile, CLanguage* language);
  void SetFirstDay(int mondayFirst);
  int MondayIsFirst() const { return mondayFirst_; }
  void vSetRolloverOnOff(int on) { rolloverOn_ = on != 0; }
  void vSetRolloverMode(int mode);
  void vSetRolloverDate(const char16_t* twoDigits);
  void vSetRolloverWeek(const char16_t* oneDigit);
  void vSetRolloverTime(const char16_t* hhmm);
  void vSetRolloverDelayPreset(const char16_t* text);
  bool RolloverOn() const { return rolloverOn_; }
  int RolloverMode() const { return rolloverMode_; }
  int RolloverMinutes() const { return rolloverMinutes_; }
  bool RolloverBackward() const { return rolloverBackward_; }
  int RolloverWeekday() const { return rolloverWeekday_; }
  int RolloverDay() const { return rolloverDay_; }

  // --- Expansion -----------------------------------------------------------------------
  // Expands the codes of `text` from `start` into `out` and returns the position behind
  // the first ">>", or the end of the text. With a filler every literal character is
  // written as the filler. `time` receives the shifted and rolled-over time printed.
  int Filler_ExpandDateTimeField(const char16_t* text, int start, std::u16string& out, char16_t filler,
                                 SYSTEMTIME* time);
  int ExpandDateTimeField(const char16_t* text, int start, std::u16string& out, SYSTEMTIME* time) {
    return Filler_ExpandDateTimeField(text, start, out, 0, time);
  }
  // The code at `p`: its type and length (argument and offset included), or -1 and 0.
  // Keeps the code's name-set argument and offset in the object.
  int nextDateTimeType(const char16_t* p, int* length);
  const std::u16string& LastArgument() const { return argument_; }
  int LastOffset() const { return offset_; }

  // --- Names, weeks, shifts, day codes ---------------------------------------------------
  // Month 0 = January; weekday 0 = the first day of the week. Eleven '?' when missing.
  std::u16string GetMonthName(int month, const char16_t* set);
  std::u16string GetWeekDayName(int weekday, const char16_t* set);
  // Sets the time's day-of-week member to the weekday number + 1.
  std::u16string GetDayName(SYSTEMTIME* time, const char16_t* set);
  int GetWeekNumber(const SYSTEMTIME* time) const;
  int GetWeekNumberDay(const SYSTEMTIME* time) const;
  void vWeekNnumDay(int year, int month, int day, int* week, int* weekday) const;
  std::u16string GetShiftCode(const SYSTEMTIME* time) const;
  const Shift* GetShiftNumber(int number) const;
  int ShiftCount() const { return static_cast<int>(shifts_.size()); }
  char16_t cGetDayCode(int day) const;
  char16_t cGetDayCodeModifiedByFirstDay(int weekdayNumber) const;

  // --- Driver questions ------------------------------------------------------------------
  // Four words: rollover hour, minute, mode and 0, the weekday or the day of month.
  void vGetRollOverData(std::int32_t* block) const;
  // Count, six records of 20 bytes from word 1, Shift1SetsRollover at word 31 (128 bytes).
  void vGetShiftCodes(void* block) const;
  // Set name at the start, kind at word 4 (0 weekdays, 1 months), names from wide
  // character 10 in slots of 20 (at most 250 wide characters).
  void vGetSpecialNames(void* block);

  // --- Calendar arithmetic -----------------------------------------------------------------
  // Minutes since 1 January 1980, 00:00, negative before it, for every date of the
  // calendar's range; min2time refuses (0) a count outside that range.
  std::int64_t time2min(const SYSTEMTIME* t) const;
  int min2time(SYSTEMTIME* t, std::int64_t minutes) const;
  // The additions return 0 and leave the time unchanged when the result would leave the
  // calendar's range.
  int vAddHours(SYSTEMTIME* t, int count);
  int vAddDays(SYSTEMTIME* t, int count);
  int vAddWeeks(SYSTEMTIME* t, int count);
  int vAddMonths(SYSTEMTIME* t, int count);
  int vAddYears(SYSTEMTIME* t, int count);
  int GetDayOffset() const { return dayShift_; }
  int GetMonthOffset() const { return monthShift_; }
  void check_leapyear(int year) { monthDays_[1] = CDateFun::IsLeapYear(year) ? 29 : 28; }
  int CalcJulianDate(int year, int month, int day);
  int CalcStrangeJulianDate(int year, int month, int day, int add);

  CDateFun& DateFun() { return dateFun_; }
  const CDateFun& DateFun() const { return dateFun_; }

 private:
  int AddMinutes(SYSTEMTIME* t, std::int64_t minutes, int dayShift);
  unsigned long DayNumber(const SYSTEMTIME* t) const;
  void ApplyRollover(SYSTEMTIME* t);
  void SetDayOfWeek(SYSTEMTIME* t) const;
  void ReadRollover(const char16_t* code, int type);
  void LoadShiftCodes();
  const NameSet* FindSet(const std::u16string& name, bool months) const;
  const NameSet* LoadSet(const std::u16string& name, bool months);
  bool LoadOwnSet(NameSet& set, int number);
  bool LoadLanguageSet(NameSet& set);
  void LoadCurrentLanguageSet(NameSet& set);
  std::u16string NameFrom(const std::u16string& setName, bool months, int index);
  std::u16string PrintCode(int type, SYSTEMTIME* t, int valueOffset, const std::u16string& code,
                           const std::u16string& argument);

  std::u16string settingsFile_;
  std::u16string settingsFolder_;
  std::u16string languageFolder_;
  std::u16string currentLanguage_;
  CLanguage* language_ = nullptr;

  std::vector<NameSet> nameSets_;
  std::vector<Shift> shifts_;
  int shift1SetsRollover_ = 0;

  bool rolloverOn_ = false;
  int rolloverMode_ = kDaily;
  int rolloverMinutes_ = 0;
  bool rolloverBackward_ = false;
  int rolloverWeekday_ = 1;  // 1 = Monday ... 7 = Sunday
  int rolloverDay_ = 1;

  int mondayFirst_ = 1;
  int julianMode_ = 0;
  int julianAddMode_ = 0;
  int ownMonthSets_ = 0;
  int ownDaySets_ = 0;

  std::u16string argument_;
  int offset_ = 0;

  int dayShift_ = 0;
  int monthShift_ = 0;
  std::array<int, 12> monthDays_ = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  CDateFun dateFun_;
};
