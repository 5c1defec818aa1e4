#include "engine/core/util/EngineText.h"

#include <cstring>

#include "platform/text/Codepage.h"
#include "platform/text/Digits.h"

namespace ovn {
namespace {

constexpr std::size_t kIsoMaxChars = 65535;  // 65,536 with the terminator

struct Separators {
  char16_t decimal = 0;
  char16_t group = 0;
};

// Reads the separators from the right: the first separator met is the decimal one; a
// second kind of separator after it is the group separator.
Separators FindSeparators(std::u16string_view text, char16_t extraDecimal, char16_t extraGroup) {
  Separators s;
  for (std::size_t i = text.size(); i-- > 0;) {
    char16_t c = text[i];
    if (plat::IsAsciiDigit(c)) continue;
    bool punct = c == u'.' || c == u',';
    if (!s.decimal) {
      if (punct || (extraDecimal && c == extraDecimal)) {
        s.decimal = c;
        continue;
      }
      if (c == u' ' || (extraGroup && c == extraGroup)) s.group = c;
      break;
    }
    if (c == s.decimal) break;
    if (c == u' ' || punct || (extraGroup && c == extraGroup)) s.group = c;
    break;
  }
  if (!s.decimal) s.decimal = u'.';
  return s;
}

}  // namespace

std::u16string BuildIso15434Message(std::u16string_view data, std::u16string_view formatHeader) {
  std::u16string m = u"[)>~^";
  m += formatHeader;
  m += u"~]";
  bool any = false;
  std::size_t start = 0;
  while (start <= data.size()) {
    std::size_t cr = data.find(u'\r', start);
    std::size_t end = cr == std::u16string_view::npos ? data.size() : cr;
    if (end > start) {
      m += data.substr(start, end - start);
      m += u"~]";
      any = true;
    }
    if (cr == std::u16string_view::npos) break;
    start = cr + 1;
    if (start < data.size() && data[start] == u'\n') ++start;
  }
  if (any)
    m.replace(m.size() - 2, 2, u"~^");
  else
    m += u"~^";
  m += u"~D";
  if (m.size() > kIsoMaxChars) m.resize(kIsoMaxChars);
  return m;
}

plat::HGLOBAL MakeIso15434Message(std::u16string_view data, std::u16string_view formatHeader) {
  std::u16string m = BuildIso15434Message(data, formatHeader);
  plat::HGLOBAL h = plat::GlobalAlloc(plat::GHND, (m.size() + 1) * 2);
  if (!h) return nullptr;
  auto* p = static_cast<std::uint8_t*>(plat::GlobalLock(h));
  for (std::size_t i = 0; i < m.size(); ++i) {
    p[2 * i] = std::uint8_t(m[i] & 0xFF);
    p[2 * i + 1] = std::uint8_t(m[i] >> 8);
  }
  plat::GlobalUnlock(h);
  return h;
}

std::u16string TildeToControls(std::u16string_view m) {
  std::u16string out;
  for (std::size_t i = 0; i < m.size(); ++i) {
    char16_t c = m[i];
    if (c == u'~' && i + 1 < m.size()) {
      char16_t n = m[i + 1];
      char16_t control = n == u'^' ? u'\x1E' : n == u']' ? u'\x1D' : n == u'D' ? u'\x04' : 0;
      if (control) {
        out += control;
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

int CheckOtherFieldFlag(std::u16string_view reference) {
  std::size_t first = reference.find(u':');
  if (first == std::u16string_view::npos) return 1;
  std::size_t second = reference.find(u':', first + 1);
  if (second == std::u16string_view::npos || second + 1 >= reference.size()) return 1;
  return reference[second + 1] == u'0' ? 0 : 1;
}

char16_t RemoveDecimalSeparator(std::u16string& number, char16_t extra) {
  for (std::size_t i = 0; i < number.size(); ++i) {
    char16_t c = number[i];
    if (c == u'.' || c == u',' || (extra && c == extra)) {
      number.erase(i, 1);
      return c;
    }
  }
  return 0;
}

void StripLeadingZeros(std::u16string& number, std::u16string_view format, char16_t extraDecimal, char16_t extraGroup) {
  if (number.empty()) return;
  std::size_t cut = 0;
  if (format.empty() || format[0] != u'#') {
    while (cut < number.size() && number[cut] == u'0') ++cut;
    if (cut == number.size()) --cut;  // only zeros: one stays
  } else {
    Separators s = FindSeparators(number, extraDecimal, extraGroup);
    while (cut < number.size()) {
      char16_t c = number[cut];
      if (c == s.decimal) {
        if (cut > 0) --cut;  // the character before the decimal separator stays
        break;
      }
      if (c != u'0' && !(s.group && c == s.group)) break;
      ++cut;
    }
    if (cut == number.size()) --cut;
  }
  number.erase(0, cut);
}

int GetBarcodeFamily(int typeLetter) {
  switch (typeLetter) {
    case 'e':
      return 1;
    case 'f':
    case 's':
      return 2;
    case 'g':
      return 3;
    case 'h':
      return 4;
    case 'i':
      return 5;
    case 'j':
      return 6;
    case 'l':
      return 7;
    case 'm':
      return 8;
    case 'n':
      return 9;
    case 'o':
      return 10;
    case 'p':
      return 11;
    case 'q':
    case 'x':
      return 12;
    case 'r':
      return 13;
    case 't':
      return 14;
    case 'u':
      return 15;
    case 'v':
      return 16;
    case 'w':
      return 17;
    case '|':
      return 19;
    case 'y':
    case 'z':
      return typeLetter;
    default:
      return 0;
  }
}

int WideToGlobalAnsi(plat::HGLOBAL* out, const char16_t* text) {
  if (!out) return 0;
  std::size_t n = plat::WideLength(text);
  plat::HGLOBAL h = plat::GlobalAlloc(plat::GHND, 2 * n + 2);
  *out = h;
  if (!h) return 0;
  // A double-byte ANSI page needs up to 2n bytes: the whole block is available to it.
  std::string a = plat::Utf16ToAnsi(std::u16string_view(text ? text : u"", n));
  if (a.size() + 1 <= 2 * n + 2) std::memcpy(plat::GlobalLock(h), a.data(), a.size());
  plat::GlobalUnlock(h);
  return static_cast<int>(n);
}

std::int32_t ParseRgbText(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  std::size_t open = text.find('(');
  if (open == std::string::npos || text.compare(0, open, "RGB") != 0) return -1;
  std::size_t i = open + 1;
  std::uint32_t colour = 0;
  for (int k = 0; k < 3; ++k) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t digits = 0;
    unsigned value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      value = (value * 10 + unsigned(text[i] - '0')) & 0xFF;
      ++i;
      ++digits;
    }
    if (!digits || i >= text.size() || text[i] != (k < 2 ? ',' : ')')) return -1;
    ++i;
    colour |= value << (8 * k);
  }
  return static_cast<std::int32_t>(colour);
}

int IsQuotedText(const char16_t* text) {
  if (!text) return 0;
  while (*text == u' ') ++text;
  if (*text != u'"') return 0;
  for (const char16_t* p = text + 1; *p; ++p) {
    if (*p != u'"') continue;
    if (p[1] != u'"') return 1;
    ++p;
  }
  return 0;
}

std::u16string GetTextUpToDelimiter(std::string_view utf8, std::string_view delimiters) {
  std::size_t end = utf8.find_first_of(delimiters);
  return plat::Utf8ToUtf16(utf8.substr(0, end == std::string_view::npos ? utf8.size() : end));
}

}  // namespace ovn
