#include "platform/text/Tokens.h"
#include "platform/text/Digits.h"

#include <cstdio>

namespace ovn {
namespace {

template <typename Char>
const Char* Unescape(std::basic_string<Char>& out, const Char* p) {
  out.clear();
  if (!p) return p;
  while (*p && *p != '"') {
    if (*p != '\\') {
      out.push_back(*p++);
      continue;
    }
    Char e = p[1];
    switch (e) {
      case 0:  // a backslash at the end stays
        out.push_back('\\');
        return p + 1;
      case '"':
      case '\\':
        out.push_back(e);
        break;
      case 'n':
        out.push_back('\n');
        break;
      case 'r':
        out.push_back('\r');
        break;
      case 't':
        out.push_back('\t');
        break;
      case 'x': {
        int hi = plat::HexDigitValue(static_cast<unsigned>(p[2]));
        int lo = hi < 0 ? -1 : plat::HexDigitValue(static_cast<unsigned>(p[3]));
        if (lo < 0) {  // nothing; go on after the x
          p += 2;
          continue;
        }
        out.push_back(static_cast<Char>(hi * 16 + lo));
        p += 4;
        continue;
      }
      default:
        out.push_back('\\');
        out.push_back(e);
        break;
    }
    p += 2;
  }
  return *p ? p + 1 : p;
}

bool EndsUnquoted(char16_t c) { return c == 0 || c == u' ' || c == u'='; }

}  // namespace

const char* UnescapeQuotedA(std::string& out, const char* text) { return Unescape(out, text); }
const char16_t* UnescapeQuotedW(std::u16string& out, const char16_t* text) { return Unescape(out, text); }

std::string QuoteEscapeA(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02x", c);
          out += hex;
        } else {
          out.push_back(ch);
        }
    }
  }
  out.push_back('"');
  return out;
}

const char* GetTokenExA(std::string& token, const char* text, char delimiter) {
  token.clear();
  if (!text) return text;
  while (*text == ' ') ++text;
  if (*text == '"') return UnescapeQuotedA(token, text + 1);
  while (*text && *text != ' ' && *text != '=' && (delimiter == 0 || *text != delimiter)) token.push_back(*text++);
  return text;
}

const char* GetTokenA(std::string& token, const char* text) { return GetTokenExA(token, text, 0); }

const char16_t* GetTokenExW(std::u16string& token, const char16_t* text, char16_t delimiter) {
  token.clear();
  if (!text) return nullptr;
  const char16_t* p = text;
  while (*p == u' ') ++p;
  if (*p == u'"') {
    p = UnescapeQuotedW(token, p + 1);
    if (*p == u'"') ++p;
    while (*p == u' ') ++p;
    if (!*p) return nullptr;
    return (delimiter && *p == delimiter) ? p + 1 : p;
  }
  p = text;
  if (delimiter) {
    while (*p && *p != delimiter) token.push_back(*p++);
    return *p ? p + 1 : nullptr;
  }
  while (!EndsUnquoted(*p)) token.push_back(*p++);
  return *p ? p : nullptr;
}

const char16_t* GetTokenW(std::u16string& token, const char16_t* text) { return GetTokenExW(token, text, 0); }

const char* GetWordA(std::string& word, const char* text) {
  word.clear();
  if (!text) return text;
  while (*text == ' ') ++text;
  if (*text == '"') {
    ++text;
    while (*text && *text != '"') word.push_back(*text++);
    return *text ? text + 1 : text;
  }
  while (*text && *text != ' ') word.push_back(*text++);
  return text;
}

const char16_t* CopyUntilCharW(std::u16string& out, const char16_t* text, char16_t c) {
  out.clear();
  if (!text) return nullptr;
  const char16_t* p = text;
  while (*p == u' ') ++p;
  if (*p == u'"') return UnescapeQuotedW(out, p + 1);
  p = text;
  while (*p && *p != c) out.push_back(*p++);
  return p;
}

}  // namespace ovn
