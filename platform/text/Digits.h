// ASCII digits and hex digits in any character type. A code unit outside ASCII (a negative
// char included) is never a digit.
#pragma once
#include <cstdint>
#include <string_view>

namespace plat {

template <class C>
constexpr bool IsAsciiDigit(C c) {
  const auto u = static_cast<std::uint32_t>(c);
  return u >= '0' && u <= '9';
}

// 0-15 for a hex digit of either case; -1 for anything else.
template <class C>
constexpr int HexDigitValue(C c) {
  const auto u = static_cast<std::uint32_t>(c);
  if (u >= '0' && u <= '9') return int(u - '0');
  if (u >= 'A' && u <= 'F') return int(u - 'A' + 10);
  if (u >= 'a' && u <= 'f') return int(u - 'a' + 10);
  return -1;
}

// 0-9 for a decimal digit; -1 for anything else.
template <class C>
constexpr int DecDigitValue(C c) {
  return IsAsciiDigit(c) ? int(static_cast<std::uint32_t>(c) - '0') : -1;
}

// One byte of two hex digits, the first the high nibble: true and the byte stored when both
// are hex digits, else false with *out left as it was.
template <class C>
constexpr bool ParseHexByte(const C* two, std::uint8_t* out) {
  const int high = HexDigitValue(two[0]);
  if (high < 0) return false;
  const int low = HexDigitValue(two[1]);
  if (low < 0) return false;
  *out = static_cast<std::uint8_t>(high * 16 + low);
  return true;
}

// The lower-case hex digit of the low four bits.
constexpr char HexDigitChar(unsigned value) { return "0123456789abcdef"[value & 15]; }

// True for an empty text as well.
template <class C>
constexpr bool AllAsciiDigits(std::basic_string_view<C> s) {
  for (C c : s)
    if (!IsAsciiDigit(c)) return false;
  return true;
}
inline bool AllAsciiDigits(std::string_view s) { return AllAsciiDigits<char>(s); }
inline bool AllAsciiDigits(std::u16string_view s) { return AllAsciiDigits<char16_t>(s); }

}  // namespace plat
