// Decimal arithmetic of composite fields in 64-bit fixed point: a number is decimal digits
// with at most one separator ("." or ","), no sign, the empty text being 0. A result keeps
// the left number's decimals (cut towards zero, not rounded) and its separator. What cannot
// be computed is reported, never wrapped.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace asciisrv {

struct DecimalNumber {
  std::int64_t units = 0;  // the value times 10^decimals
  int decimals = 0;
  char16_t separator = u'.';
};

// Empty when the text is no number or does not fit in 64 bits.
std::optional<DecimalNumber> ParseDecimalNumber(std::u16string_view text);

enum class ArithmeticFault { None, NotANumber, DivisionByZero, Overflow };

struct ArithmeticResult {
  std::u16string text;
  ArithmeticFault fault = ArithmeticFault::None;
};

// '+', '-', '*' or '/'. On a fault the text is the left text unchanged.
ArithmeticResult ApplyArithmeticOperator(std::u16string_view left, std::u16string_view right, char16_t op);

// The number written with its decimals and separator ("-" before a value below zero).
std::u16string FormatDecimal(std::int64_t units, int decimals, char16_t separator);

}  // namespace asciisrv
