#include "platform/text/WideStrings.h"

#include "platform/text/Codepage.h"

namespace ovn {
namespace {
char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }
char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }
}  // namespace

bool IsWhiteSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

void SplitString(std::vector<std::u16string>& out, std::u16string_view text, char16_t separator) {
  out.clear();
  if (text.empty()) return;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == separator) {
      out.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  out.emplace_back(text.substr(start));
}

void SplitText(std::vector<std::u16string>& out, const char16_t* text, char16_t separator) {
  SplitString(out, text ? std::u16string_view(text) : std::u16string_view(), separator);
}

std::u16string JoinStrings(const std::vector<std::u16string>& list, std::u16string_view separator) {
  std::u16string out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i) out += separator;
    out += list[i];
  }
  return out;
}

int JoinStrings(char16_t* buffer, int size, const std::vector<std::u16string>& list, char16_t separator) {
  if (!buffer || size <= 0) return list.empty() ? 0 : -1;
  buffer[0] = 0;
  std::size_t len = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::size_t need = len + (i ? 1 : 0) + list[i].size() + 1;
    if (need > static_cast<std::size_t>(size)) return -1;
    if (i) buffer[len++] = separator;
    list[i].copy(buffer + len, list[i].size());
    len += list[i].size();
    buffer[len] = 0;
  }
  return static_cast<int>(len);
}

int CompareNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return 1;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return 1;
  return 0;
}

void ReplaceAll(std::u16string& text, std::u16string_view search, std::u16string_view replacement) {
  if (search.empty()) return;
  std::size_t pos = 0;
  while ((pos = text.find(search, pos)) != std::u16string::npos) {
    text.replace(pos, search.size(), replacement);
    pos += replacement.size();
  }
}

std::u16string ToLower(std::u16string_view text) {
  std::u16string out(text);
  for (auto& c : out) c = Lower(c);
  return out;
}

std::u16string ToUpper(std::u16string_view text) {
  std::u16string out(text);
  for (auto& c : out) c = Upper(c);
  return out;
}

std::u16string Trim(std::u16string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && IsWhiteSpace(text[b])) ++b;
  while (e > b && IsWhiteSpace(text[e - 1])) --e;
  return std::u16string(text.substr(b, e - b));
}

std::u16string TrimLeadingBlanks(std::u16string_view text) {
  std::size_t b = 0;
  while (b < text.size() && text[b] == u' ') ++b;
  return std::u16string(text.substr(b));
}

std::u16string Utf8StringToWide(std::string_view utf8) { return plat::Utf8ToUtf16(utf8); }

}  // namespace ovn
