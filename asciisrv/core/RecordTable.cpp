#include "asciisrv/core/RecordTable.h"

#include <algorithm>

#include "asciisrv/core/RecordSplit.h"

namespace asciisrv {
namespace {

std::vector<std::uint16_t> DataFieldLengths(const DataFileSetup& setup) {
  std::vector<std::uint16_t> lengths;
  for (int i = 0; i < setup.dataFieldCount && i < static_cast<int>(setup.fields.size()); ++i)
    lengths.push_back(
        static_cast<std::uint16_t>(std::clamp(setup.fields[static_cast<std::size_t>(i)].length, 0, 0xFFFF)));
  return lengths;
}

}  // namespace

bool CutsRecords(const DataFileSetup& setup) {
  if (setup.dataFieldCount <= 0) return false;
  if (!setup.fixedFieldLength) return setup.separator != 0;
  const std::vector<std::uint16_t> lengths = DataFieldLengths(setup);
  return std::all_of(lengths.begin(), lengths.end(), [](std::uint16_t l) { return l > 0; });
}

std::vector<std::u16string> RecordValues(const DataFileSetup& setup, const std::u16string& line) {
  if (setup.fixedFieldLength) return SplitFixedLengthRecord(DataFieldLengths(setup), line);
  return SplitRecord(line, setup.separator, setup.quoteIsNormalChar != 0);
}

RecordTable BuildRecordTable(const DataFileSetup& setup, const std::vector<std::u16string>& lines) {
  RecordTable t;
  if (lines.empty()) return t;
  t.wholeLines = !CutsRecords(setup);
  if (!t.wholeLines)
    for (int i = 0; i < setup.dataFieldCount; ++i) t.columns.push_back(setup.fields[static_cast<std::size_t>(i)].name);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    std::vector<std::u16string> row =
        t.wholeLines ? std::vector<std::u16string>{lines[n]} : RecordValues(setup, lines[n]);
    if (row.empty()) row.emplace_back();
    t.rows.push_back(std::move(row));
    t.lineOfRow.push_back(n);
  }
  return t;
}

}  // namespace asciisrv
