#include "PrinterDrivers/framework/util/DriverText.h"

#include <cctype>
#include <cstring>

#include "platform/text/Tokens.h"
#include "platform/text/Digits.h"

namespace drvutil {
namespace {

const char* SkipBlanks(const char* p) {
  while (*p == ' ') ++p;
  return p;
}

int ParseDigits(const char* text, int* count, int most) {
  *count = 0;
  if (!text) return 0;
  const char* p = SkipBlanks(text);
  int value = 0, n = 0;
  for (; n < most && *p && *p != ' '; ++p, ++n) {
    const int d = DigitValueA(*p);
    if (d < 0) return 0;
    value = value * 10 + d;
  }
  *count = n;
  return value;
}

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

int DigitValueA(char c) { return plat::DecDigitValue(c); }
int HexDigitValueA(char c) { return plat::HexDigitValue(static_cast<unsigned char>(c)); }

int IsHexTextA(const char* text) {
  if (!text) return 0;
  for (; *text; ++text)
    if (HexDigitValueA(*text) < 0) return 0;
  return 1;
}

plat::HGLOBAL HexTextToBlock(int* count, const char* text) {
  if (count) *count = 0;
  const std::size_t length = text ? std::strlen(text) : 0;
  plat::HGLOBAL h = plat::GlobalAlloc(plat::GHND, length + 1);
  if (!h) return nullptr;
  auto* out = static_cast<unsigned char*>(plat::GlobalLock(h));
  int made = 0;
  char pair[2];
  int have = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] == '\r' || text[i] == '\n') continue;
    pair[have++] = text[i];
    if (have < 2) continue;
    const int hi = HexDigitValueA(pair[0]), lo = HexDigitValueA(pair[1]);
    out[made++] = hi < 0 || lo < 0 ? 0 : static_cast<unsigned char>(hi * 16 + lo);
    have = 0;
  }
  plat::GlobalUnlock(h);
  if (count) *count = made;
  return h;
}

int ParseTwoDigitsA(const char* text, int* count) { return ParseDigits(text, count, 2); }
int ParseFourDigitsA(const char* text, int* count) { return ParseDigits(text, count, 4); }

int ParseSignedA(const char* text, int* count) {
  *count = 0;
  if (!text) return 0;
  const char* p = SkipBlanks(text);
  bool negative = false;
  if (*p == '-') {
    negative = true;
    p = SkipBlanks(p + 1);
  }
  long long value = 0;
  int n = 0;
  for (; *p && *p != ' '; ++p, ++n) {
    const int d = DigitValueA(*p);
    if (d < 0) {
      n = 0;
      break;
    }
    if (value < 1'000'000'000'000LL) value = value * 10 + d;
  }
  *count = n;
  if (negative) value = -value;
  return static_cast<int>(value);
}

std::string IntToTextA(int value) { return std::to_string(value); }

void AppendDecimalA(std::string& text, unsigned value) { text += std::to_string(value); }

const char* UnescapeQuotedText(int* length, std::string& out, const char* text) {
  const char* next = ovn::UnescapeQuotedA(out, text);
  if (length) *length = static_cast<int>(out.size());
  return next;
}

const char* ReadWordA(std::string& out, const char* text, char delimiter) {
  return ovn::GetTokenExA(out, text, delimiter);
}

const char* ReadFieldA(std::string& out, const char* text, char delimiter) {
  out.clear();
  if (!text) return nullptr;
  const char* p = SkipBlanks(text);
  if (*p == '"') {
    p = ovn::UnescapeQuotedA(out, p + 1);
    if (delimiter && *p == delimiter) ++p;
    p = SkipBlanks(p);
    return *p ? p : nullptr;
  }
  if (delimiter) {
    while (*p && *p != delimiter) out.push_back(*p++);
    return *p ? p + 1 : nullptr;
  }
  while (*p && *p != ' ' && *p != '=') out.push_back(*p++);
  return *p ? p : nullptr;
}

const char* CopyUntilCharA(std::string& out, const char* text, char c) {
  out.clear();
  if (!text) return nullptr;
  const char* p = text;
  while (*p && *p != c) out.push_back(*p++);
  return *p ? p + 1 : nullptr;
}

const char* ReadValueA(std::string& out, const char* text, char delimiter) {
  out.clear();
  if (!text) return nullptr;
  const char* p = SkipBlanks(text);
  if (*p == '"') return ovn::UnescapeQuotedA(out, p + 1);
  while (*p && *p != delimiter) out.push_back(*p++);
  return p;
}

const char* ReadQuotedOrUntilA(std::string& out, const char* text, char delimiter) {
  out.clear();
  if (!text) return nullptr;
  const char* p = SkipBlanks(text);
  if (*p == '"') return ovn::UnescapeQuotedA(out, p + 1);
  p = text;
  while (*p && *p != delimiter) out.push_back(*p++);
  return p;
}

int SplitAtCharA(std::string& before, std::string& after, const char* text, char c) {
  const std::string_view t = text ? text : "";
  const std::size_t at = t.find(c);
  if (at == std::string_view::npos) {
    before.clear();
    after = t;
    return 0;
  }
  before = t.substr(0, at);
  after = t.substr(at + 1);
  return 1;
}

void SplitStringA(std::vector<std::string>& out, std::string_view text, char separator) {
  out.clear();
  if (text.empty()) return;
  for (;;) {
    const std::size_t at = text.find(separator);
    out.emplace_back(text.substr(0, at));
    if (at == std::string_view::npos) return;
    text.remove_prefix(at + 1);
  }
}

int JoinStringsA(std::string& out, int maximum, const std::vector<std::string>& pieces, char separator) {
  out.clear();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::size_t grown = out.size() + (i ? 1 : 0) + pieces[i].size();
    if (grown >= static_cast<std::size_t>(maximum < 0 ? 0 : maximum)) return -1;
    if (i) out.push_back(separator);
    out += pieces[i];
  }
  return static_cast<int>(out.size());
}

int HasPrefixA(const char* text, const char* prefix) {
  if (!text || !prefix) return 0;
  const std::size_t n = std::strlen(prefix);
  return std::strncmp(text, prefix, n) == 0 ? static_cast<int>(n) : 0;
}

const char* FindCharA(const char* text, char c) { return text && c ? std::strchr(text, c) : nullptr; }

const char* FindLastCharA(const char* text, char c) {
  if (!text) return nullptr;
  for (std::size_t i = std::strlen(text); i-- > 1;)
    if (text[i] == c) return text + i;
  return nullptr;
}

const char* FindTextA(const char* text, const char* pattern) {
  return text && pattern ? std::strstr(text, pattern) : nullptr;
}

int ContainsTextA(const char* text, const char* pattern) { return FindTextA(text, pattern) ? 1 : 0; }

int FindTextPosA(const char* text, const char* pattern, int* position, int matchCase) {
  if (!text || !pattern) return 0;
  constexpr std::size_t kMost = 8000;
  std::string t(text, strnlen(text, kMost)), p(pattern, strnlen(pattern, kMost));
  if (!matchCase) {
    for (char& c : t) c = Upper(c);
    for (char& c : p) c = Upper(c);
  }
  const std::size_t at = t.find(p);
  if (at == std::string::npos) return 0;
  if (position) *position = static_cast<int>(at);
  return 1;
}

int CopyMaxA(char* target, const char* source, int count) {
  int n = 0;
  for (; n < count; ++n) {
    target[n] = source[n];
    if (!source[n]) break;
  }
  return n;
}

void RemoveCharsA(std::string& text, std::string_view set) {
  std::erase_if(text, [&](char c) { return set.find(c) != std::string_view::npos; });
}

void PadLeftZerosA(std::string& text, std::size_t length) {
  if (text.size() < length) text.insert(0, length - text.size(), '0');
}

void PadRightBlanksA(std::string& text, std::size_t length) {
  if (text.size() < length) text.append(length - text.size(), ' ');
}

void PadRightBlanksCutA(std::string& text, std::size_t length) { text.resize(length, ' '); }

int TrimRightBlanksA(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return static_cast<int>(text.size()) - 1;
}

int ExtensionDotPosA(std::string_view text) {
  int last = -1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '.') continue;
    if (i + 1 < text.size() && text[i + 1] == '.') {
      ++i;
      continue;
    }
    last = static_cast<int>(i);
  }
  return last;
}

}  // namespace drvutil
