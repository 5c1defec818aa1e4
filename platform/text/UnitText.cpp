#include "platform/text/UnitText.h"

#include <cstdio>

#include "platform/text/Digits.h"

namespace plat {
namespace {
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
}  // namespace

std::u16string FormatUnits(long long value, int decimals) {
  const unsigned long long m = static_cast<unsigned long long>(value < 0 ? -value : value);
  char buf[48];
  if (decimals == 1)
    std::snprintf(buf, sizeof buf, "%s%llu.%1llu", value < 0 ? "-" : "", m / 10, m % 10);
  else
    std::snprintf(buf, sizeof buf, "%s%llu.%02llu", value < 0 ? "-" : "", m / 100, m % 100);
  return std::u16string(buf, buf + std::char_traits<char>::length(buf));
}

namespace {

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// A display unit of the text's unit word: the display units one of it makes, as a fraction.
struct UnitFactor {
  long long numerator, denominator;
};

std::optional<UnitFactor> FactorOf(std::u16string_view word, int decimals) {
  std::u16string w;
  for (char16_t c : word) w += Lower(c);
  const bool metric = decimals == 1;
  if (w == u"mm") return metric ? UnitFactor{10, 1} : UnitFactor{1000, 254};
  if (w == u"cm") return metric ? UnitFactor{100, 1} : UnitFactor{10000, 254};
  if (w == u"in" || w == u"inch" || w == u"\"") return metric ? UnitFactor{254, 1} : UnitFactor{100, 1};
  return std::nullopt;
}

}  // namespace

// "<number> <unit>": the number in any of the units, rounded to the display unit.
std::optional<int> ParseWithUnit(std::u16string_view text, int decimals) {
  std::size_t end = text.size();
  while (end > 0 && IsBlank(text[end - 1])) --end;
  std::size_t wordStart = end;
  while (wordStart > 0 && !IsAsciiDigit(text[wordStart - 1]) && !IsBlank(text[wordStart - 1]) &&
         text[wordStart - 1] != u'.')
    --wordStart;
  if (wordStart == end) return std::nullopt;
  const std::optional<UnitFactor> factor = FactorOf(text.substr(wordStart, end - wordStart), decimals);
  if (!factor) return std::nullopt;
  std::size_t i = 0;
  while (i < wordStart && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < wordStart && text[i] == u'-') {
    negative = true;
    ++i;
    while (i < wordStart && IsBlank(text[i])) ++i;
  }
  long long mantissa = 0, scale = 1;
  int digits = 0, fractionDigits = 0;
  bool point = false;
  for (; i < wordStart && !IsBlank(text[i]); ++i) {
    if (text[i] == u'.' && !point) {
      point = true;
      continue;
    }
    if (!IsAsciiDigit(text[i]) || mantissa > 100000000 || fractionDigits == 6) return std::nullopt;
    mantissa = mantissa * 10 + (text[i] - u'0');
    ++digits;
    if (point) {
      ++fractionDigits;
      scale *= 10;
    }
  }
  while (i < wordStart && IsBlank(text[i])) ++i;
  if (i != wordStart || digits == 0) return std::nullopt;
  const long long numerator = mantissa * factor->numerator, denominator = scale * factor->denominator;
  const long long result = (2 * numerator + denominator) / (2 * denominator);
  if (result > 1000000000) return std::nullopt;
  return static_cast<int>(negative ? -result : result);
}

std::optional<int> ParseUnits(std::u16string_view text, int decimals) {
  if (std::optional<int> withUnit = ParseWithUnit(text, decimals)) return withUnit;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && IsBlank(text[i])) ++i;
  if (i == n) return std::nullopt;
  bool negative = false;
  if (text[i] == u'-') {
    negative = true;
    ++i;
    while (i < n && IsBlank(text[i])) ++i;
    if (i == n) return std::nullopt;
  }
  long long whole = 0;
  int digits = 0;
  while (i < n && IsAsciiDigit(text[i])) {
    whole = whole * 10 + (text[i++] - u'0');
    if (whole > 100000000) return std::nullopt;
    ++digits;
  }
  int fraction = 0, fractionDigits = 0;
  if (i < n && text[i] == u'.') {
    ++i;
    while (i < n && !IsBlank(text[i])) {
      if (!IsAsciiDigit(text[i]) || fractionDigits == decimals) return std::nullopt;
      fraction = fraction * 10 + (text[i++] - u'0');
      ++fractionDigits;
    }
    while (i < n && IsBlank(text[i])) ++i;
  }
  if (i != n || digits + fractionDigits == 0) return std::nullopt;
  for (int d = fractionDigits; d < decimals; ++d) fraction *= 10;
  const long long result = whole * (decimals == 1 ? 10 : 100) + fraction;
  return static_cast<int>(negative ? -result : result);
}

}  // namespace plat
