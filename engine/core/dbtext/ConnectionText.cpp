#include "engine/core/dbtext/ConnectionText.h"

namespace ovn::dbtext {

bool IsPlainOdbcValue(std::u16string_view value) {
  if (value.find_first_of(u";{}") != std::u16string_view::npos) return false;
  if (!value.empty() && (ovn::IsWhiteSpace(value.front()) || ovn::IsWhiteSpace(value.back()))) return false;
  return true;
}

std::u16string BraceOdbcValue(std::u16string_view value) {
  std::u16string out = u"{";
  for (char16_t c : value) {
    out += c;
    if (c == u'}') out += u'}';
  }
  out += u'}';
  return out;
}

std::u16string QuoteOdbcValue(std::u16string_view value) {
  return IsPlainOdbcValue(value) ? std::u16string(value) : BraceOdbcValue(value);
}

std::vector<OdbcEntry> SplitOdbcEntries(std::u16string_view text) {
  std::vector<OdbcEntry> entries;
  std::size_t i = 0;
  while (i < text.size()) {
    OdbcEntry e;
    std::size_t start = i;
    while (i < text.size() && text[i] != u'=' && text[i] != u';') ++i;
    e.key.assign(text.substr(start, i - start));
    if (i < text.size() && text[i] == u'=') {
      e.hasEquals = true;
      ++i;
      std::size_t v = i;
      while (v < text.size() && ovn::IsWhiteSpace(text[v])) ++v;
      if (v < text.size() && text[v] == u'{') {
        // A braced value runs to the first '}' that is not doubled.
        std::size_t j = v + 1;
        while (j < text.size()) {
          if (text[j] == u'}') {
            if (j + 1 < text.size() && text[j + 1] == u'}') {
              j += 2;
              continue;
            }
            ++j;
            break;
          }
          ++j;
        }
        while (j < text.size() && text[j] != u';') ++j;
        e.value.assign(text.substr(i, j - i));
        i = j;
      } else {
        std::size_t j = i;
        while (j < text.size() && text[j] != u';') ++j;
        e.value.assign(text.substr(i, j - i));
        i = j;
      }
    }
    if (i < text.size() && text[i] == u';') ++i;
    if (!e.key.empty() || e.hasEquals) entries.push_back(std::move(e));
  }
  return entries;
}

std::u16string UnquoteOdbcValue(std::u16string_view value) {
  std::u16string v = ovn::Trim(value);
  if (v.size() < 2 || v.front() != u'{') return std::u16string(value);
  std::u16string out;
  for (std::size_t i = 1; i < v.size(); ++i) {
    if (v[i] == u'}') {
      if (i + 1 < v.size() && v[i + 1] == u'}') {
        out += u'}';
        ++i;
        continue;
      }
      break;
    }
    out += v[i];
  }
  return out;
}

bool IsPasswordKey(std::u16string_view key) {
  std::u16string k = ovn::ToUpper(ovn::Trim(key));
  return k.find(u"PWD") != std::u16string::npos || k.find(u"PASSWD") != std::u16string::npos ||
         k.find(u"PASSWORD") != std::u16string::npos;
}

namespace {

std::u16string JoinEntries(std::u16string_view text, bool passwords) {
  std::u16string out;
  for (const OdbcEntry& e : SplitOdbcEntries(text)) {
    if (IsPasswordKey(e.key) != passwords) continue;
    out += e.key;
    if (e.hasEquals) out += u'=' + e.value;
    out += u';';
  }
  return out;
}

bool IsKeyChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::u16string RemovePasswordEntries(std::u16string_view text) { return JoinEntries(text, false); }
std::u16string PasswordEntries(std::u16string_view text) { return JoinEntries(text, true); }

std::u16string ConnectionStringForDisplay(std::u16string_view text) {
  std::u16string out;
  for (const OdbcEntry& e : SplitOdbcEntries(text)) {
    std::u16string key = ovn::ToUpper(ovn::Trim(e.key));
    if ((key.empty() && !e.hasEquals) || key.starts_with(u"ODBC") || key.starts_with(u"APP") || IsPasswordKey(e.key))
      continue;
    out += e.key;
    if (e.hasEquals) out += u'=' + e.value;
    out += u';';
  }
  return out;
}

std::string RedactPasswords(std::string_view line) {
  std::string out;
  std::size_t i = 0;
  while (i < line.size()) {
    if (!IsKeyChar(line[i]) || (i > 0 && IsKeyChar(line[i - 1]))) {
      out += line[i++];
      continue;
    }
    // A word: is it a password key followed by '='?
    std::size_t w = i;
    while (w < line.size() && IsKeyChar(line[w])) ++w;
    std::u16string word;
    for (std::size_t k = i; k < w; ++k) word += char16_t(static_cast<unsigned char>(line[k]));
    std::size_t eq = w;
    while (eq < line.size() && (line[eq] == ' ' || line[eq] == '\t')) ++eq;
    if (eq >= line.size() || line[eq] != '=' || !IsPasswordKey(word)) {
      out.append(line.substr(i, w - i));
      i = w;
      continue;
    }
    std::size_t v = eq + 1;
    while (v < line.size() && (line[v] == ' ' || line[v] == '\t')) ++v;
    if (v < line.size() && line[v] == '{') {
      ++v;
      while (v < line.size()) {
        if (line[v] == '}') {
          if (v + 1 < line.size() && line[v + 1] == '}') {
            v += 2;
            continue;
          }
          ++v;
          break;
        }
        ++v;
      }
    }
    while (v < line.size() && line[v] != ';' && line[v] != '\r' && line[v] != '\n') ++v;
    if (v < line.size() && line[v] == ';') ++v;
    i = v;
  }
  return out;
}

void SplitToStringArray(std::vector<std::u16string>& parts, std::u16string_view text, char16_t separator) {
  parts.clear();
  if (text.empty()) return;
  std::size_t start = 0;
  while (true) {
    std::size_t sep = text.find(separator, start);
    parts.push_back(ovn::Trim(text.substr(start, sep == std::u16string_view::npos ? sep : sep - start)));
    if (sep == std::u16string_view::npos) break;
    start = sep + 1;
  }
}

std::u16string RemoveFromSemicolonList(std::u16string_view list, const char16_t* prefix) {
  std::vector<std::u16string> parts;
  SplitToStringArray(parts, list, u';');
  std::u16string_view p = prefix ? std::u16string_view(prefix) : std::u16string_view();
  std::u16string out;
  for (const std::u16string& part : parts) {
    if (part.empty()) continue;
    if (prefix && part.compare(0, p.size(), p) == 0) continue;
    out += part;
    out += u';';
  }
  return out;
}

}  // namespace ovn::dbtext
