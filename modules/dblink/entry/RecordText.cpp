#include "modules/dblink/entry/RecordText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace dblink {

namespace {

// Eight characters compared at a time: every value of every record is scanned. The last
// eight are taken whole, overlapping those before; a shorter value is spread over eight
// lanes by repeating its first character, which adds no mark it does not hold.
using Lanes = std::uint16_t __attribute__((vector_size(16)));

bool NeedsQuotes(std::u16string_view value, char16_t separator) {
  const std::size_t n = value.size();
  if (n == 0) return false;
  // each mark spread over all lanes: clang takes no bare scalar of another type here
  const Lanes sep = Lanes{} + std::uint16_t(separator), quote = Lanes{} + std::uint16_t(u'"'),
              cr = Lanes{} + std::uint16_t(u'\r'), lf = Lanes{} + std::uint16_t(u'\n');
  const auto any = [&](const char16_t* at) {
    Lanes c;
    std::memcpy(&c, at, sizeof c);
    const auto hit = (c == sep) | (c == quote) | (c == cr) | (c == lf);
    std::uint64_t half[2];
    std::memcpy(half, &hit, sizeof half);
    return (half[0] | half[1]) != 0;
  };
  if (n < 8) {
    char16_t lanes[8];
    std::fill_n(lanes, 8, value[0]);
    std::copy_n(value.data(), n, lanes);
    return any(lanes);
  }
  for (std::size_t i = 0; i + 8 < n; i += 8)
    if (any(value.data() + i)) return true;
  return any(value.data() + n - 8);
}

}  // namespace

void AppendRecordValue(std::u16string& record, std::u16string_view value, char16_t separator, bool first) {
  if (!first) record.push_back(separator);
  const std::size_t start = record.size();
  record += value;
  QuoteRecordValue(record, start, separator);
}

void QuoteRecordValue(std::u16string& record, std::size_t start, char16_t separator) {
  if (!NeedsQuotes(std::u16string_view(record).substr(start), separator)) return;
  const std::u16string value = record.substr(start);
  record.resize(start);
  record.push_back(u'"');
  for (char16_t c : value) {
    if (c == u'"') record.push_back(u'"');
    record.push_back(c);
  }
  record.push_back(u'"');
}

std::vector<std::u16string> SplitRecordText(std::u16string_view record, char16_t separator) {
  std::vector<std::u16string> values;
  std::u16string current;
  bool quoted = false;
  bool atStart = true;
  for (std::size_t i = 0; i < record.size(); ++i) {
    char16_t c = record[i];
    if (quoted) {
      if (c == u'"') {
        if (i + 1 < record.size() && record[i + 1] == u'"') {
          current.push_back(u'"');
          ++i;
        } else {
          quoted = false;
        }
      } else {
        current.push_back(c);
      }
    } else if (c == separator) {
      values.push_back(std::move(current));
      current.clear();
      atStart = true;
      continue;
    } else if (c == u'"' && atStart) {
      quoted = true;
    } else {
      current.push_back(c);
    }
    atStart = false;
  }
  values.push_back(std::move(current));
  return values;
}

}  // namespace dblink
