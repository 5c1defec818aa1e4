#include "platform/text/Numbers.h"

#include <climits>
#include <cstring>

#include "platform/text/Codepage.h"
#include "platform/text/Digits.h"

namespace ovn {
namespace {

template <typename Char>
int ParseInt(const Char* text, int* digits, bool blanksAfterSign) {
  int count = 0;
  std::uint32_t value = 0;  // wraps as the original's int did, without overflow
  bool negative = false;
  if (text) {
    while (*text == ' ') ++text;
    if (*text == '-') {
      negative = true;
      ++text;
      if (blanksAfterSign)
        while (*text == ' ') ++text;
    }
    for (; *text && *text != ' '; ++text) {
      if (*text < '0' || *text > '9') {
        count = 0;
        break;
      }
      value = value * 10 + static_cast<std::uint32_t>(*text - '0');
      ++count;
    }
  }
  if (digits) *digits = count;
  if (negative) value = 0u - value;
  return static_cast<int>(value);
}

template <typename Char>
std::uint32_t ParseHex(const Char* text, int* ok) {
  if (ok) *ok = 1;
  if (!text) return 0;
  int i = 0;
  while (i < 79 && text[i] == ' ') ++i;
  std::uint32_t value = 0;
  for (; i < 79 && text[i] && text[i] != ' '; ++i) {
    unsigned c = static_cast<unsigned>(text[i]);
    if (c >= 'a' && c <= 'z') c -= 32;
    unsigned d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else {
      if (ok) *ok = 0;
      return 0;
    }
    value = (value << 4) | d;
  }
  return value;
}

template <typename Char>
int HexPair(const Char* text, std::uint8_t* byte) {
  if (!text) return 0;
  int hi = plat::HexDigitValue(static_cast<unsigned>(text[0]));
  if (hi < 0) return 0;  // also stops at the terminator before reading past it
  int lo = plat::HexDigitValue(static_cast<unsigned>(text[1]));
  if (lo < 0) return 0;
  if (byte) *byte = static_cast<std::uint8_t>(hi * 16 + lo);
  return 1;
}

}  // namespace

int ParseIntA(const char* text, int* digits) { return ParseInt(text, digits, false); }
int ParseIntW(const char16_t* text, int* digits) { return ParseInt(text, digits, true); }
std::uint32_t ParseHexA(const char* text, int* ok) { return ParseHex(text, ok); }
std::uint32_t ParseHexW(const char16_t* text, int* ok) { return ParseHex(text, ok); }
int HexPairToByteA(const char* text, std::uint8_t* byte) { return HexPair(text, byte); }
int HexPairToByteW(const char16_t* text, std::uint8_t* byte) { return HexPair(text, byte); }

plat::HGLOBAL HexTextToGlobalBytes(int* count, const char16_t* text) {
  if (count) *count = 0;
  std::size_t len = plat::WideLength(text);
  plat::HGLOBAL h = plat::GlobalAlloc(plat::GHND, len + 1);
  if (!h) return nullptr;
  auto* out = static_cast<std::uint8_t*>(plat::GlobalLock(h));
  int n = 0;
  for (std::size_t i = 0; i < len;) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      ++i;
      continue;
    }
    std::uint8_t b = 0;
    if (i + 1 < len) HexPair(text + i, &b);
    out[n++] = b;
    i += 2;
  }
  plat::GlobalUnlock(h);
  if (count) *count = n;
  return h;
}

int SafeMulDiv(int a, int b, int c) {
  if (c == 0) return 0;
  auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
  if (product == INT_MIN && c == -1) return INT_MIN;  // the one quotient that overflows
  return product / c;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace ovn
