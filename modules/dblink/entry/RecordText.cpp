#include "modules/dblink/entry/RecordText.h"

#include <cstdint>
#include <cstring>

namespace dblink {

namespace {

// Eight characters compared at a time: every value of every record is scanned.
using Lanes = std::uint16_t __attribute__((vector_size(16)));

bool NeedsQuotes(std::u16string_view value, char16_t separator) {
  // each mark spread over all lanes: clang takes no bare scalar of another type here
  const Lanes sep = Lanes{} + std::uint16_t(separator), quote = Lanes{} + std::uint16_t(u'"'),
              cr = Lanes{} + std::uint16_t(u'\r'), lf = Lanes{} + std::uint16_t(u'\n');
  std::size_t i = 0;
  for (; i + 8 <= value.size(); i += 8) {
    Lanes c;
    std::memcpy(&c, value.data() + i, sizeof c);
    const auto hit = (c == sep) | (c == quote) | (c == cr) | (c == lf);
    std::uint64_t half[2];
    std::memcpy(half, &hit, sizeof half);
    if (half[0] | half[1]) return true;
  }
  for (; i < value.size(); ++i) {
    const char16_t c = value[i];
    if (c == separator || c == u'"' || c == u'\r' || c == u'\n') return true;
  }
  return false;
}

}  // namespace

void AppendRecordValue(std::u16string& record, std::u16string_view value, char16_t separator, bool first) {
  if (!first) record.push_back(separator);
  if (!NeedsQuotes(value, separator)) {
    record += value;
    return;
  }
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
