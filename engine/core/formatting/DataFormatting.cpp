#include "engine/core/formatting/DataFormatting.h"

#include <algorithm>
#include <new>

#include "engine/core/util/WideText.h"
#include "platform/text/Codepage.h"
#include "platform/text/Digits.h"

namespace {

constexpr int kMaxDecimals = 30;
constexpr int kMaxFixedLength = 99;
constexpr std::size_t kMaxAffix = 29;

bool IsSeparator(char16_t c) { return c == 0 || c == u',' || c == u'.'; }

std::u16string_view Affix(const char16_t (&text)[31]) {
  std::size_t n = 0;
  while (n < kMaxAffix && text[n]) ++n;
  return {text, n};
}

// Cuts or pads the decimals to n, then checks that the last thousands separator stands in
// front of the last group.
int FixDecimals(std::u16string& text, char16_t dec, char16_t thou, int n) {
  int pos = CDataFormatting::SearchBackwardsForSeparator(dec, text);
  if (pos >= 0) {
    std::size_t after = text.size() - static_cast<std::size_t>(pos) - 1;
    if (after > static_cast<std::size_t>(n))
      text.resize(static_cast<std::size_t>(pos) + 1 + static_cast<std::size_t>(n));
    else
      text.append(static_cast<std::size_t>(n) - after, u'0');
  } else if (!text.empty()) {
    pos = static_cast<int>(text.size());
    text.push_back(dec);
    text.append(static_cast<std::size_t>(n), u'0');
  }
  if (thou && pos >= 0) {
    int lastThou = CDataFormatting::SearchBackwardsForSeparator(thou, text);
    if (lastThou >= 0 && lastThou != pos - 4) return CDataFormatting::kMisplacedThousandsSeparator;
  }
  return CDataFormatting::kFormatted;
}

// Rebuilds the integer part from the right with a separator after every third digit.
int Group(std::u16string& text, char16_t thou, std::size_t keep, int fixedLength, bool leadingZeros) {
  keep = std::min(keep, text.size());
  const std::u16string_view integer(text.data(), text.size() - keep);
  std::u16string rev;  // built back to front
  rev.reserve(text.size() + text.size() / 3 + 1);
  for (std::size_t k = text.size(); k-- > text.size() - keep;) rev.push_back(text[k]);
  int digits = 0;
  bool placed = false;  // a separator already stands at the current group boundary
  auto due = [&] { return digits > 0 && digits % 3 == 0 && !placed; };
  for (std::size_t i = integer.size(); i-- > 0;) {
    char16_t c = integer[i];
    if (plat::IsAsciiDigit(c)) {
      if (due()) rev.push_back(thou);
      rev.push_back(c);
      ++digits;
      placed = false;
    } else if (c == thou) {
      if (!due() || i == 0) return CDataFormatting::kMisplacedThousandsSeparator;
      rev.push_back(thou);
      placed = true;
    } else {
      return CDataFormatting::kNotADigit;
    }
  }
  if (fixedLength > 0 && leadingZeros) {
    const auto len = static_cast<std::size_t>(fixedLength);
    while (rev.size() < len) {
      if (due() && rev.size() + 1 < len) rev.push_back(thou);  // never as the first character
      rev.push_back(u'0');
      ++digits;
      placed = false;
    }
  }
  text.assign(rev.rbegin(), rev.rend());
  return CDataFormatting::kFormatted;
}

int Apply(const ADVANCED_FORMATTING_RULE& rule, std::u16string_view input, std::u16string& out) {
  out.clear();
  if (input.empty()) return CDataFormatting::kFormatted;
  const char16_t dec = rule.decimalSeparator, thou = rule.thousandsSeparator;
  if (!IsSeparator(dec)) return CDataFormatting::kBadDecimalSeparator;
  if (!IsSeparator(thou)) return CDataFormatting::kBadThousandsSeparator;
  if (dec && dec == thou) return CDataFormatting::kSameSeparators;

  const int n = std::clamp(rule.decimals, 0, kMaxDecimals);
  const int fixedLength = std::clamp(rule.fixedLength, 0, kMaxFixedLength);
  std::u16string text(input);
  bool negative = false;
  if (rule.isNumber) {
    std::size_t b = 0;
    while (b < text.size() && text[b] == u' ') ++b;
    text.erase(0, b);
    if (text.empty()) return CDataFormatting::kFormatted;
    if (text[0] == u'-') {
      negative = true;
      text.erase(0, 1);
    }
    if (dec != thou) {
      if (dec && n > 0)
        if (int r = FixDecimals(text, dec, thou, n)) return r;
      if (thou && !text.empty()) {
        std::size_t keep = (dec && n > 0) ? static_cast<std::size_t>(n) + 1 : 0;
        if (int r = Group(text, thou, keep, fixedLength, rule.leadingZeros != 0)) return r;
      }
    }
  }

  int result = CDataFormatting::kFormatted;
  if (fixedLength > 0) {
    const auto len = static_cast<std::size_t>(fixedLength);
    if (text.size() > len) {
      text.resize(len);
      result = CDataFormatting::kCut;
    } else if (text.size() < len) {
      if (rule.rightAdjust)
        text.insert(0, len - text.size(), rule.isNumber && rule.leadingZeros ? u'0' : u' ');
      else
        text.append(len - text.size(), u' ');
    }
  }
  if (!text.empty()) {
    if (negative && !rule.ignoreNegative) text.insert(0, 1, u'-');
    text.insert(0, Affix(rule.prefix));
    text.append(Affix(rule.suffix));
  }
  out = std::move(text);
  return result;
}

}  // namespace

int CDataFormatting::FormatData(const ADVANCED_FORMATTING_RULE& rule, std::u16string_view input,
                                std::u16string& output) {
  try {
    int r = Apply(rule, input, output);
    if (r < 0 && r != kCut) output.assign(input);
    return r;
  } catch (const std::bad_alloc&) {
    output.clear();
    return kNoMemory;
  }
}

int CDataFormatting::FormatData(const ADVANCED_FORMATTING_RULE& rule, const char16_t* input, char16_t* output,
                                int size) {
  if (output && size > 0) output[0] = 0;
  try {
    std::u16string out;
    int r = FormatData(rule, std::u16string_view(input ? input : u"", plat::WideLength(input)), out);
    ovn::CopyStringW(output, out.c_str(), size);
    // A text cut to the buffer is not the formatted value ("1,234" for 1,234,567.00).
    if (r == kFormatted && output && size > 0 && out.size() >= static_cast<std::size_t>(size)) return kCut;
    return r;
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
}

int CDataFormatting::SearchBackwardsForSeparator(char16_t c, std::u16string_view text) {
  std::size_t pos = text.rfind(c);
  return pos == std::u16string_view::npos ? -1 : static_cast<int>(pos);
}
