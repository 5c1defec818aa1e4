#include "engine/core/sql/Sql3Text.h"

#include <algorithm>
#include <cstdint>

namespace sqltext {

int CopyStringW(char16_t* dest, std::u16string_view src, int size) {
  if (!dest || size <= 0) return 0;
  int n = static_cast<int>(std::min<std::size_t>(src.size(), static_cast<std::size_t>(size - 1)));
  std::copy_n(src.data(), n, dest);
  dest[n] = 0;
  return n;
}

int CopyStringA(char* dest, std::string_view src, int size) {
  if (!dest || size <= 0) return 0;
  int n = static_cast<int>(std::min<std::size_t>(src.size(), static_cast<std::size_t>(size - 1)));
  std::copy_n(src.data(), n, dest);
  dest[n] = 0;
  return n;
}

int ParseIntW(std::u16string_view text, int* digits) {
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && text[i] == u' ') ++i;
  };
  skipBlanks();
  bool negative = false;
  if (i < text.size() && text[i] == u'-') {
    negative = true;
    ++i;
    skipBlanks();
  }
  std::int64_t value = 0;
  int count = 0;
  for (; i < text.size() && text[i] != u' ' && text[i] != 0; ++i) {
    char16_t c = text[i];
    if (c < u'0' || c > u'9') {
      count = 0;
      break;
    }
    if (value < 0x7FFFFFFF) value = value * 10 + (c - u'0');
    ++count;
  }
  if (digits) *digits = count;
  value = std::min<std::int64_t>(value, 0x7FFFFFFF);
  return static_cast<int>(negative ? -value : value);
}

unsigned ParseHexW(std::u16string_view text, int* ok) {
  text = text.substr(0, std::min<std::size_t>(text.size(), 79));
  std::size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  unsigned value = 0;
  for (; i < text.size() && text[i] != u' ' && text[i] != 0; ++i) {
    char16_t c = text[i];
    unsigned d;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    else if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
    else if (c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else {
      if (ok) *ok = 0;
      return 0;
    }
    value = value * 16 + d;
  }
  if (ok) *ok = 1;
  return value;
}

long ParseRgbText(std::string_view text) {
  std::string t(text);
  for (char& c : t)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  std::size_t open = t.find('(');
  if (open == std::string::npos || t.compare(0, open, "RGB") != 0 || open != 3) return -1;
  std::size_t i = open + 1;
  long parts[3];
  const char ends[3] = {',', ',', ')'};
  for (int k = 0; k < 3; ++k) {
    while (i < t.size() && t[i] == ' ') ++i;
    long v = 0;
    int n = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
      v = (v * 10 + (t[i] - '0')) % 256;
      ++i;
      ++n;
    }
    if (n == 0 || i >= t.size() || t[i] != ends[k]) return -1;
    ++i;
    parts[k] = v;
  }
  return parts[0] | (parts[1] << 8) | (parts[2] << 16);
}

int CompareNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return 1;
  auto lower = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return 1;
  return 0;
}

StringList SplitString(std::u16string_view text, char16_t separator) {
  StringList out;
  if (text.empty()) return out;
  std::size_t start = 0;
  for (;;) {
    std::size_t pos = text.find(separator, start);
    if (pos == std::u16string_view::npos) {
      out.emplace_back(text.substr(start));
      return out;
    }
    out.emplace_back(text.substr(start, pos - start));
    start = pos + 1;
  }
}

int JoinStrings(char16_t* dest, int size, const StringList& list, char16_t separator) {
  if (!dest || size <= 0) return -1;
  dest[0] = 0;
  int len = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    int need = static_cast<int>(list[i].size()) + (i ? 1 : 0);
    if (len + need + 1 > size) return -1;
    if (i) dest[len++] = separator;
    std::copy(list[i].begin(), list[i].end(), dest + len);
    len += static_cast<int>(list[i].size());
    dest[len] = 0;
  }
  return len;
}

std::u16string DecorateSQLite3Data(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size() + 2);
  for (char16_t c : text) {
    out += c;
    if (c == u'\'') out += c;
  }
  return out;
}

std::u16string QuoteIdentifier(std::u16string_view name) {
  std::u16string out = u"`";
  for (char16_t c : name) {
    out += c;
    if (c == u'`') out += c;
  }
  out += u'`';
  return out;
}

}  // namespace sqltext
