#include "engine/core/util/AnsiText.h"

#include <locale.h>
#include <wctype.h>

#include <array>
#include <cstring>
#include <string>

#include "platform/text/Codepage.h"
#include "platform/text/Digits.h"

namespace ovn {
namespace {

locale_t UnicodeLocale() {
  static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
  return loc;
}

unsigned char UpperOfHighByte(unsigned char b, unsigned cp) {
  std::u16string w = plat::ToUtf16(std::string(1, char(b)), cp);
  locale_t loc = UnicodeLocale();
  if (w.size() != 1 || !loc) return b;
  auto up = static_cast<char16_t>(towupper_l(w[0], loc));
  if (up == w[0]) return b;
  std::string n = plat::FromUtf16(std::u16string(1, up), cp);
  return n.size() == 1 && n[0] != '?' ? static_cast<unsigned char>(n[0]) : b;
}

// Built per thread for the current ANSI code page, so no lock is needed.
unsigned char UpperHigh(unsigned char b) {
  thread_local unsigned tableCp = ~0u;
  thread_local std::array<unsigned char, 128> table{};
  unsigned cp = plat::AnsiCodePage();
  if (cp != tableCp) {
    for (unsigned i = 0; i < 128; ++i) table[i] = UpperOfHighByte(static_cast<unsigned char>(i + 128), cp);
    tableCp = cp;
  }
  return table[b - 128];
}

}  // namespace

char* StrCatA(char* dest, const char* source, int size) {
  if (!dest || size <= 0) return dest;
  int len = 0;
  while (len < size && dest[len]) ++len;
  if (len == size) {  // not terminated within its size: terminate at the end
    dest[size - 1] = 0;
    return dest;
  }
  StrCopyNA(dest + len, source, size - len);
  return dest;
}

char* StrCpyA(char* dest, const char* source, int size) {
  StrCopyNA(dest, source, size);
  return dest;
}

int StrLenA(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

int StrCmpA(const char* a, const char* b) {
  a = a ? a : "";
  b = b ? b : "";
  while (*a && *a == *b) ++a, ++b;
  return static_cast<signed char>(*a) - static_cast<signed char>(*b);
}

const char* StrCopyNA(char* dest, const char* source, int size) {
  if (!dest || size <= 0) return nullptr;
  const char* s = source ? source : "";
  int i = 0;
  while (i < size - 1 && s[i]) {
    dest[i] = s[i];
    ++i;
  }
  dest[i] = 0;
  return source ? s + i : nullptr;
}

const char* SkipBlanksA(const char* text) {
  if (!text) return text;
  while (*text == ' ') ++text;
  return text;
}

int FindSubStringA(const char* text, const char* search, int* position, int matchCase) {
  if (!text || !search) return 0;
  for (int p = 0; text[p]; ++p) {
    int i = 0;
    while (search[i] && text[p + i] &&
           (matchCase ? text[p + i] == search[i] : CharToUpperA(text[p + i]) == CharToUpperA(search[i])))
      ++i;
    if (!search[i]) {
      if (position) *position = p;
      return 1;
    }
  }
  return 0;
}

char CharToUpperA(char c) {
  auto b = static_cast<unsigned char>(c);
  if (b < 128) return (b >= 'a' && b <= 'z') ? char(b - 32) : c;
  return static_cast<char>(UpperHigh(b));
}

bool IsAlnumA(int c) {
  c &= 0xFF;
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigitA(int c) { return plat::IsAsciiDigit(c & 0xFF); }

}  // namespace ovn
