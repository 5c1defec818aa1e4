#include "modules/langstrings/LangFileParser.h"

#include <cstring>
#include <unordered_map>

#include "platform/text/Codepage.h"
#include "platform/text/Digits.h"

namespace langstrings {
namespace {

bool IsBlank(char c) { return c == ' '; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Cuts a line at the first ";" outside double quotes.
std::string_view StripComment(std::string_view s) {
  bool inside = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '"')
      inside = !inside;
    else if (s[i] == ';' && !inside)
      return s.substr(0, i);
  }
  return s;
}

std::u16string Lower(std::u16string s) {
  for (auto& c : s)
    if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
  return s;
}

}  // namespace

std::vector<std::string_view> LogicalLines(std::string_view file) {
  std::vector<std::string_view> lines;
  std::size_t i = 0;
  while (i < file.size()) {
    std::size_t start = i;
    while (i < file.size() && file[i] != '\r' && file[i] != '\n' && i - start < kMaxLineBytes) ++i;
    std::string_view line = file.substr(start, i - start);
    if (i < file.size() && (file[i] == '\r' || file[i] == '\n')) ++i;
    line = TrimBlanks(line);
    if (line.empty() || line.front() == ';') continue;
    line = TrimBlanks(StripComment(line));
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

std::string TakeToken(std::string_view& line) {
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  std::string out;
  if (line.empty()) return out;
  if (line.front() != '"') {
    std::size_t end = 0;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    out.assign(line.substr(0, end));
    line.remove_prefix(end < line.size() ? end + 1 : end);
    return out;
  }
  std::size_t i = 1;
  while (i < line.size() && line[i] != '"') {
    char c = line[i];
    if (c != '\\' || i + 1 >= line.size()) {  // a backslash at the end of the line is kept
      out.push_back(c);
      ++i;
      continue;
    }
    char n = line[i + 1];
    switch (n) {
      case '"':
        out.push_back('"');
        i += 2;
        break;
      case '\\':
        out.push_back('\\');
        i += 2;
        break;
      case 'n':
        out.push_back('\n');
        i += 2;
        break;
      case 'r':
        out.push_back('\r');
        i += 2;
        break;
      case 't':
        out.push_back('\t');
        i += 2;
        break;
      case 'x': {
        int hi = i + 2 < line.size() ? plat::HexDigitValue(line[i + 2]) : -1;
        int lo = i + 3 < line.size() ? plat::HexDigitValue(line[i + 3]) : -1;
        if (hi >= 0 && lo >= 0) {
          out.push_back(static_cast<char>(hi * 16 + lo));
          i += 4;
        } else {
          i += 2;  // "\x" without two hex digits is dropped
        }
        break;
      }
      default:
        out.push_back('\\');
        out.push_back(n);
        i += 2;
        break;
    }
  }
  if (i < line.size()) ++i;  // closing quote
  if (i < line.size() && IsBlank(line[i])) ++i;
  line.remove_prefix(i);
  return out;
}

namespace {

// Each key of an id table with its text number (the low 16 bits; the first entry of a key
// counts), so that a file's lines are found at once rather than each against the whole
// table. A first entry with a count in its upper 16 bits holds that many entries; any
// other table ends at the number -1.
std::unordered_map<std::string_view, std::int32_t> IndexIds(const tagTEXTTABLE* ids) {
  std::unordered_map<std::string_view, std::int32_t> index;
  if (!ids) return index;
  auto add = [&](const tagTEXTTABLE& e) {
    if (e.key) index.emplace(e.key, e.number & 0xFFFF);
  };
  const std::uint32_t counted = static_cast<std::uint32_t>(ids[0].number) >> 16;
  if (counted > 0 && ids[0].number != -1) {
    for (std::uint32_t i = 0; i < counted; ++i) add(ids[i]);
  } else {
    for (const tagTEXTTABLE* e = ids; e->number != -1; ++e) add(*e);
  }
  return index;
}

}  // namespace

std::vector<ParsedText> ParseLanguageFile(std::string_view file, const ParseOptions& options) {
  std::vector<ParsedText> texts;
  const bool multi = !options.sectionHeader.empty();
  bool inSection = false;
  const auto ids = IndexIds(options.ids);
  for (std::string_view line : LogicalLines(file)) {
    std::string key = TakeToken(line);
    std::u16string wideKey = plat::ToUtf16(key, options.codePage);
    if (multi) {
      if (!inSection) {
        inSection = Lower(wideKey) == options.sectionHeader;
        continue;
      }
      if (!key.empty() && key.front() == '[' && key.back() == ']') break;
    }
    std::int32_t number = kNoIdTable;
    if (options.ids) {
      const auto found = ids.find(key);
      if (found == ids.end()) continue;
      number = found->second;
    }
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    if (line.empty() || line.front() != '=') continue;
    line.remove_prefix(1);
    std::u16string text = plat::ToUtf16(TakeToken(line), options.codePage);
    if (text.size() > kMaxTextChars) text.resize(kMaxTextChars);
    if (wideKey.size() > kMaxKeyChars) wideKey.resize(kMaxKeyChars);
    texts.push_back({number, std::move(wideKey), std::move(text)});
    if (texts.size() == kMaxTexts) break;
  }
  return texts;
}

}  // namespace langstrings
