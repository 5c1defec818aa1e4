#include "asciisrv/core/CompositeNumber.h"

namespace asciisrv {
namespace {

using Wide = __int128;

constexpr int kMaxDigits = 18;  // every 18-digit number fits in 64 bits

Wide Power10(int n) {
  Wide p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

bool Fits(Wide v) { return v >= INT64_MIN && v <= INT64_MAX; }

}  // namespace

std::optional<DecimalNumber> ParseDecimalNumber(std::u16string_view text) {
  DecimalNumber n;
  bool separator = false;
  int digits = 0;
  for (char16_t c : text) {
    if (c == u'.' || c == u',') {
      if (separator) return std::nullopt;
      separator = true;
      n.separator = c;
      continue;
    }
    if (c < u'0' || c > u'9') return std::nullopt;
    // leading zeros cost nothing
    if (n.units != 0 || c != u'0') ++digits;
    if (digits > kMaxDigits) return std::nullopt;
    n.units = n.units * 10 + (c - u'0');
    if (separator) ++n.decimals;
    if (n.decimals > kMaxDigits) return std::nullopt;
  }
  return n;
}

std::u16string FormatDecimal(std::int64_t units, int decimals, char16_t separator) {
  const bool negative = units < 0;
  // unsigned, so that the most negative value has a magnitude too
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  if (decimals > 0) {
    if (digits.size() <= static_cast<std::size_t>(decimals))
      digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), u'0');
    digits.insert(digits.end() - decimals, separator);
  }
  return negative ? u"-" + digits : digits;
}

ArithmeticResult ApplyArithmeticOperator(std::u16string_view left, std::u16string_view right, char16_t op) {
  ArithmeticResult r{std::u16string(left), ArithmeticFault::None};
  const std::optional<DecimalNumber> a = ParseDecimalNumber(left), b = ParseDecimalNumber(right);
  if (!a || !b) {
    r.fault = ArithmeticFault::NotANumber;
    return r;
  }
  const Wide l = a->units, rv = b->units;
  Wide units = 0;  // in the left number's decimals, cut towards zero
  switch (op) {
    case u'+':
    case u'-': {
      const int d = std::max(a->decimals, b->decimals);
      const Wide x = l * Power10(d - a->decimals), y = rv * Power10(d - b->decimals);
      units = (op == u'+' ? x + y : x - y) / Power10(d - a->decimals);
      break;
    }
    case u'*':
      units = l * rv / Power10(b->decimals);
      break;
    case u'/':
      if (rv == 0) {
        r.fault = ArithmeticFault::DivisionByZero;
        return r;
      }
      units = l * Power10(b->decimals) / rv;
      break;
    default:
      r.fault = ArithmeticFault::NotANumber;
      return r;
  }
  if (!Fits(units)) {
    r.fault = ArithmeticFault::Overflow;
    return r;
  }
  r.text = FormatDecimal(static_cast<std::int64_t>(units), a->decimals, a->separator);
  return r;
}

}  // namespace asciisrv
