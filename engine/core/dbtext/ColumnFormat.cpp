#include "engine/core/dbtext/ColumnFormat.h"

#include "engine/core/dbtext/CLocale.h"
#include "platform/text/WideStrings.h"
#include "platform/text/Digits.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace ovn::dbtext {

namespace {

std::string Narrow(std::u16string_view s) {
  std::string n;
  n.reserve(s.size());
  for (char16_t c : s) n.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return n;
}

std::u16string Widen(std::string_view s) { return std::u16string(s.begin(), s.end()); }

// Reads an integer as the C library's text-to-integer conversion does: optional blanks
// and sign, then digits up to the first other character; no digits give 0.
int ReadInt(std::u16string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) neg = s[i++] == u'-';
  long v = 0;
  while (i < s.size() && plat::IsAsciiDigit(s[i])) {
    v = v * 10 + (s[i++] - u'0');
    if (v > 100000) v = 100000;  // formats never need more; keeps the width bounded
  }
  return static_cast<int>(neg ? -v : v);
}

// Prints with a checked printf pattern for one double into a string of any length.
std::string PrintDouble(const std::string& pattern, double number) {
  CLocaleScope cLocale;
  int n = std::snprintf(nullptr, 0, pattern.c_str(), number);
  if (n < 0) return {};
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), pattern.c_str(), number);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

// The widest field a built number format asks for: 99 digits, the point and 99 decimals.
constexpr int kMaxWidth = 199;
constexpr int kMaxPrecision = 99;

// A printf-form body from a file is never used as a format directly: it is checked to be
// literal text (with "%%") around exactly one floating-point conversion with a width and
// precision no built format exceeds. Anything else gives nothing.
bool SafeDoublePattern(std::u16string_view body, std::string& pattern) {
  std::string p;
  int conversions = 0;
  for (std::size_t i = 0; i < body.size(); ++i) {
    char16_t c = body[i];
    if (c >= 0x80 || c < 0x20) return false;
    if (c != u'%') {
      p.push_back(static_cast<char>(c));
      continue;
    }
    if (i + 1 < body.size() && body[i + 1] == u'%') {
      p += "%%";
      ++i;
      continue;
    }
    if (++conversions > 1) return false;
    p.push_back('%');
    ++i;
    while (i < body.size() &&
           (body[i] == u'0' || body[i] == u'-' || body[i] == u'+' || body[i] == u' ' || body[i] == u'#'))
      p.push_back(static_cast<char>(body[i++]));
    int width = 0;
    while (i < body.size() && plat::IsAsciiDigit(body[i])) {
      width = width * 10 + (body[i] - u'0');
      if (width > kMaxWidth) return false;
      p.push_back(static_cast<char>(body[i++]));
    }
    if (i < body.size() && body[i] == u'.') {
      p.push_back('.');
      ++i;
      int prec = 0;
      while (i < body.size() && plat::IsAsciiDigit(body[i])) {
        prec = prec * 10 + (body[i] - u'0');
        if (prec > kMaxPrecision) return false;
        p.push_back(static_cast<char>(body[i++]));
      }
    }
    if (i < body.size() && body[i] == u'l') ++i;  // "%lf" means the same as "%f"
    if (i >= body.size()) return false;
    char16_t conv = body[i];
    if (conv != u'f' && conv != u'F' && conv != u'e' && conv != u'E' && conv != u'g' && conv != u'G') return false;
    p.push_back(static_cast<char>(conv));
  }
  if (conversions != 1) return false;
  pattern = p;
  return true;
}

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

std::u16string TwoDigits(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", v);
  return Widen(buf);
}

// The point-removing form accepts only a plain unsigned number: digits with at most one
// "." or "," after the first digit.
bool PlainUnsignedNumber(std::u16string_view v) {
  bool digit = false;
  bool separator = false;
  for (char16_t c : v) {
    if (plat::IsAsciiDigit(c)) {
      digit = true;
    } else if ((c == u'.' || c == u',') && digit && !separator) {
      separator = true;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

std::u16string ApplyColumnFormat(std::u16string_view value, const char16_t* format) {
  if (!format || !*format) return std::u16string(value);
  return ApplyColumnFormat(value, std::u16string(format));
}

std::u16string ApplyColumnFormat(std::u16string_view value, const std::u16string& format) {
  if (format.empty()) return std::u16string(value);
  std::u16string_view body(format);
  body.remove_prefix(1);
  if (format[0] == u'N') {
    double number = 0;
    {
      CLocaleScope cLocale;
      number = std::strtod(Narrow(value).c_str(), nullptr);
    }
    return FormatNumberValue(body, value, number);
  }
  if (format[0] == u'T') return FormatTextValue(body, value);
  return std::u16string(value);
}

std::u16string FormatNumberValue(std::u16string_view body, std::u16string_view value, double number,
                                 bool signedFromNumber) {
  if (body.find(u'U') == std::u16string_view::npos) {
    std::string pattern;
    if (!SafeDoublePattern(body, pattern)) return body.empty() ? std::u16string() : std::u16string(value);
    return Widen(PrintDouble(pattern, number));
  }
  if (signedFromNumber) {
    while (!value.empty() && ovn::IsWhiteSpace(value.front())) value.remove_prefix(1);
    while (!value.empty() && ovn::IsWhiteSpace(value.back())) value.remove_suffix(1);
  } else if (!PlainUnsignedNumber(value)) {
    return std::u16string(value);
  }
  NumberFormatSettings s;
  if (!ParseNumberFormat(body, s)) return std::u16string(value);
  int digits = s.digits;
  if (digits == 0) {
    if (s.decimals == 0 && value.empty()) return std::u16string(value);
    std::string printed = PrintDouble("%f", number);
    std::size_t point = printed.find('.');
    digits = static_cast<int>(point == std::string::npos ? printed.size() : point);
  }
  std::string pattern = "%";
  if (s.leadingZeros) pattern += "0";
  pattern += std::to_string(digits + s.decimals) + "." + std::to_string(s.decimals) + "f";
  std::string printed = PrintDouble(pattern, number);
  std::string text;
  for (char c : printed)
    if (c != '.') text.push_back(c);
  std::size_t keep = static_cast<std::size_t>(digits + s.decimals);
  if (text.size() > keep) text = text.substr(text.size() - keep);
  return Widen(text);
}

std::u16string FormatTextValue(std::u16string_view body, std::u16string_view value) {
  TextFormatSettings s;
  if (!ParseTextFormat(body, s)) return std::u16string(value);
  std::u16string t(value);
  if (s.toUpper) {
    for (auto& c : t) c = Upper(c);
  } else if (s.toLower) {
    for (auto& c : t) c = Lower(c);
  } else if (s.upperFirst) {
    for (auto& c : t) c = Lower(c);
    if (!t.empty()) t[0] = Upper(t[0]);
  } else if (s.upperFirstInWords) {
    for (auto& c : t) c = Lower(c);
    bool start = true;
    for (auto& c : t) {
      if (c == u' ') {
        start = true;
      } else {
        if (start) c = Upper(c);
        start = false;
      }
    }
  }
  if (s.length > 0) {
    std::size_t len = static_cast<std::size_t>(s.length);
    if (t.size() > len) {
      t.resize(len);
      // Never half a character: a pair cut after its first half loses that half too.
      if (t.back() >= 0xD800 && t.back() <= 0xDBFF) t.pop_back();
    }
    // Pad code 0 means no padding: a NUL would end the record text there.
    if (t.size() < len && s.padChar != 0) {
      if (s.padInFront)
        t.insert(0, len - t.size(), s.padChar);
      else
        t.append(len - t.size(), s.padChar);
    }
  }
  return t;
}

bool ParseNumberFormat(std::u16string_view body, NumberFormatSettings& out) {
  if (body.empty()) return false;
  out = {};
  out.removePoint = body.find(u'U') != std::u16string_view::npos;
  std::size_t i = 0;
  if (i < body.size() && body[i] == u'%') ++i;
  if (i < body.size() && body[i] == u'U') ++i;
  out.leadingZeros = i < body.size() && body[i] == u'0';
  std::u16string rest;
  for (char16_t c : body)
    if (c != u'U' && c != u'%') rest.push_back(c);
  std::size_t point = rest.find(u'.');
  if (point == std::u16string::npos) {
    out.decimals = ReadInt(rest);
    out.digits = 0;
  } else {
    out.decimals = ReadInt(std::u16string_view(rest).substr(point + 1));
    out.digits = ReadInt(std::u16string_view(rest).substr(0, point));
  }
  if (!out.removePoint && out.decimals > 0) out.digits -= out.decimals + 1;
  // A width too small for its decimals (or none) means "as many digits as needed".
  if (out.digits < 0) out.digits = 0;
  return true;
}

bool ParseTextFormat(std::u16string_view body, TextFormatSettings& out) {
  out = {};
  if (body.size() != 9) return false;
  out.toUpper = body[0] == u'U';
  out.toLower = body[0] == u'L';
  out.upperFirst = body[0] == u'C';
  out.upperFirstInWords = body[0] == u'W';
  int length = 0;
  for (int i = 1; i <= 3; ++i) {
    if (!plat::IsAsciiDigit(body[i])) return false;
    length = length * 10 + (body[i] - u'0');
  }
  out.length = length;
  out.padInFront = body[4] != u'B';
  int code = 0;
  for (int i = 5; i <= 8; ++i) {
    int h = plat::HexDigitValue(body[i]);
    if (h < 0) return false;
    code = code * 16 + h;
  }
  out.padChar = static_cast<char16_t>(code);
  return true;
}

std::u16string BuildNumberFormat(const NumberFormatSettings& s) {
  int digits = s.digits > 99 ? 99 : s.digits;
  int decimals = s.decimals > 99 ? 99 : s.decimals;
  std::u16string zero = s.leadingZeros ? u"0" : u"";
  if (s.removePoint) return u"%U" + zero + TwoDigits(digits) + u"." + TwoDigits(decimals);
  if (decimals > 0) return u"%" + zero + TwoDigits(digits + decimals + 1) + u"." + TwoDigits(decimals) + u"f";
  return u"%" + zero + TwoDigits(digits) + u".0f";
}

std::u16string BuildTextFormat(const TextFormatSettings& s) {
  char16_t letter = s.toUpper ? u'U' : s.toLower ? u'L' : s.upperFirst ? u'C' : s.upperFirstInWords ? u'W' : u'N';
  int length = s.length < 0 ? 0 : s.length > 999 ? 999 : s.length;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%03d%c%04X", length, s.padInFront ? 'F' : 'B', static_cast<unsigned>(s.padChar));
  return std::u16string(1, letter) + Widen(buf);
}

}  // namespace ovn::dbtext
