#include "modules/dsbridge/ui/FilterLines.h"

namespace dsbridge {

namespace {

bool StartsWith(std::u16string_view text, std::size_t at, std::u16string_view word) {
  return text.substr(at, word.size()) == word;
}

// The connector word at the position, or empty.
std::u16string_view ConnectorAt(std::u16string_view text, std::size_t at) {
  for (std::u16string_view w : {std::u16string_view(u"AND"), std::u16string_view(u"OR"), std::u16string_view(u"NOT")})
    if (StartsWith(text, at, w)) return w;
  return {};
}

// Where the condition that starts at `at` ends.
std::size_t ConditionEnd(std::u16string_view text, std::size_t at) {
  bool quoted = false;
  for (std::size_t i = at; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (quoted) {
      if (c != u'\'') continue;
      // A doubled quote is a quote inside the value.
      if (i + 1 < text.size() && text[i + 1] == u'\'') {
        ++i;
        continue;
      }
      // The condition goes on up to a connector or parenthesis, so that nothing after the
      // value (lower-case words among it) is lost.
      quoted = false;
      continue;
    }
    if (c == u'\'') {
      quoted = true;
    } else if (c == u'[') {
      // A name in brackets may hold a connector word ([COLOR]).
      const std::size_t close = text.find(u']', i);
      if (close == std::u16string_view::npos) return text.size();
      i = close;
    } else if (c == u'(' || c == u')' || !ConnectorAt(text, i).empty()) {
      return i;
    }
  }
  return text.size();
}

}  // namespace

std::u16string TrimSpacesTabs(std::u16string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && (text[b] == u' ' || text[b] == u'\t')) ++b;
  while (e > b && (text[e - 1] == u' ' || text[e - 1] == u'\t')) --e;
  return std::u16string(text.substr(b, e - b));
}

std::vector<std::u16string> SplitFilterLines(std::u16string_view filter) {
  std::vector<std::u16string> lines;
  std::size_t at = 0;
  while (at < filter.size()) {
    const char16_t c = filter[at];
    if (c == u'(' || c == u')') {
      lines.emplace_back(1, c);
      ++at;
      continue;
    }
    const std::u16string_view word = ConnectorAt(filter, at);
    if (!word.empty()) {
      lines.emplace_back(word);
      at += word.size();
      continue;
    }
    if (c == u'[') {
      const std::size_t end = ConditionEnd(filter, at);
      lines.push_back(std::u16string(kFilterLinePrefix) + TrimSpacesTabs(filter.substr(at, end - at)));
      at = end;
      continue;
    }
    ++at;
  }
  return lines;
}

std::u16string JoinFilterLines(const std::vector<std::u16string>& lines) {
  std::u16string out;
  for (const std::u16string& line : lines) {
    const std::u16string t = TrimSpacesTabs(line);
    if (t.empty()) continue;
    // No blank inside parentheses, so that split lines join back to the text they came from.
    if (!out.empty() && out.back() != u'(' && t != u")") out += u' ';
    out += t;
  }
  return TrimSpacesTabs(out);
}

std::u16string QuoteFilterValue(int sqlType, std::u16string_view value) {
  switch (sqlType) {
    case 1:
    case 12:
    case -1:
    case -8:
    case -9:
    case -10: {
      std::u16string out = u"'";
      for (char16_t c : value) {
        out += c;
        if (c == u'\'') out += c;
      }
      return out + u"'";
    }
    case 9:
    case 10:
    case 11:
      return u"#" + std::u16string(value) + u"#";
    default:
      return std::u16string(value);
  }
}

}  // namespace dsbridge
