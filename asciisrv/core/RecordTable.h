// The records of a data file as the lists of the dialogs show them: one column per data
// field when the set-up can cut the records (fixed lengths all above 0, or a separator),
// else one column of whole lines. The list widget only shows what this gives.
#pragma once
#include <string>
#include <vector>

#include "asciisrv/core/SetupBlock.h"

namespace asciisrv {

struct RecordTable {
  // Column titles; empty for the one column of whole lines (its title is IDS_FILEDATA).
  std::vector<std::u16string> columns;
  bool wholeLines = false;
  std::vector<std::vector<std::u16string>> rows;
  // For each row the index of its line.
  std::vector<std::size_t> lineOfRow;
};

// Whether the set-up cuts records into data fields.
bool CutsRecords(const DataFileSetup& setup);
// The values of one record by the set-up (fixed lengths or separator and quote rule).
std::vector<std::u16string> RecordValues(const DataFileSetup& setup, const std::u16string& line);
RecordTable BuildRecordTable(const DataFileSetup& setup, const std::vector<std::u16string>& lines);

}  // namespace asciisrv
