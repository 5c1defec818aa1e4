#include "engine/core/sql/Sql3Text.h"

#include "platform/text/Numbers.h"

namespace sqltext {

int ParseInt(std::u16string_view text, int* digits) {
  int count = 0;
  int value = ovn::ParseIntW(std::u16string(text).c_str(), &count);
  if (digits) *digits = count;
  return value;
}

bool ParseRowId(std::u16string_view text, long long* row) {
  while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
  bool negative = !text.empty() && text.front() == u'-';
  if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) text.remove_prefix(1);
  if (text.empty() || text.size() > 19) return false;
  unsigned long long value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
    value = value * 10 + static_cast<unsigned>(c - u'0');
  }
  const unsigned long long limit = negative ? 9223372036854775808ull : 9223372036854775807ull;
  if (value > limit) return false;
  if (row) *row = negative ? static_cast<long long>(0 - value) : static_cast<long long>(value);
  return true;
}

std::u16string BlobDefault(std::u16string_view text) {
  auto hex = [](char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
  };
  if (text.size() >= 3 && (text[0] == u'X' || text[0] == u'x') && text[1] == u'\'' && text.back() == u'\'') {
    std::u16string_view digits = text.substr(2, text.size() - 3);
    bool ok = digits.size() % 2 == 0;
    for (char16_t c : digits) ok = ok && hex(c);
    if (ok) return std::u16string(text);
  }
  return u"'" + DecorateSQLite3Data(text) + u"'";
}

std::u16string DecorateSQLite3Data(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size() + 2);
  for (char16_t c : text) {
    out += c;
    if (c == u'\'') out += c;
  }
  return out;
}

std::u16string QuoteIdentifier(std::u16string_view name) {
  std::u16string out = u"`";
  for (char16_t c : name) {
    out += c;
    if (c == u'`') out += c;
  }
  out += u'`';
  return out;
}

}  // namespace sqltext
