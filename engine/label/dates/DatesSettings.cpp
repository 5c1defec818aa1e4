// The date settings of the settings file, shifts, day codes and week numbers.
#include <filesystem>

#include "engine/label/dates/Dates.h"
#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"

namespace {

std::u16string DatesSettingsDecimal(int n) {
  std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

// HHMM as minutes after midnight; anything but a time of day counts as midnight.
int MinutesOfHhmm(int value) {
  int h = value / 100, m = value % 100;
  // An hour counts 100 in HHMM but 60 in minutes, so 40 is taken off per hour: 630 - 40 * 6 = 390.
  // 2575 has no such hour or minute and gives 0.
  return value < 0 || h > 23 || m > 59 ? 0 : value - 40 * (value / 100);
}

int GetInt(const std::u16string& file, const char16_t* section, const char16_t* key, int def) {
  return plat::GetPrivateProfileIntW(section, key, def, file.c_str());
}

// The size includes the closing zero, so at most size - 1 characters come back. The buffer is then
// cut to the length read, or the text would carry trailing zeros.
std::u16string GetText(const std::u16string& file, const char16_t* section, const std::u16string& key, int size) {
  std::u16string buf(static_cast<std::size_t>(size), u'\0');
  auto n = plat::GetPrivateProfileStringW(section, key.c_str(), u"", buf.data(), static_cast<std::uint32_t>(size),
                                          file.c_str());
  buf.resize(n);
  return buf;
}

bool WriteInt(const std::u16string& file, const char16_t* section, const char16_t* key, int value) {
  return plat::WritePrivateProfileStringW(section, key, DatesSettingsDecimal(value).c_str(), file.c_str());
}

}  // namespace

// May be called again to reread the settings, as it drops the cached names and shifts first. The
// language is kept as a plain pointer for later name lookups and has to outlive them.
int CDates::lDatesInit(const char16_t* languageFolder, const char16_t* settingsFile, CLanguage* language,
                       CLabelTools* /*tools*/) {
  lDatesExit();
  languageFolder_ = languageFolder ? languageFolder : u"";
  settingsFile_ = settingsFile ? settingsFile : u"";
  settingsFolder_ = plat::PathFromWide(settingsFile_).parent_path().u16string();
  language_ = language;
  const std::u16string& f = settingsFile_;
  std::u16string country = GetText(f, u"Language", u"CountryDLL", 260);
  // "OvnTst.lng" becomes "OvnTst", the name by which LoadSet recognises the current language.
  // Without a dot the whole text is kept.
  currentLanguage_ = country.substr(0, country.find(u'.'));

  rolloverMinutes_ = MinutesOfHhmm(GetInt(f, u"DateChange", u"ChangeAtTime", 0));
  rolloverBackward_ = GetInt(f, u"DateChange", u"DelayedChange", 0) != 0;
  rolloverMode_ = GetInt(f, u"DateChange", u"ChangeMode", 0);
  if (rolloverMode_ < kDaily || rolloverMode_ > kMonthly) rolloverMode_ = kDaily;
  // A day no month has would keep the monthly search from ending: it counts as the first.
  rolloverDay_ = GetInt(f, u"DateChange", u"ChangeDate", 1);
  if (rolloverDay_ < 1 || rolloverDay_ > 31) rolloverDay_ = 1;
  rolloverWeekday_ = GetInt(f, u"DateChange", u"ChangeWeekday", 1);
  if (rolloverWeekday_ < 1 || rolloverWeekday_ > 7) rolloverWeekday_ = 1;
  mondayFirst_ = GetInt(f, u"FirstDay", u"MondayIsFirst", 1) != 0 ? 1 : 0;
  julianMode_ = GetInt(f, u"Julian", u"JulianMode", 0);
  julianAddMode_ = GetInt(f, u"Julian", u"JulianAddMode", 0);
  ownMonthSets_ = GetInt(f, u"OwnSpelling", u"NumberOfOwnSpelledMonths", 0);
  ownDaySets_ = GetInt(f, u"OwnSpelling", u"NumberOfOwnSpelledDays", 0);
  shift1SetsRollover_ = GetInt(f, u"Shifts", u"Shift1SetsRollover", 0);
  // The calendar numbers weekdays by this choice, so it has to follow the reading of
  // MondayIsFirst.
  dateFun_.DateFunInit(mondayFirst_);
  // The empty name stands for the current language. Its texts are copied now, so a language loaded
  // later shows only after another lDatesInit.
  LoadSet(u"", true);
  LoadSet(u"", false);
  LoadShiftCodes();
  return 1;
}

// Clears only what is cached; the rollover and calendar settings keep their values.
void CDates::lDatesExit() {
  nameSets_.clear();
  shifts_.clear();
}

// Stores the rollover, first weekday and Julian settings, not the shifts or own spellings. Minutes
// go back to HHMM: 390 gives 6 * 100 + 30 = 630.
int CDates::SaveDatesSettings(const char16_t* settingsFile, CLanguage* /*language*/) {
  if (!settingsFile) return 0;
  std::u16string f = settingsFile;
  bool ok = WriteInt(f, u"DateChange", u"ChangeAtTime", rolloverMinutes_ / 60 * 100 + rolloverMinutes_ % 60);
  // The write stands before "&& ok", so one failure does not keep the later settings from being
  // written.
  ok = WriteInt(f, u"DateChange", u"DelayedChange", rolloverBackward_ ? 1 : 0) && ok;
  ok = WriteInt(f, u"DateChange", u"ChangeMode", rolloverMode_) && ok;
  ok = WriteInt(f, u"DateChange", u"ChangeDate", rolloverDay_) && ok;
  ok = WriteInt(f, u"DateChange", u"ChangeWeekday", rolloverWeekday_) && ok;
  ok = WriteInt(f, u"FirstDay", u"MondayIsFirst", mondayFirst_) && ok;
  ok = WriteInt(f, u"Julian", u"JulianMode", julianMode_) && ok;
  ok = WriteInt(f, u"Julian", u"JulianAddMode", julianAddMode_) && ok;
  return ok ? 1 : 0;
}

// The calendar has to change along with the flag. Cached names need no reload, since they are
// stored from Monday in either case.
void CDates::SetFirstDay(int mondayFirst) {
  mondayFirst_ = mondayFirst ? 1 : 0;
  dateFun_.DateFunInit(mondayFirst_);
}

void CDates::vSetRolloverMode(int mode) {
  if (mode >= kDaily && mode <= kMonthly) rolloverMode_ = mode;
}

// Only the first two characters count, and the first test keeps a one-character text from being
// read past its end. "00", "32" or "3x" leave the old day.
void CDates::vSetRolloverDate(const char16_t* twoDigits) {
  if (!twoDigits || !twoDigits[0] || !twoDigits[1]) return;
  int d = (twoDigits[0] - u'0') * 10 + (twoDigits[1] - u'0');
  if (twoDigits[0] >= u'0' && twoDigits[0] <= u'9' && twoDigits[1] >= u'0' && twoDigits[1] <= u'9' && d >= 1 && d <= 31)
    rolloverDay_ = d;
}

void CDates::vSetRolloverWeek(const char16_t* oneDigit) {
  if (oneDigit && *oneDigit >= u'1' && *oneDigit <= u'7') rolloverWeekday_ = *oneDigit - u'0';
}

void CDates::vSetRolloverTime(const char16_t* hhmm) {
  if (!hhmm) return;
  // The closing zero is no digit, so a text shorter than four characters returns here before
  // anything behind it is read.
  for (int i = 0; i < 4; ++i)
    if (hhmm[i] < u'0' || hhmm[i] > u'9') return;
  int h = (hhmm[0] - u'0') * 10 + (hhmm[1] - u'0'), m = (hhmm[2] - u'0') * 10 + (hhmm[3] - u'0');
  if (h < 24 && m < 60) rolloverMinutes_ = h * 60 + m;
}

// Null, or a text that does not begin with 1, turns the backward direction off.
void CDates::vSetRolloverDelayPreset(const char16_t* text) { rolloverBackward_ = text && text[0] == u'1'; }

void CDates::LoadShiftCodes() {
  shifts_.clear();
  int count = GetInt(settingsFile_, u"Shifts", u"NumberOfShiftCodes", 0);
  if (count < 0) count = 0;
  if (count > kMaxShifts) count = kMaxShifts;
  for (int i = 1; i <= count; ++i) {
    Shift s;
    s.number = i;
    s.name = GetText(settingsFile_, u"Shifts", u"ShiftName" + DatesSettingsDecimal(i), kShiftNameChars);
    s.start = MinutesOfHhmm(GetInt(settingsFile_, u"Shifts", (u"ShiftStart" + DatesSettingsDecimal(i)).c_str(), 0));
    shifts_.push_back(std::move(s));
  }
  // Each shift ends where the next begins; the last ends where the first begins.
  for (std::size_t i = 0; i < shifts_.size(); ++i) {
    // With starts at 0600 and 2200 the first shift runs from 360 to 1320 and the second from 1320
    // to 360. An end at midnight becomes 1440, so that it lies behind a start on the same day. A
    // single shift ends at its own start and covers the whole day.
    int next = shifts_[(i + 1) % shifts_.size()].start;
    shifts_[i].end = next == 0 ? 1440 : next;
  }
}

std::u16string CDates::GetShiftCode(const SYSTEMTIME* time) const {
  int now = time->wHour * 60 + time->wMinute;
  // Where shifts overlap because their starts are not in rising order, the one with the higher
  // number wins.
  for (auto s = shifts_.rbegin(); s != shifts_.rend(); ++s) {
    // An end not above the start means the shift runs over midnight. For 1320 to 360, 23:59 passes
    // the first half of the test and 05:59 the second.
    bool holds = s->end > s->start ? now >= s->start && now < s->end : now >= s->start || now < s->end;
    if (holds) return s->name;
  }
  return std::u16string(10, u'?');
}

// The pointer leads into shifts_ and is valid until the shifts are loaded again or cleared.
const CDates::Shift* CDates::GetShiftNumber(int number) const {
  for (const Shift& s : shifts_)
    if (s.number == number) return &s;
  return nullptr;
}

// Without an entry the code is a letter counted from A: day 1 gives 64 + 1, an A, and day 6 an F.
char16_t CDates::cGetDayCode(int day) const {
  char16_t buf[8] = {};
  std::u16string key = u"Day" + DatesSettingsDecimal(day);
  plat::GetPrivateProfileStringW(u"Daycodes", key.c_str(), u"", buf, 8, settingsFile_.c_str());
  return buf[0] ? buf[0] : static_cast<char16_t>(64 + day);
}

// The day codes in the settings count from Monday as 1. With Sunday first, Sunday comes in as 1
// and becomes 7, and Monday comes in as 2 and becomes 1.
char16_t CDates::cGetDayCodeModifiedByFirstDay(int weekdayNumber) const {
  if (!mondayFirst_) weekdayNumber = weekdayNumber == 1 ? 7 : weekdayNumber - 1;
  return cGetDayCode(weekdayNumber);
}

// The result counts from 0, so calendar week 9 returns 8. 65535 means that the date has no week
// number.
int CDates::GetWeekNumber(const SYSTEMTIME* time) const {
  int week = 0;
  return dateFun_.CalcWeekNumber(DayNumber(time), &week) ? week - 1 : 65535;
}

// Counts from 1 at the first day of the week; 0 means that the date has no day number.
int CDates::GetWeekNumberDay(const SYSTEMTIME* time) const {
  unsigned long n = DayNumber(time);
  return n ? dateFun_.DayOfWeek(n) + 1 : 0;
}

// Both results count from 0, and either pointer may be null. A date without a day number gives
// week 65535 and weekday -1.
void CDates::vWeekNnumDay(int year, int month, int day, int* week, int* weekday) const {
  SYSTEMTIME t{static_cast<WORD>(year), static_cast<WORD>(month), 0, static_cast<WORD>(day), 0, 0, 0, 0};
  if (week) *week = GetWeekNumber(&t);
  if (weekday) *weekday = GetWeekNumberDay(&t) - 1;
}
