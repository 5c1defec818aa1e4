// Month and weekday names: the current language's texts, another language's file or text
// column, or sets spelled in the settings file ("ini" and a number).
#include "engine/core/language/Language.h"
#include "engine/label/dates/DateNameTexts.h"
#include "engine/label/dates/Dates.h"
#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"
#include "platform/text/Codepage.h"

namespace {

// The language text of a month (January is 0) or a weekday (Monday is 0).
engtext::Id NameText(bool months, int index) {
  return months ? datenames::kMonthTexts[index] : datenames::kWeekdayTexts[index];
}

// The key a text stands under in a language file.
const char* TextKey(int number) {
  // The table ends at an entry numbered -1. A number it does not hold gives an empty key instead
  // of a null pointer.
  for (const tagTEXTTABLE* e = engtext::EngineTextTable(); e->number != -1; ++e)
    if (e->number == number) return e->key;
  return "";
}

// Stands in for a name that cannot be given. Codes that print only three letters of a name show
// three of the marks.
const std::u16string kMissingName(11, u'?');

// A name keeps what fits its slot.
std::u16string Slot(std::u16string name) {
  // Set names pass through here as well as month names, so the text FindSet compares is cut in the
  // same way as the one LoadSet stored.
  if (name.size() > CDates::kNameChars - 1) name.resize(CDates::kNameChars - 1);
  return name;
}

// Only the letters A to Z are folded: "OVNFRA" equals "OvnFra", but an accented capital and its
// small letter differ.
bool SameName(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::u16string Decimal(int n) {
  std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

}  // namespace

// Months and weekdays of one language are separate entries under the same name. The pointer leads
// into nameSets_ and ends with lDatesExit.
const CDates::NameSet* CDates::FindSet(const std::u16string& name, bool months) const {
  for (const NameSet& s : nameSets_)
    if (s.months == months && SameName(s.name, name)) return &s;
  return nullptr;
}

// Without a language the names stay empty but are still added, and NameFrom turns them into
// question marks.
void CDates::LoadCurrentLanguageSet(NameSet& set) {
  int count = set.months ? 12 : 7;
  for (int i = 0; i < count; ++i) {
    char16_t buf[64] = {};
    if (language_) language_->LoadTextString(NameText(set.months, i), buf, 63);
    set.names.push_back(Slot(buf));
  }
}

// Works in two steps: OwnSpelledMonth1=Short names the section "Short/Months", whose keys Month1
// to Month12 hold the names. A number outside 1 to the configured count adds nothing and returns
// false.
bool CDates::LoadOwnSet(NameSet& set, int number) {
  int configured = set.months ? ownMonthSets_ : ownDaySets_;
  if (number < 1 || number > configured) return false;
  char16_t prefix[64] = {};
  std::u16string key = (set.months ? u"OwnSpelledMonth" : u"OwnSpelledDay") + Decimal(number);
  plat::GetPrivateProfileStringW(u"OwnSpelling", key.c_str(), u"", prefix, 64, settingsFile_.c_str());
  std::u16string section = std::u16string(prefix) + (set.months ? u"/Months" : u"/Days");
  // A missing key adds an empty name, so that later names keep their index: without Month4, April
  // is empty and May is still at index 4.
  for (int i = 1; i <= (set.months ? 12 : 7); ++i) {
    char16_t name[40] = {};
    std::u16string nameKey = (set.months ? u"Month" : u"Day") + Decimal(i);
    plat::GetPrivateProfileStringW(section.c_str(), nameKey.c_str(), u"", name, 40, settingsFile_.c_str());
    set.names.push_back(Slot(name));
  }
  return true;
}

bool CDates::LoadLanguageSet(NameSet& set) {
  int count = set.months ? 12 : 7;
  // "OvnFra" gives the code "Fra"; a name of fewer than six characters gives an empty code.
  if (language_ && language_->IsDatabaseMode()) {
    // The text column of the language whose code follows the first three letters of the name.
    std::u16string code = set.name.size() >= 6 ? set.name.substr(3, 3) : std::u16string();
    for (int i = 0; i < count; ++i) {
      char16_t buf[64] = {};
      language_->LoadTextString(NameText(set.months, i), buf, 63, code.c_str());
      set.names.push_back(Slot(buf));
    }
    return true;
  }
  std::string file = plat::PathFromWide(languageFolder_ + u"/" + set.name + u".lng").string();
  // January or Monday decides whether the file can serve. The test comes before anything is added,
  // because LoadSet then fills the same set from the current language. Later gaps do not fail;
  // they stay empty names.
  if (plat::ini::Get(file, "Texts", TextKey(NameText(set.months, 0))).empty()) return false;
  for (int i = 0; i < count; ++i) {
    std::u16string name = plat::Utf8ToUtf16(plat::ini::Get(file, "Texts", TextKey(NameText(set.months, i))));
    std::erase(name, u'"');
    set.names.push_back(Slot(name));
  }
  return true;
}

// A set that falls back to the current language is stored under the name asked for, so its file is
// not tried again. A refused "ini" set is not stored and is looked up anew at each request.
const CDates::NameSet* CDates::LoadSet(const std::u16string& name, bool months) {
  NameSet set;
  set.name = Slot(name);
  set.months = months;
  if (set.name.size() > 3 && SameName(set.name.substr(0, 3), u"ini")) {
    int number = 0;
    // Characters other than digits are skipped, and no digit is taken once the number reaches
    // 1000, so it stays below 10000 and cannot overflow.
    for (char16_t c : set.name.substr(3))
      number = c >= u'0' && c <= u'9' && number < 1000 ? number * 10 + (c - u'0') : number;
    if (!LoadOwnSet(set, number)) return nullptr;
  } else if (set.name.empty() || SameName(set.name, currentLanguage_) || !LoadLanguageSet(set)) {
    LoadCurrentLanguageSet(set);
  }
  nameSets_.push_back(std::move(set));
  return &nameSets_.back();
}

std::u16string CDates::NameFrom(const std::u16string& setName, bool months, int index) {
  std::u16string name = Slot(setName);
  const NameSet* set = FindSet(name, months);
  if (!set) set = LoadSet(name, months);
  if (!set || index < 0 || index >= static_cast<int>(set->names.size()) || set->names[index].empty())
    return kMissingName;
  return set->names[index];
}

std::u16string CDates::GetMonthName(int month, const char16_t* set) { return NameFrom(set ? set : u"", true, month); }

// The weekday counts from the first day of the week, the sets from Monday. With Sunday first, 0
// becomes (0 + 6) % 7 = 6, the Sunday entry.
std::u16string CDates::GetWeekDayName(int weekday, const char16_t* set) {
  if (weekday < 0 || weekday > 6) return kMissingName;
  int mondayBased = mondayFirst_ ? weekday : (weekday + 6) % 7;
  return NameFrom(set ? set : u"", false, mondayBased);
}

// Also writes the weekday into the caller's time, counted from 1. A date without a day number
// leaves the time as it was.
std::u16string CDates::GetDayName(SYSTEMTIME* time, const char16_t* set) {
  unsigned long n = DayNumber(time);
  if (!n) return kMissingName;
  int weekday = dateFun_.DayOfWeek(n);
  time->wDayOfWeek = static_cast<WORD>(weekday + 1);
  return GetWeekDayName(weekday, set);
}
