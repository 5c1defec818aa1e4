#include "designer/fieldpages/twod/maxicodablock/CodablockRules.h"

#include <algorithm>

#include "designer/datadialogs/Lengths.h"
#include "designer/fieldpages/twod/TwoDRules.h"
#include "engine/barcodefields/FldCodablock.h"
#include "engine/core/language/EngineTextIds.h"
#include "platform/text/Digits.h"

namespace designer::codablock {
namespace {

constexpr int kMinColumns = 4, kMaxColumns = 62, kMaxCount = 65535;

std::u16string Number(long long v) {
  const std::string digits = std::to_string(v);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

BoxStates HibcBoxes(bool hibc, bool structuredChecked, bool ignoreChecked) {
  if (hibc)
    return {.composerShown = true,
            .structuredChecked = false,
            .structuredEnabled = false,
            .ignoreChecked = true,
            .ignoreEnabled = false,
            .contentReadOnly = true};
  return {.composerShown = false,
          .structuredChecked = structuredChecked,
          .structuredEnabled = true,
          .ignoreChecked = ignoreChecked,
          .ignoreEnabled = true,
          .contentReadOnly = false};
}

std::uint8_t WithHibcBit(std::uint8_t options, bool hibc) {
  return static_cast<std::uint8_t>(hibc ? options | kCbHibcData : options & ~kCbHibcData);
}

std::u16string ReadCount(std::u16string_view text, std::u16string_view entry, const TextOf& words, int* value) {
  long long v = 0;
  const bool digits = !text.empty() && text.size() <= 6 &&
                      std::all_of(text.begin(), text.end(), [](char16_t c) { return plat::IsAsciiDigit(c); });
  if (digits)
    for (char16_t c : text) v = v * 10 + (c - u'0');
  if (!digits) return FillIn(words(engtext::IDS_CODABLOCK_NONUMBER), {entry, text});
  if (v < 1 || v > kMaxCount) return FillIn(words(engtext::IDS_CODABLOCK_COUNTRANGE), {entry, Number(v), Number(kMaxCount)});
  *value = static_cast<int>(v);
  return {};
}

int StepModuleWidth(int value, int steps) {
  const long long v = static_cast<long long>(value) + steps;
  if (v < 1 || v > kMaxCount) return value;
  return static_cast<int>(v);
}

int StepSymbolsPerRow(int value, int steps) {
  // a typed count outside the arrows' range steps back into it only from its own side
  if (steps > 0 && value >= kMaxColumns) return value;
  if (steps < 0 && value <= kMinColumns) return value;
  return std::clamp(value + steps, kMinColumns, kMaxColumns);
}

std::u16string ReadLength(std::u16string_view text, bool metric, std::u16string_view entry, const TextOf& words,
                          int maxMm10, int* mm10) {
  const std::optional<int> length = designer::ReadLength(text, metric);
  if (!length)
    return FillIn(words(metric ? engtext::IDS_CODABLOCK_NOLENGTHMM : engtext::IDS_CODABLOCK_NOLENGTHINCH), {entry, text});
  if (*length < 1) return FillIn(words(engtext::IDS_CODABLOCK_LENGTHNOTZERO), {entry});
  if (*length > maxMm10)
    return FillIn(words(metric ? engtext::IDS_CODABLOCK_LENGTHMOSTMM : engtext::IDS_CODABLOCK_LENGTHMOSTINCH),
                  {entry, LengthText(maxMm10, metric)});
  *mm10 = *length;
  return {};
}

std::u16string SizeText(int widthMm10, int heightMm10, bool metric, std::u16string_view unitName) {
  return twod::SymbolSizeText(widthMm10 - 1, heightMm10 - 1, metric, unitName);
}

std::u16string StoredContent(std::u16string_view typed) {
  typed = typed.substr(0, std::min<std::size_t>(typed.size(), kContentChars));
  std::u16string text;
  text.reserve(typed.size() + typed.size() / 8);
  for (std::size_t i = 0; i < typed.size(); ++i) {
    // the edit breaks lines with LF alone; the field keeps CR LF
    if (typed[i] == u'\n' && (i == 0 || typed[i - 1] != u'\r')) text += u'\r';
    text += typed[i];
  }
  while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n')) text.pop_back();
  return text;
}

}  // namespace designer::codablock
