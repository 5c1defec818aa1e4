#include "engine/core/util/WideText.h"

#include <algorithm>

#include "platform/text/Codepage.h"
#include "platform/text/Digits.h"

namespace ovn {

int CopyStringW(char16_t* dest, const char16_t* source, int size) {
  if (!dest || size <= 0) return 0;
  // the length found first, then the text copied in one piece
  std::size_t n = 0;
  if (source)
    while (n < std::size_t(size - 1) && source[n]) ++n;
  if (n) std::copy_n(source, n, dest);
  dest[n] = 0;
  return int(n);
}

const char16_t* FindCharW(const char16_t* text, char16_t c) {
  if (!text || !c) return nullptr;
  for (; *text; ++text)
    if (*text == c) return text;
  return nullptr;
}

const char16_t* FindLastCharW(const char16_t* text, char16_t c) {
  std::size_t n = plat::WideLength(text);
  for (std::size_t i = n; i-- > 1;)
    if (text[i] == c) return text + i;
  return nullptr;
}

const char16_t* FindSubStringPtrW(const char16_t* text, const char16_t* search) {
  if (!text || !*text) return nullptr;
  if (!search || !*search) return text;
  for (const char16_t* p = text; *p; ++p) {
    std::size_t i = 0;
    while (search[i] && p[i] == search[i]) ++i;
    if (!search[i]) return p;
  }
  return nullptr;
}

int StartsWithW(const char16_t* text, const char16_t* prefix) {
  if (!text || !prefix || !*prefix) return 0;
  int i = 0;
  while (prefix[i]) {
    if (text[i] != prefix[i]) return 0;
    ++i;
  }
  return i;
}

const char16_t* SkipBlanksW(const char16_t* text) {
  if (!text) return text;
  while (*text == u' ') ++text;
  return text;
}

int TrimRightW(char16_t* text) {
  if (!text || !*text) return 0;
  int i = static_cast<int>(plat::WideLength(text)) - 1;
  while (i >= 0 && text[i] == u' ') text[i--] = 0;
  return i;
}

void FillChars(char16_t* buffer, char16_t c, int count) {
  for (int i = 0; buffer && i < count; ++i) buffer[i] = c;
}

bool IsDigitW(char16_t c) { return plat::IsAsciiDigit(c); }

}  // namespace ovn
