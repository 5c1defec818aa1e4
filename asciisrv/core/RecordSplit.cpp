#include "asciisrv/core/RecordSplit.h"

#include <algorithm>

namespace asciisrv {
namespace {

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The quoted value starting after the opening quote at `i`; `i` ends after the closing one.
std::u16string QuotedValue(std::u16string_view line, std::size_t& i) {
  std::u16string value;
  while (i < line.size()) {
    // the plain run up to the next quote or backslash goes in whole
    const std::size_t stop = std::min(line.find_first_of(u"\"\\", i), line.size());
    value.append(line.substr(i, stop - i));
    i = stop;
    if (i >= line.size() || line[i] == u'"') break;
    ++i;  // the backslash
    if (i >= line.size()) {
      value += u'\\';
      break;
    }
    switch (line[i]) {
      case u'"':
        value += u'"';
        ++i;
        break;
      case u'\\':
        value += u'\\';
        ++i;
        break;
      case u'n':
        value += u'\n';
        ++i;
        break;
      case u'r':
        value += u'\r';
        ++i;
        break;
      case u't':
        value += u'\t';
        ++i;
        break;
      case u'x':
        if (i + 2 < line.size() && HexDigit(line[i + 1]) >= 0 && HexDigit(line[i + 2]) >= 0) {
          value += static_cast<char16_t>(HexDigit(line[i + 1]) * 16 + HexDigit(line[i + 2]));
          i += 3;
        } else {
          value += u'\\';
        }
        break;
      default:
        value += u'\\';  // stays with the character after it, which the next run takes
        break;
    }
  }
  if (i < line.size()) ++i;  // the closing quote
  return value;
}

}  // namespace

std::vector<std::u16string> SplitRecord(std::u16string_view line, char16_t separator, bool quoteIsNormal) {
  std::vector<std::u16string> values;
  if (separator == 0) {
    values.emplace_back(line);
    return values;
  }
  std::size_t i = 0;
  bool more = !line.empty();
  while (more) {
    std::size_t first = i;
    while (!quoteIsNormal && first < line.size() && line[first] == u' ') ++first;
    if (!quoteIsNormal && first < line.size() && line[first] == u'"' && separator != u'"') {
      i = first + 1;
      values.push_back(QuotedValue(line, i));
      if (i < line.size() && line[i] == u'"') ++i;
      while (i < line.size() && line[i] == u' ') ++i;
      if (i < line.size() && line[i] == separator) {
        ++i;
        more = true;  // a separator always has a value after it, empty at the end
      } else {
        more = i < line.size();
      }
      continue;
    }
    const std::size_t end = line.find(separator, i);
    if (end == std::u16string_view::npos) {
      values.emplace_back(line.substr(i));
      more = false;
    } else {
      values.emplace_back(line.substr(i, end - i));
      i = end + 1;
    }
  }
  return values;
}

std::vector<std::u16string> SplitFixedLengthRecord(const std::vector<std::uint16_t>& lengths,
                                                   std::u16string_view line) {
  std::vector<std::u16string> values(lengths.size());
  for (std::size_t n = 0; n < lengths.size() && !line.empty(); ++n) {
    const std::size_t take = std::min<std::size_t>(lengths[n], line.size());
    values[n] = line.substr(0, take);
    line.remove_prefix(take);
  }
  return values;
}

}  // namespace asciisrv
