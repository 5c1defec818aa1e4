#include "designer/datadialogs/dates/DateSettings.h"

#include <algorithm>
#include <cstdio>

#include "platform/text/WideStrings.h"
#include "platform/ini/Profile.h"

namespace designer::dates {
namespace {

std::u16string Number(int value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

int Int(const std::u16string& file, const char16_t* section, const std::u16string& key, int def) {
  return plat::GetPrivateProfileIntW(section, key.c_str(), def, file.c_str());
}

std::u16string Str(const std::u16string& file, const std::u16string& section, const std::u16string& key) {
  return plat::ini::GetW(file, section, key);
}

bool Set(const std::u16string& file, const std::u16string& section, const std::u16string& key,
         const std::u16string& value) {
  return plat::WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), file.c_str());
}

bool Set(const std::u16string& file, const std::u16string& section, const std::u16string& key, int value) {
  return Set(file, section, key, Number(value));
}

bool DeleteKey(const std::u16string& file, const std::u16string& section, const std::u16string& key) {
  return plat::WritePrivateProfileStringW(section.c_str(), key.c_str(), nullptr, file.c_str());
}

bool DeleteSection(const std::u16string& file, const std::u16string& section) {
  return plat::WritePrivateProfileStringW(section.c_str(), nullptr, nullptr, file.c_str());
}

constexpr char16_t kOwn[] = u"OwnSpelling";

struct OwnKeys {
  std::u16string count, alias, suffix, nameKey;
};
OwnKeys KeysOf(bool months) {
  if (months) return {u"NumberOfOwnSpelledMonths", u"OwnSpelledMonth", u"/Months", u"Month"};
  return {u"NumberOfOwnSpelledDays", u"OwnSpelledDay", u"/Days", u"Day"};
}

bool WriteNames(const std::u16string& file, const OwnKeys& keys, const std::u16string& alias,
                const std::vector<std::u16string>& names) {
  bool ok = true;
  for (std::size_t i = 0; i < names.size(); ++i)
    ok = Set(file, alias + keys.suffix, keys.nameKey + Number(int(i) + 1), names[i]) && ok;
  return ok;
}

}  // namespace

DateChangeSettings ReadDateChange(const std::u16string& file) {
  DateChangeSettings s;
  s.mode = std::clamp(Int(file, u"DateChange", u"ChangeMode", 0), 0, 2);
  const int time = Int(file, u"DateChange", u"ChangeAtTime", 0);
  s.minutes = time - 40 * (time / 100);
  s.delayed = Int(file, u"DateChange", u"DelayedChange", 0) != 0;
  s.day = Int(file, u"DateChange", u"ChangeDate", 1);
  if (s.day < 1 || s.day > 31) s.day = 1;
  s.weekday = Int(file, u"DateChange", u"ChangeWeekday", 1);
  if (s.weekday < 1 || s.weekday > 7) s.weekday = 1;
  s.mondayFirst = Int(file, u"FirstDay", u"MondayIsFirst", 1) != 0;
  s.julianMode = Int(file, u"Julian", u"JulianMode", 0);
  s.julianAddMode = Int(file, u"Julian", u"JulianAddMode", 0);
  return s;
}

bool WriteDateChange(const std::u16string& file, const DateChangeSettings& s) {
  bool ok = Set(file, u"DateChange", u"ChangeAtTime", s.minutes / 60 * 100 + s.minutes % 60);
  ok = Set(file, u"DateChange", u"DelayedChange", s.delayed ? 1 : 0) && ok;
  ok = Set(file, u"DateChange", u"ChangeMode", s.mode) && ok;
  ok = Set(file, u"DateChange", u"ChangeDate", s.day) && ok;
  ok = Set(file, u"DateChange", u"ChangeWeekday", s.weekday) && ok;
  ok = Set(file, u"FirstDay", u"MondayIsFirst", s.mondayFirst ? 1 : 0) && ok;
  return WriteJulian(file, s.julianMode, s.julianAddMode) && ok;
}

bool WriteJulian(const std::u16string& file, int mode, int addMode) {
  const bool ok = Set(file, u"Julian", u"JulianMode", mode);
  return Set(file, u"Julian", u"JulianAddMode", addMode) && ok;
}

std::optional<int> ParseClockTime(const std::u16string& text) {
  if (text.size() != 5 || text[2] != u':') return std::nullopt;
  for (int i : {0, 1, 3, 4})
    if (text[std::size_t(i)] < u'0' || text[std::size_t(i)] > u'9') return std::nullopt;
  const int hours = (text[0] - u'0') * 10 + (text[1] - u'0');
  const int minutes = (text[3] - u'0') * 10 + (text[4] - u'0');
  if (hours > 23 || minutes > 59) return std::nullopt;
  return hours * 60 + minutes;
}

std::u16string ClockText(int minutes) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes / 60 % 100, minutes % 60);
  return std::u16string(buffer, buffer + 5);
}

std::array<char16_t, 7> ReadDayCodes(const std::u16string& file) {
  std::array<char16_t, 7> codes{};
  for (int d = 1; d <= 7; ++d) {
    const std::u16string def(1, char16_t(u'A' + d - 1));
    const std::u16string value = plat::ini::GetW(file, u"Daycodes", u"Day" + Number(d), def);
    codes[std::size_t(d - 1)] = value.empty() ? def[0] : value[0];
  }
  return codes;
}

bool WriteDayCodes(const std::u16string& file, const std::array<char16_t, 7>& codes) {
  bool ok = true;
  for (int d = 1; d <= 7; ++d) ok = Set(file, u"Daycodes", u"Day" + Number(d), std::u16string(1, codes[std::size_t(d - 1)])) && ok;
  return ok;
}

int WeekdayOfRow(int row, bool mondayFirst) { return mondayFirst ? row + 1 : (row == 0 ? 7 : row); }

std::vector<OwnSpelling> ReadOwnSpellings(const std::u16string& file, bool months) {
  const OwnKeys keys = KeysOf(months);
  std::vector<OwnSpelling> out;
  const int count = Int(file, kOwn, keys.count, 0);
  for (int n = 1; n <= count; ++n) {
    std::u16string alias = Str(file, kOwn, keys.alias + Number(n));
    if (!alias.empty()) out.push_back({n, std::move(alias)});
  }
  return out;
}

std::u16string OwnSpellingMarker(int number) { return u"ini" + Number(number); }

bool IsValidAlias(const std::u16string& alias) {
  if (alias.empty() || alias.front() == u' ' || alias.back() == u' ') return false;
  return alias.find_first_of(u"[]=;/\r\n") == std::u16string::npos;
}

int CreateOwnSpelling(const std::u16string& file, bool months, const std::u16string& alias,
                      const std::vector<std::u16string>& names) {
  // an alias names a section: one taken already would share (and later delete) it
  if (!IsValidAlias(alias)) return 0;
  for (const OwnSpelling& s : ReadOwnSpellings(file, months))
    if (ovn::CompareNoCase(s.alias, alias) == 0) return 0;
  const OwnKeys keys = KeysOf(months);
  const int number = Int(file, kOwn, keys.count, 0) + 1;
  if (!Set(file, kOwn, keys.count, number) || !Set(file, kOwn, keys.alias + Number(number), alias)) return 0;
  return WriteNames(file, keys, alias, names) ? number : 0;
}

bool SaveOwnSpelling(const std::u16string& file, bool months, int number, const std::u16string& oldAlias,
                     const std::u16string& alias, const std::vector<std::u16string>& names) {
  if (!IsValidAlias(alias)) return false;
  const OwnKeys keys = KeysOf(months);
  if (alias != oldAlias) {
    DeleteSection(file, oldAlias + keys.suffix);
    if (!Set(file, kOwn, keys.alias + Number(number), alias)) return false;
  }
  return WriteNames(file, keys, alias, names);
}

bool DeleteOwnSpelling(const std::u16string& file, bool months, int number, const std::u16string& alias) {
  const OwnKeys keys = KeysOf(months);
  if (Str(file, kOwn, keys.alias + Number(number)) != alias) return false;
  const int count = Int(file, kOwn, keys.count, 0);
  DeleteSection(file, alias + keys.suffix);
  bool ok = Set(file, kOwn, keys.count, std::max(count - 1, 0));
  for (int k = number + 1; k <= count; ++k)
    ok = Set(file, kOwn, keys.alias + Number(k - 1), Str(file, kOwn, keys.alias + Number(k))) && ok;
  return DeleteKey(file, kOwn, keys.alias + Number(std::max(count, number))) && ok;
}

std::optional<ShiftProblem> CheckShiftStarts(const std::vector<ShiftRow>& rows) {
  int previous = -1;
  std::vector<int> seen;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto start = ParseClockTime(rows[i].start);
    if (!start) return ShiftProblem{int(i), ShiftProblem::BadTime};
    if (std::find(seen.begin(), seen.end(), *start) != seen.end()) return ShiftProblem{int(i), ShiftProblem::Duplicate};
    if (*start < previous) return ShiftProblem{int(i), ShiftProblem::OutOfOrder};
    seen.push_back(*start);
    previous = *start;
  }
  return std::nullopt;
}

bool WriteShifts(const std::u16string& file, const std::vector<ShiftRow>& rows) {
  if (rows.empty()) return DeleteSection(file, u"Shifts");
  bool ok = Set(file, u"Shifts", u"NumberOfShiftCodes", int(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::u16string start = rows[i].start;
    start.erase(std::remove(start.begin(), start.end(), u':'), start.end());
    ok = Set(file, u"Shifts", u"ShiftName" + Number(int(i) + 1), rows[i].code.substr(0, kShiftCodeChars)) && ok;
    ok = Set(file, u"Shifts", u"ShiftStart" + Number(int(i) + 1), start) && ok;
  }
  return ok;
}

std::vector<ShiftRow> ReadShifts(const std::u16string& file) {
  std::vector<ShiftRow> rows;
  const int count = std::clamp(Int(file, u"Shifts", u"NumberOfShiftCodes", 0), 0, kMaxShiftRows);
  for (int n = 1; n <= count; ++n) {
    std::u16string start = Str(file, u"Shifts", u"ShiftStart" + Number(n));
    while (start.size() < 4) start.insert(start.begin(), u'0');
    rows.push_back({Str(file, u"Shifts", u"ShiftName" + Number(n)), start.substr(0, 2) + u":" + start.substr(2, 2)});
  }
  return rows;
}

}  // namespace designer::dates
