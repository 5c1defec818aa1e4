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

std::optional<int> ParseUnits(std::u16string_view text, int decimals) {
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
