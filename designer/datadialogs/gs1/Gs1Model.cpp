#include "designer/datadialogs/gs1/Gs1Model.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/time/TimeDate.h"
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Clock.h"

namespace designer::gs1 {
namespace {

constexpr char16_t kMaskFixed = 0xCF;  // a further identifier digit the user types

std::u16string Widen(std::string_view bytes) {
  std::u16string out;
  for (char c : bytes) out += static_cast<char16_t>(static_cast<unsigned char>(c));
  return out;
}

std::u16string Ascii(const char* text) { return Widen(text ? text : ""); }

int Number(const tagAIDEFINITION& row) { return std::atoi(row.ai); }

bool IsDate(const tagAIDEFINITION& row) { return CEan128::IsDateField(Ascii(row.ai).c_str()) != 0; }
bool IsCharset82(const tagAIDEFINITION& row) { return CEan128::Has_ISO_IEC_646_Charset(Ascii(row.ai).c_str()) != 0; }

bool Excludes(int a, int b) {
  auto pair = [&](int x, int y) { return (a == x && b == y) || (a == y && b == x); };
  return pair(0, 1) || pair(1, 37) || pair(2, 30);
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A signed decimal number after leading blanks; `fallback` when there are no digits.
long ParseSigned(std::u16string_view text, long fallback) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  const bool negative = i < text.size() && text[i] == u'-';
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
  if (i >= text.size() || text[i] < u'0' || text[i] > u'9') return fallback;
  long value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
    if (value < 1'000'000'000) value = value * 10 + (text[i] - u'0');
  return negative ? -value : value;
}

std::string TodayYYMMDD() {
  const plat::LocalTime now = plat::LocalNow();
  char text[16];
  std::snprintf(text, sizeof text, "%02d%02d%02d", now.year % 100, now.month % 100, now.day % 100);
  return text;
}

std::string Narrow(const std::u16string& wide) {
  std::string out;
  for (char16_t c : wide) out += static_cast<char>(c & 0xFF);
  return out;
}

}  // namespace

std::span<const tagAIDEFINITION> AiTable() {
  const tagAIDEFINITION* table = OVBar_GetEan128AItab();
  std::size_t n = 0;
  while (table[n].prefixLength != 0) ++n;
  return {table, n};
}

std::u16string AiDigits(int row) {
  const auto table = AiTable();
  return row >= 0 && static_cast<std::size_t>(row) < table.size() ? Ascii(table[row].ai) : std::u16string();
}

int RowOfAi(std::u16string_view digits) {
  const auto table = AiTable();
  for (std::size_t i = 0; i < table.size(); ++i)
    if (Ascii(table[i].ai) == digits) return static_cast<int>(i);
  return -1;
}

std::u16string AiListRow(int row, const std::u16string& description) {
  std::u16string text = u"(" + AiDigits(row) + u")";
  if (text.size() < 7) text.append(7 - text.size(), u' ');
  return text + u":" + (description.empty() ? std::u16string(u"Application Identifier (AI)") : description);
}

std::u16string LengthInfo(int row, const std::u16string& datePattern) {
  const tagAIDEFINITION& r = AiTable()[static_cast<std::size_t>(row)];
  const char letter = r.numeric ? 'n' : 'a';
  char text[64];
  int n = std::snprintf(text, sizeof text, "%d  (n%d+", r.prefixLength + r.maxLength, r.prefixLength);
  if (r.variableLength)
    n += std::snprintf(text + n, sizeof text - n, "%c1..%c%d)", letter, letter, r.maxLength);
  else
    n += std::snprintf(text + n, sizeof text - n, "%c%d)", letter, r.maxLength);
  std::u16string out = Ascii(text);
  if (IsDate(r)) out += u" - " + (datePattern.empty() ? std::u16string(u"YYMMDD") : datePattern.substr(0, 9));
  return out;
}

EditorMask MaskForRow(int row, const FormatChars& chars) {
  const tagAIDEFINITION& r = AiTable()[static_cast<std::size_t>(row)];
  EditorMask m;
  m.limit = r.prefixLength + r.maxLength;
  m.mask = Ascii(r.ai);
  const int digits = static_cast<int>(std::strlen(r.ai));
  m.mask.append(static_cast<std::size_t>(std::max(0, r.prefixLength - digits)), kMaskFixed);
  const auto n = static_cast<std::size_t>(r.maxLength);
  const bool charset82 = !r.numeric && IsCharset82(r);
  if (r.numeric && IsDate(r)) {
    m.mask.append(std::min<std::size_t>(n, 6), chars[5]);
    if (n > 6) m.mask.append(n - 6, u'\'');
    m.digitsOnly = r.variableLength != 0;
  } else if (r.numeric && r.variableLength) {
    m.mask.append(n, chars[1]);
    m.digitsOnly = true;
  } else if (r.numeric) {
    m.mask.append(n, chars[4]);
  } else if (charset82) {
    m.mask.append(n, u'\'');
  } else {
    m.mask.append(n, chars[1]);
  }
  m.upperCase = !charset82;
  return m;
}

std::optional<std::string> ToCp1252(std::u16string_view text, char16_t* refused) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    const std::u16string one(1, c);
    const std::string byte = plat::FromUtf16(one, 1252);
    if (byte.size() != 1 || plat::ToUtf16(byte, 1252) != one) {
      if (refused) *refused = c;
      return std::nullopt;
    }
    out += byte;
  }
  return out;
}

std::u16string FromCp1252(std::string_view bytes) { return plat::ToUtf16(bytes, 1252); }

// --- Composer ---

Composer::Composer(CEan128& ean, FormatChars chars) : ean_(ean), chars_(chars) { ean_.ReadAiSetupFromFile(); }

Outcome Composer::Open(const std::u16string& data, const std::u16string& format) {
  Outcome out;
  char16_t refused = 0;
  const auto d = ToCp1252(std::u16string_view(data).substr(0, kPageChars), &refused);
  const auto f = d ? ToCp1252(std::u16string_view(format).substr(0, kPageChars), &refused) : std::nullopt;
  entries_.clear();
  current_ = selected_ = -1;
  editor_ = {};
  if (!d || !f) {
    out.refusal = Refusal::kNotCp1252;
    out.character = refused;
    return out;
  }
  ean_.InitAiEan128();
  ean_.BuildAiEanTable(Widen(*d), Widen(*f));
  entries_ = ean_.Table();
  ean_.ExitAiEan128();
  if (entries_.size() == 1) ClickSelectedRow(0);
  return out;
}

int Composer::EntryOf(int row) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].aiIndex == row) return static_cast<int>(i);
  return -1;
}

tagAITABLE* Composer::EntryForRow(int row) {
  const int i = EntryOf(row);
  return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)];
}

bool Composer::ShowsUseClock() const { return current_ >= 0 && IsDate(AiTable()[static_cast<std::size_t>(current_)]); }

bool Composer::ShowsAdvanced() const {
  if (current_ < 0) return false;
  const int n = Number(AiTable()[static_cast<std::size_t>(current_)]);
  return n == 0 || n == 1 || n == 2;
}

Outcome Composer::ClickAiRow(int row, bool onNumber) {
  Outcome stored = StoreCurrentAi();
  if (!stored.ok()) return stored;
  const auto table = AiTable();
  if (row < 0 || static_cast<std::size_t>(row) >= table.size()) return {};
  if (!onNumber) {
    if (IsChosen(row)) {
      current_ = row;
      ShowAi(row);
    }
    return {};
  }
  const int at = EntryOf(row);
  if (at < 0) {
    for (const tagAITABLE& e : entries_)
      if (Excludes(Number(table[static_cast<std::size_t>(row)]), Number(*e.record)))
        return Outcome{Refusal::kConflict, row, e.aiIndex};
    return AddAi(row);
  }
  entries_.erase(entries_.begin() + at);
  if (selected_ == at) selected_ = -1;
  else if (selected_ > at) --selected_;
  if (current_ == row) {
    current_ = -1;
    editor_ = {};
  }
  return {};
}

std::string Composer::SsccData(char first) const {
  std::string digits(1, first);
  digits += Narrow(ean_.Iln().substr(0, CEan128::kMaxIlnChars));
  digits += Narrow(ean_.Serial().substr(0, CEan128::kMaxSerialChars));
  // The check digit's place, so that the serial keeps its last digit when OK computes it.
  digits += '0';
  const int check = OVBar_GetBarcodeChkDigit(OVBAR_EAN13, 0, digits.c_str()) & 0xFF;
  if (check) digits.back() = static_cast<char>(check);
  return digits;
}

std::string Composer::CompanyData(char first) const {
  return std::string(1, first) + Narrow(ean_.Iln().substr(0, CEan128::kMaxIlnChars));
}

Outcome Composer::AddAi(int row) {
  if (static_cast<int>(entries_.size()) >= kMaxEntries) return Outcome{Refusal::kTableFull, row};
  const tagAIDEFINITION& r = AiTable()[static_cast<std::size_t>(row)];
  tagAITABLE entry;
  entry.aiIndex = row;
  entry.record = &r;
  const int n = Number(r);
  if (n == 0 && std::strlen(r.ai) == 2) entry.data = SsccData('0');
  else if ((n == 1 || n == 2) && std::strlen(r.ai) == 2) entry.data = CompanyData('0');
  else if (IsDate(r)) entry.data = TodayYYMMDD();
  entries_.push_back(entry);
  current_ = row;
  selected_ = static_cast<int>(entries_.size()) - 1;
  editor_ = {};
  ShowAi(row);
  return {};
}

void Composer::ShowAi(int row) {
  const tagAITABLE* e = EntryForRow(row);
  if (!e) return;
  current_ = row;
  selected_ = EntryOf(row);  // "Use Clock" and moves act on the selected row: the current one
  editor_.text = AiDigits(row) + FromCp1252(e->data);
  editor_.variable = e->variable != 0;
  editor_.useClock = e->isDate != 0;
  const std::string offset = std::to_string(e->dayOffset);
  editor_.offset = IsDate(*e->record) ? std::u16string(offset.begin(), offset.end()) : std::u16string();
}

Outcome Composer::StoreCurrentAi() {
  if (current_ < 0) return {};
  tagAITABLE* e = EntryForRow(current_);
  if (!e) return Outcome{Refusal::kNoEntry, current_};
  // no more than the AI's identifier part and data: the editor's limit
  const std::u16string text = editor_.text.substr(0, static_cast<std::size_t>(MaskForRow(current_, chars_).limit));
  char16_t refused = 0;
  const auto bytes = ToCp1252(text, &refused);
  if (!bytes) return Outcome{Refusal::kNotCp1252, current_, -1, refused};
  const std::size_t digits = std::strlen(e->record->ai);
  const std::string data = bytes->size() > digits ? bytes->substr(digits) : std::string();
  if (IsDate(*e->record)) {
    const std::u16string date = FromCp1252(data.substr(0, 6));
    if (!CTimeDate::OKdate6Field(date)) return Outcome{Refusal::kInvalidDate, current_};
    e->isDate = editor_.useClock ? 1 : 0;
    e->dayOffset = static_cast<std::int32_t>(ParseSigned(editor_.offset, 0));
  }
  e->variable = editor_.variable ? 1 : 0;
  e->data = data;
  return {};
}

Outcome Composer::ClickSelectedRow(int listRow) {
  Outcome stored = StoreCurrentAi();
  if (!stored.ok()) return stored;
  if (listRow < 0 || static_cast<std::size_t>(listRow) >= entries_.size()) return {};
  selected_ = listRow;
  ShowAi(entries_[static_cast<std::size_t>(listRow)].aiIndex);
  return {};
}

Outcome Composer::MoveSelectedRow(int target) {
  if (selected_ < 0) return {};
  Outcome stored = StoreCurrentAi();
  if (!stored.ok()) return stored;
  if (target == selected_) return {};
  tagAITABLE moved = entries_[static_cast<std::size_t>(selected_)];
  entries_.erase(entries_.begin() + selected_);
  if (target > selected_) --target;
  if (target < 0) target = 0;
  if (static_cast<std::size_t>(target) > entries_.size()) target = static_cast<int>(entries_.size());
  entries_.insert(entries_.begin() + target, moved);
  selected_ = target;
  return {};
}

void Composer::SetUseClock(bool on) {
  if (selected_ < 0) return;
  tagAITABLE& e = entries_[static_cast<std::size_t>(selected_)];
  e.isDate = on ? 1 : 0;
  ShowAi(e.aiIndex);
}

void Composer::ClearAll() {
  entries_.clear();
  current_ = selected_ = -1;
  editor_ = {};
}

void Composer::ApplySerialSettings() {
  for (tagAITABLE& e : entries_) {
    if (std::strlen(e.record->ai) != 2) continue;
    const int n = Number(*e.record);
    const char first = e.data.empty() ? '0' : e.data[0];
    if (n == 0) e.data = SsccData(first);
    else if (n == 1 || n == 2) e.data = CompanyData(first);
  }
  if (const tagAITABLE* e = EntryForRow(current_)) editor_.text = AiDigits(current_) + FromCp1252(e->data);
}

Outcome Composer::Compose(std::u16string& data, std::u16string& format) {
  Outcome stored = StoreCurrentAi();
  if (!stored.ok()) return stored;
  const char digit = static_cast<char>(chars_[4] & 0xFF), alnum = static_cast<char>(chars_[1] & 0xFF),
             date = static_cast<char>(chars_[5] & 0xFF);
  std::string d(1, kFnc1Byte), f(1, kFnc1Byte);
  std::size_t parentheses = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    tagAITABLE& e = entries_[i];
    const tagAIDEFINITION& r = *e.record;
    if (TrimRight(e.data).empty()) return Outcome{Refusal::kEmptyData, e.aiIndex};
    const std::string ai = r.ai;
    d += "(" + ai;
    f += "(" + ai;
    const int n = Number(r);
    if (ai.size() == 2 && (n == 0 || n == 1 || n == 2)) {
      const int check = OVBar_GetBarcodeChkDigit(OVBAR_EAN13, 0, e.data.c_str()) & 0xFF;
      if (check) e.data.back() = static_cast<char>(check);
    }
    const std::size_t k =
        static_cast<std::size_t>(std::max(0, (r.aiDigits ? r.aiDigits : r.prefixLength) - static_cast<int>(ai.size())));
    const std::string head = e.data.substr(0, std::min(k, e.data.size()));
    d += head;
    f += e.variable ? std::string(head.size(), digit) : head;
    d += ")";
    f += ")";
    parentheses += 2;
    e.data = TrimRight(e.data);
    const std::string rest = e.data.size() > k ? e.data.substr(k) : std::string();
    if (IsDate(r) && e.isDate) {
      const std::string placeholder = e.dayOffset == 0 ? std::string("<<dYYMMDD>>")
                                      : e.dayOffset > 0 ? "<<dYYMMDD+" + std::to_string(e.dayOffset) + ">>"
                                                        : "<<dYYMMDD" + std::to_string(e.dayOffset) + ">>";
      d += placeholder;
      f += placeholder;
    } else {
      d += rest;
      if (!e.variable) {
        f += rest;
      } else {
        const std::size_t fixed = r.aiDigits ? static_cast<std::size_t>(r.prefixLength - r.aiDigits) : 0;
        const char each = IsDate(r) ? date : r.numeric ? digit : IsCharset82(r) ? '\'' : alnum;
        for (std::size_t c = 0; c < rest.size(); ++c) f += c < fixed ? digit : each;
      }
    }
    if (i + 1 < entries_.size() && !r.predefinedLength) {
      d += kFnc1Byte;
      f += kFnc1Byte;
    }
    if (d.size() - parentheses > kMaxComposedChars) return Outcome{Refusal::kTooLong, e.aiIndex};
  }
  data = FromCp1252(d);
  format = FromCp1252(f);
  return {};
}

std::vector<std::u16string> Composer::SelectedRows() const {
  std::vector<std::u16string> rows;
  for (const tagAITABLE& e : entries_) rows.push_back(FromCp1252(Narrow(CEan128::BuildSelEntryFromTable(e))));
  return rows;
}

// --- SSCC set-up ---

int SerialLimit(const std::u16string& iln) { return CEan128::GetAiSerialNumberLength(iln); }

std::u16string CutSerial(const std::u16string& iln, const std::u16string& serial) {
  return serial.substr(0, static_cast<std::size_t>(SerialLimit(iln)));
}

SsccSettings NormaliseSscc(const SsccInput& input) {
  SsccSettings s;
  s.iln = input.iln.substr(0, CEan128::kMaxIlnChars);
  const std::size_t n = s.iln.size();
  if (n != 6 && n != 7 && n != 9) s.iln = CEan128::AiInsertLeadingZeros(s.iln, n == 8 ? 9 : 7);
  const int limit = SerialLimit(s.iln);
  s.serial = CEan128::AiInsertLeadingZeros(input.serial.substr(0, CEan128::kMaxSerialChars), limit);
  s.serial = s.serial.substr(0, static_cast<std::size_t>(limit));
  s.step = static_cast<int>(ParseSigned(input.step, 1));
  const long group = ParseSigned(input.group, 1);
  s.group = group < 0 ? 0u : static_cast<std::uint32_t>(group);
  return s;
}

bool StoreSscc(CEan128& ean, const SsccSettings& s) {
  ean.SetAiSetup(s.iln, s.serial, s.step, s.group);
  return ean.WriteAiSetupToFile() != 0;
}

}  // namespace designer::gs1
