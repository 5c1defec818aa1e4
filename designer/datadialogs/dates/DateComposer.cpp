#include "designer/datadialogs/dates/DateComposer.h"

#include <cstdio>

#include "engine/core/language/EngineTextIds.h"
#include "engine/label/dates/Dates.h"

namespace designer::dates {
namespace {

constexpr AutoCode kAutoCodes[] = {
    {engtext::IDS_DATES_LIST_YEAR, engtext::IDS_DATES_INFO_YEAR, 0, u"YY", nullptr},
    {engtext::IDS_DATES_LIST_MONTH, engtext::IDS_DATES_INFO_MONTH, 1, u"MM", nullptr},
    {engtext::IDS_DATES_LIST_MONTH1, engtext::IDS_DATES_INFO_MONTH1, 20, u"M", nullptr},
    {engtext::IDS_DATES_LIST_MONTHNAME, engtext::IDS_DATES_INFO_MONTHNAME, 8, u"Nnn", nullptr},
    {engtext::IDS_DATES_LIST_WEEK, engtext::IDS_DATES_INFO_WEEK, 12, u"WW", nullptr},
    {engtext::IDS_DATES_LIST_WEEK1, engtext::IDS_DATES_INFO_WEEK1, 19, u"W", nullptr},
    {engtext::IDS_DATES_LIST_JULIAN_DATE, engtext::IDS_DATES_INFO_JULIAN_DATE, 6, u"JJJ", nullptr},
    {engtext::IDS_DATES_LIST_JULIAN2_DATE, engtext::IDS_DATES_INFO_JULIAN2_DATE, 21, u"JJ", nullptr},
    {engtext::IDS_DATES_LIST_JULIAN1_DATE, engtext::IDS_DATES_INFO_JULIAN1_DATE, 22, u"J", nullptr},
    {engtext::IDS_DATES_LIST_DATE, engtext::IDS_DATES_INFO_DATE, 2, u"DD", nullptr},
    {engtext::IDS_DATES_LIST_DATE1, engtext::IDS_DATES_INFO_DATE1, 18, u"D", nullptr},
    {engtext::IDS_DATES_LIST_DAYNAME, engtext::IDS_DATES_INFO_DAYNAME, 10, u"Aaa", nullptr},
    {engtext::IDS_DATES_LIST_DAYNUMBER, engtext::IDS_DATES_INFO_DAYNUMBER, 13, u"U", nullptr},
    {engtext::IDS_DATES_LIST_DAYCODE, engtext::IDS_DATES_INFO_DAYCODE, 23, u"C", nullptr},
    {engtext::IDS_DATES_LIST_SHIFT_CODE, engtext::IDS_DATES_INFO_SHIFT_CODE, 17, u"S", nullptr},
    {engtext::IDS_DATES_LIST_HOUR, engtext::IDS_DATES_INFO_HOUR, 3, u"hh", nullptr},
    {engtext::IDS_DATES_LIST_MINUTE, engtext::IDS_DATES_INFO_MINUTE, 4, u"mm", nullptr},
    {engtext::IDS_DATES_LIST_SECOND, engtext::IDS_DATES_INFO_SECOND, 5, u"ss", nullptr},
    {engtext::IDS_DATES_LIST_SPACE, engtext::IDS_DATES_INFO_SPACE, kFixedText, u" ", nullptr},
    {0, engtext::IDS_DATES_INFO_COLON, kFixedText, u":", u"':'"},
    {0, engtext::IDS_DATES_INFO_SLASH, kFixedText, u"/", u"'/'"},
    {0, engtext::IDS_DATES_INFO_POINT, kFixedText, u".", u"'.'"},
    {0, engtext::IDS_DATES_INFO_COMMA, kFixedText, u",", u"','"},
    // a minus between double quotes, so that it is not read as an offset
    {0, 0, kFixedText, u"\"-\"", u"'-'"},
};
constexpr int kFirstSeparator = 18;

constexpr int kYears = engtext::IDS_DATES_ADD_YEARS, kMonths = engtext::IDS_DATES_ADD_MONTHS,
              kHours = engtext::IDS_DATES_ADD_HOURS, kWeeks = engtext::IDS_DATES_ADD_WEEKS,
              kDays = engtext::IDS_DATES_ADD_DAYS;

constexpr CodeRow kCodes[] = {
    {u"YYYY", 7, 0, Property::YearFormat, kYears},  {u"YY", 0, 0, Property::YearFormat, kYears},
    {u"Y", 14, 0, Property::YearFormat, kYears},    {u"MM", 1, 1, Property::None, kMonths},
    {u"M", 20, 2, Property::None, kMonths},         {u"Nnn", 8, 3, Property::NameFormat, kMonths},
    {u"Nn", 9, 3, Property::NameFormat, kMonths},   {u"Nn!", 15, 3, Property::NameFormat, kMonths},
    {u"WW", 12, 4, Property::None, kWeeks},         {u"W", 19, 5, Property::None, kWeeks},
    {u"JJJ", 6, 6, Property::Julian, kDays},        {u"jjj", 27, 6, Property::Julian, kDays},
    {u"ZZZ", 28, 6, Property::Julian, kDays},       {u"zzz", 29, 6, Property::Julian, kDays},
    {u"JJ", 21, 7, Property::Julian, kDays},        {u"jj", 30, 7, Property::Julian, kDays},
    {u"ZZ", 31, 7, Property::Julian, kDays},        {u"zz", 32, 7, Property::Julian, kDays},
    {u"J", 22, 8, Property::Julian, kDays},         {u"j", 33, 8, Property::Julian, kDays},
    {u"Z", 34, 8, Property::Julian, kDays},         {u"z", 35, 8, Property::Julian, kDays},
    {u"DD", 2, 9, Property::None, kDays},           {u"D", 18, 10, Property::None, kDays},
    {u"C", 23, 13, Property::DayCode, kDays},       {u"Aaa", 10, 11, Property::NameFormat, kDays},
    {u"Aa", 11, 11, Property::NameFormat, kDays},   {u"Aa!", 16, 11, Property::NameFormat, kDays},
    {u"U", 13, 12, Property::None, kDays},          {u"hh", 3, 15, Property::None, kHours},
    {u"mm", 4, 16, Property::None, 0},              {u"ss", 5, 17, Property::None, 0},
    {u"S", 17, 14, Property::None, 0},              {u"RD", 24, -1, Property::None, 0},
    {u"RW", 25, -1, Property::None, 0},             {u"RM", 26, -1, Property::None, 0},
};

constexpr int kRolloverFirst = 24, kRolloverLast = 26;
constexpr int kMaxOffset = 999;
constexpr std::size_t kCodeChars = 99;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsLower(char16_t c) { return c >= u'a' && c <= u'z'; }
bool IsUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
char16_t Lower(char16_t c) { return IsUpper(c) ? char16_t(c + 32) : c; }
char16_t Upper(char16_t c) { return IsLower(c) ? char16_t(c - 32) : c; }

std::u16string LanguageOf(const std::u16string& text) {
  const auto open = text.find(u'(');
  if (open == std::u16string::npos) return {};
  const auto close = text.find(u')', open);
  return text.substr(open + 1, std::min(close, text.size()) - open - 1).substr(0, kLanguageChars);
}

// Pending fixed text of a parse: a separator entry's text is kept as it stands, anything
// else is put between double quotes.
void Flush(std::u16string& pending, std::vector<Item>& items) {
  if (pending.empty()) return;
  const auto codes = AutoCodes();
  for (int e = kFirstSeparator; e < static_cast<int>(codes.size()); ++e)
    if (pending == codes[e].text) {
      items.push_back(Item{kFixedText, pending, {}, e});
      pending.clear();
      return;
    }
  items.push_back(Item{kFixedText, u"\"" + pending + u"\"", {}, -1});
  pending.clear();
}

template <class... Args>
std::u16string Printf(const char* format, Args... args) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

}  // namespace

std::span<const AutoCode> AutoCodes() { return kAutoCodes; }

const CodeRow* CodeOfType(int type) {
  for (const CodeRow& row : kCodes)
    if (row.type == type) return &row;
  return nullptr;
}

DateText Parse(const std::u16string& data, CDates& dates) {
  DateText out;
  const std::size_t open = data.find(u"<<");
  out.prefix = data.substr(0, open);
  if (open == std::u16string::npos || open + 2 >= data.size() || data[open + 2] != u'd') return out;
  std::u16string pending;
  bool quoted = false;
  std::size_t i = open + 3;
  while (i < data.size()) {
    if (!quoted && data.compare(i, 2, u">>") == 0) break;
    const char16_t c = data[i];
    if (c == u'"') {
      quoted = !quoted;
      ++i;
      continue;
    }
    int length = 0;
    const int type = quoted ? -1 : dates.nextDateTimeType(data.c_str() + i, &length);
    if (type < 0 || length <= 0) {
      if (pending.size() < kItemChars) pending += c;
      ++i;
      continue;
    }
    Flush(pending, out.items);
    std::u16string code = data.substr(i, std::min<std::size_t>(std::size_t(length), kCodeChars));
    i += std::size_t(length);
    if (type >= kRolloverFirst && type <= kRolloverLast) {
      out.rollover = true;
      out.rolloverCode = code;
      continue;
    }
    const CodeRow* row = CodeOfType(type);
    // an offset the code carries becomes its own item, right after it
    std::u16string offset;
    std::size_t k = code.size();
    while (k > 0 && IsDigit(code[k - 1])) --k;
    if (row && row->unit && k > 1 && k < code.size() && (code[k - 1] == u'+' || code[k - 1] == u'-')) {
      offset = code.substr(k - 1);
      code.resize(k - 1);
    }
    Item item{type, code.substr(0, kItemChars), LanguageOf(code), row ? row->entry : -1};
    out.items.push_back(std::move(item));
    if (!offset.empty()) out.items.push_back(Item{kFixedText, offset, {}, -1});
  }
  Flush(pending, out.items);
  return out;
}

std::u16string RolloverCodeOf(const CDates& dates) {
  const int delayed = dates.RolloverBackward() ? 1 : 0;
  const int hour = dates.RolloverMinutes() / 60, minute = dates.RolloverMinutes() % 60;
  switch (dates.RolloverMode()) {
    case CDates::kWeekly:
      return Printf("RW%d%d%02d%02d", delayed, dates.RolloverWeekday(), hour, minute);
    case CDates::kMonthly:
      return Printf("RM%d%02d%02d%02d", delayed, dates.RolloverDay(), hour, minute);
    default:
      return Printf("RD%d%02d%02d", delayed, hour, minute);
  }
}

std::u16string Compose(const DateText& text, const CDates& dates) {
  std::u16string out = text.prefix + u"<<d";
  if (text.rollover) out += text.rolloverCode.empty() ? RolloverCodeOf(dates) : text.rolloverCode;
  for (const Item& item : text.items) out += item.text;
  return out + u">>";
}

bool IsOffset(const Item& item) {
  return item.type == kFixedText && item.entry < 0 && !item.text.empty() && (item.text[0] == u'+' || item.text[0] == u'-');
}

bool AllowsOffset(const Item& item) {
  const CodeRow* row = item.type >= 0 ? CodeOfType(item.type) : nullptr;
  return row && row->unit != 0;
}

char16_t JulianLetter(int mode, int addMode) {
  if (mode == 0) return addMode == 0 ? u'J' : u'Z';
  return addMode == 0 ? u'j' : u'z';
}

Item ItemOfEntry(int entry, std::optional<char16_t> julianLetter) {
  const auto codes = AutoCodes();
  if (entry < 0 || entry >= static_cast<int>(codes.size())) return {};
  const AutoCode& code = codes[entry];
  Item item{code.type, code.text, {}, entry};
  const CodeRow* row = code.type >= 0 ? CodeOfType(code.type) : nullptr;
  if (julianLetter && row && row->property == Property::Julian)
    item.text = std::u16string(item.text.size(), *julianLetter);
  if (item.text != code.text)
    for (const CodeRow& r : kCodes)
      if (item.text == r.code) item.type = r.type;
  return item;
}

Item TextItem(const std::u16string& typed) {
  return Item{kFixedText, u"\"" + typed.substr(0, 15) + u"\"", {}, -1};
}

int Insert(DateText& text, Item item, int before) {
  if (before < 0 || before > static_cast<int>(text.items.size())) before = static_cast<int>(text.items.size());
  text.items.insert(text.items.begin() + before, std::move(item));
  return before;
}

void Delete(DateText& text, int index) {
  if (index < 0 || index >= static_cast<int>(text.items.size())) return;
  text.items.erase(text.items.begin() + index);
  // an offset never stays without its code
  if (index < static_cast<int>(text.items.size()) && IsOffset(text.items[index]))
    text.items.erase(text.items.begin() + index);
}

OffsetResult SetOffset(DateText& text, int index, const std::u16string& typed, int sign) {
  if (index < 0 || index >= static_cast<int>(text.items.size()) || !AllowsOffset(text.items[index]))
    return OffsetResult::Refused;
  if (typed.empty() || typed.size() > 3) return OffsetResult::Refused;
  int value = 0;
  for (char16_t c : typed) {
    if (!IsDigit(c)) return OffsetResult::Refused;
    value = value * 10 + (c - u'0');
  }
  if (value > kMaxOffset) return OffsetResult::Refused;
  const auto next = static_cast<std::size_t>(index) + 1;
  if (next < text.items.size() && IsOffset(text.items[next])) text.items.erase(text.items.begin() + long(next));
  if (value != 0) Insert(text, Item{kFixedText, (sign < 0 ? u"-" : u"+") + typed, {}, -1}, int(next));
  return OffsetResult::Changed;
}

std::u16string OffsetShown(const DateText& text, int index) {
  const auto next = static_cast<std::size_t>(index) + 1;
  if (index >= 0 && next < text.items.size() && IsOffset(text.items[next])) return text.items[next].text.substr(1);
  return u"0";
}

std::u16string RewriteCode(const std::u16string& oldText, const std::u16string& newCode) {
  const std::size_t open = oldText.find(u'(');
  const std::u16string letters = oldText.substr(0, open);
  const std::u16string language = open == std::u16string::npos ? std::u16string() : oldText.substr(open);
  std::u16string out;
  for (std::size_t i = 0; i < newCode.size(); ++i) {
    const char16_t ref = letters.empty() ? newCode[i] : letters[std::min(i, letters.size() - 1)];
    out += IsLower(ref) ? Lower(newCode[i]) : IsUpper(ref) ? Upper(newCode[i]) : newCode[i];
  }
  return out + language;
}

}  // namespace designer::dates
