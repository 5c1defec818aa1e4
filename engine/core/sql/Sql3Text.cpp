#include "engine/core/sql/Sql3Text.h"

#include "engine/core/util/Numbers.h"

namespace sqltext {

int ParseInt(std::u16string_view text, int* digits) {
  int count = 0;
  int value = ovn::ParseIntW(std::u16string(text).c_str(), &count);
  if (digits) *digits = count;
  return value;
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
