#include "modules/dsbridge/core/ListText.h"

#include <vector>

#include "platform/text/Tokens.h"

namespace dsbridge {

namespace {

std::vector<std::u16string_view> Entries(std::u16string_view list, std::u16string_view separator) {
  std::vector<std::u16string_view> out;
  for (;;) {
    const std::size_t at = list.find(separator);
    out.push_back(list.substr(0, at));
    if (at == std::u16string_view::npos) return out;
    list.remove_prefix(at + separator.size());
  }
}

std::u16string Join(const std::vector<std::u16string_view>& entries, std::u16string_view separator) {
  std::u16string out;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i) out += separator;
    out += entries[i];
  }
  return out;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

int CountOccurrences(std::u16string_view text, std::u16string_view part) {
  if (part.empty()) return 0;
  int n = 0;
  for (std::size_t at = text.find(part); at != std::u16string_view::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::u16string MoveListItem(std::u16string_view list, int from, int to, std::u16string_view separator) {
  if (separator.empty()) return std::u16string(list);
  std::vector<std::u16string_view> entries = Entries(list, separator);
  if (from < 0 || static_cast<std::size_t>(from) >= entries.size() || to < 0) return std::u16string(list);
  const std::u16string_view moved = entries[static_cast<std::size_t>(from)];
  entries.erase(entries.begin() + from);
  const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(to), entries.size());
  entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), moved);
  return Join(entries, separator);
}

std::u16string FitListItemCount(std::u16string_view list, int count, std::u16string_view separator) {
  if (separator.empty() || count < 1) return std::u16string(list);
  std::vector<std::u16string_view> entries = Entries(list, separator);
  entries.resize(static_cast<std::size_t>(count));
  return Join(entries, separator);
}

std::size_t SplitListItem(std::u16string& out, std::u16string_view text, char16_t separator) {
  out.clear();
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'[') ++depth;
    if (c == u']' && depth > 0) --depth;
    if (c == separator && depth == 0) {
      std::size_t next = i + 1;
      while (next < text.size() && text[next] == u' ') ++next;
      return next;
    }
    out += c;
  }
  return text.size();
}

int CountListSeparators(std::u16string_view text, char16_t separator) {
  int depth = 0, n = 0;
  for (char16_t c : text) {
    if (c == u'[') ++depth;
    if (c == u']' && depth > 0) --depth;
    if (c == separator && depth == 0) ++n;
  }
  return n;
}

std::size_t ReadListItem(std::u16string& out, std::u16string_view text, char16_t separator) {
  out.clear();
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i < text.size() && text[i] == u'"') {
    // The unescaping reader works on a terminated text.
    const std::u16string rest(text.substr(i + 1));
    const char16_t* end = ovn::UnescapeQuotedW(out, rest.c_str());
    i += 1 + static_cast<std::size_t>(end - rest.c_str());
  } else {
    while (i < text.size() && text[i] != separator) out += text[i++];
    while (!out.empty() && IsBlank(out.back())) out.pop_back();
  }
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i < text.size() && text[i] == separator) {
    ++i;
    while (i < text.size() && IsBlank(text[i])) ++i;
  }
  return i;
}

int FindCharIndex(std::u16string_view text, char16_t c) {
  const std::size_t at = text.find(c);
  return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
}

int DigitValueW(char16_t c) { return c >= u'0' && c <= u'9' ? c - u'0' : -1; }

int HexDigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

int ParseHexByte(char16_t high, char16_t low, std::uint8_t& out) {
  const int h = HexDigitValue(high), l = HexDigitValue(low);
  if (h < 0 || l < 0) return 0;
  out = static_cast<std::uint8_t>(h * 16 + l);
  return 1;
}

int CompareCountW(std::u16string_view left, std::u16string_view right, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const int l = i < left.size() ? left[i] : 0;
    const int r = i < right.size() ? right[i] : 0;
    if (l != r) return l - r;
    if (l == 0) return 0;
  }
  return 0;
}

std::uint32_t ParseUnsignedW(std::u16string_view text, int& digits) {
  digits = 0;
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  std::uint32_t value = 0;
  for (; i < text.size() && DigitValueW(text[i]) >= 0; ++i, ++digits)
    value = value * 10 + static_cast<std::uint32_t>(DigitValueW(text[i]));
  return value;
}

}  // namespace dsbridge
