// The table of the AIs in a field's data, for the designer's GS1-128 composer.
#include <algorithm>
#include <cstring>

#include "engine/label/barcode/Ean128.h"
#include "engine/core/setup/SetupBlock.h"
#include "engine/label/dates/Dates.h"
#include "engine/label/model/Label.h"
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"

namespace {

constexpr char16_t kFnc1 = 0xAA;
constexpr std::int64_t kMinutesPerDay = 24 * 60;

// One char comes out for each UTF-16 unit, so an offset into the narrow string is the same offset
// into the wide one. BuildAiEanTable depends on this when it turns parser pointers back into
// positions in the data.
std::string Ean128TableNarrow(std::u16string_view wide) {
  std::string out;
  for (char16_t c : wide) out += c < 0x100 ? static_cast<char>(c) : '?';
  return out;
}

void RemoveParentheses(std::u16string& text) {
  std::erase_if(text, [](char16_t c) { return c == u'(' || c == u')'; });
}

// Mask characters that stand for data entered at print time: the set-up's format characters
// as the composer writes them (the defaults without a set-up).
bool MarksVariable(const CLabel* label, char16_t c) {
  const tagINIFILE_SETUPDATA* s = label ? label->GetSetupBlock() : nullptr;
  if (!s) return c == u'^' || c == 0x00A4 || c == u'\\' || c == u'\'';
  return c == u'\'' || c == s->FORMCHAR_DECDIGIT || c == s->FORMCHAR_ALPHANUM || c == s->FORMCHAR_CURRENCY;
}

}  // namespace

int CEan128::InitAiEan128() {
  table_.clear();
  // BuildAiEanTable stops at the same count, so filling the table after this needs no
  // reallocation.
  table_.reserve(kTableEntries);
  tableReady_ = true;
  return 1;
}

void CEan128::ExitAiEan128() {
  table_.clear();
  table_.shrink_to_fit();
  tableReady_ = false;
}

// Takes one AI from the front of the rest on each pass and answers the number of entries. Both
// texts are passed by value because the parentheses are removed from them here. Text that the
// parser refuses ends the loop, and the entries found before it stay.
int CEan128::BuildAiEanTable(std::u16string data, std::u16string mask) {
  if (!tableReady_) InitAiEan128();
  table_.clear();
  RemoveParentheses(data);
  RemoveParentheses(mask);
  std::size_t p = !data.empty() && data[0] == kFnc1 ? 1 : 0;
  std::string narrow = Ean128TableNarrow(data);
  while (p < data.size() && table_.size() < kTableEntries) {
    tagAITABLE entry;
    const tagAIDEFINITION* record = nullptr;
    int index = -1;
    const char* aiStart = nullptr;
    char value[OVBAR_AI_VALUE_BUFFER] = {};
    const char* next = OVBar_GetNextAIfieldFromString(narrow.c_str() + p, value, &record, &index, &aiStart);
    if (!next || !record || !aiStart) break;
    std::size_t at = static_cast<std::size_t>(aiStart - narrow.c_str());
    std::size_t dataStart = at + std::strlen(record->ai);
    std::size_t end = static_cast<std::size_t>(next - narrow.c_str());
    if (data.compare(dataStart, 3, u"<<d") == 0) {
      // A date expression stands for the data: its expansion is the AI's data.
      std::size_t close = data.find(u">>", dataStart + 3);
      // The closing ">>" belongs to the expression. With AI 17 in "17<<dYYMMDD>>10AB", dataStart
      // is 2, close is 11 and end is 13, so the next pass starts at "10AB".
      end = close == std::u16string::npos ? data.size() : close + 2;
      std::u16string expanded;
      if (dates_) {
        CDates copy = *dates_;  // the shared object stays as it is
        SYSTEMTIME t{};
        std::u16string expression = data.substr(dataStart, end - dataStart);
        copy.ExpandDateTimeField(expression.c_str(), 3, expanded, &t);
        entry.dateValue = static_cast<std::int32_t>(copy.time2min(&t));
        // The offset is what the expression moves today's date by.
        CDates plain = *dates_;
        SYSTEMTIME today{};
        std::u16string unused;
        plain.ExpandDateTimeField(u"<<dYYMMDD>>", 3, unused, &today);
        // whole days of each: the two readings of the clock may fall in different minutes
        std::int64_t days = std::int64_t(copy.time2min(&t) / kMinutesPerDay) -
                            std::int64_t(plain.time2min(&today) / kMinutesPerDay);
        // With an expression of seven days, readings of 10680 and 601 minutes give 7 - 0 = 7,
        // where dividing their difference of 10079 would give 6.
        entry.dayOffset = static_cast<std::int32_t>(days);
      }
      // The expansion goes through the parser behind its AI, as typed data would. If the parser
      // refuses it, value keeps what the first call left there.
      std::string field = record->ai + Ean128TableNarrow(expanded);
      char dateValue[OVBAR_AI_VALUE_BUFFER] = {};
      if (OVBar_GetNextAIfieldFromString(field.c_str(), dateValue, nullptr, nullptr, nullptr))
        std::memcpy(value, dateValue, sizeof value);
      entry.isDate = 1;
    }
    entry.aiIndex = index;
    entry.record = record;
    // Only the mask character at the first data position decides. A mask that ends before it makes
    // the entry fixed.
    entry.variable = dataStart < mask.size() && MarksVariable(label_, mask[dataStart]) ? 1 : 0;
    entry.data = value;
    table_.push_back(entry);
    // Without progress the same AI would be added again until the table is full.
    if (end <= p) break;
    p = end;
  }
  return static_cast<int>(table_.size());
}

const tagAITABLE* CEan128::GetAItableEntry(int aiIndex) const {
  // The first entry wins when an AI occurs twice. The pointer leads into table_, so the next build
  // or exit ends its use.
  for (const tagAITABLE& e : table_)
    if (e.aiIndex == aiIndex) return &e;
  return nullptr;
}

std::u16string CEan128::BuildSelectedItemEntry(const std::u16string& aiText, const std::u16string& description) {
  std::u16string head = u"(" + aiText + u")";
  // "(10)" gets two spaces and "(8001)" none, which lines up the separators of AIs with two to
  // four digits.
  if (head.size() < 6) head.append(6 - head.size(), u' ');
  return head + u" : " + description;
}

std::u16string CEan128::BuildSelEntryFromTable(const tagAITABLE& entry) {
  std::u16string head = u"(";
  if (entry.record && entry.record->ai)
    for (const char* c = entry.record->ai; *c; ++c) head += static_cast<char16_t>(*c);
  head += u")";
  if (head.size() < 6) head.append(6 - head.size(), u' ');
  head += u" = ";
  // The step through unsigned char keeps characters from 0x80 up from being sign-extended to
  // 0xFFxx.
  for (char c : entry.data) head += static_cast<char16_t>(static_cast<unsigned char>(c));
  return head;
}
