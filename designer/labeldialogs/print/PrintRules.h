// The print dialog's rules without widgets: the default print file, the printer mask of the
// settings file, whole numbers typed into its entries, the labels to skip, the total shown
// for a record run, the driver's quantity rule and the cut option shown at opening.
#pragma once
#include <array>
#include <optional>
#include <string>

namespace designer::print {

inline constexpr int kPrinterSlots = 100;
using PrinterMask = std::array<bool, kPrinterSlots>;

// The label's file name part with every "." made "_" and ".prn" appended; an unnamed label
// is `untitled` followed by ".lblu". Joined to `folder` when that is not empty.
std::u16string DefaultPrintFileName(const std::u16string& labelPath, const std::u16string& untitled,
                                    const std::u16string& folder);
// The folder joined with a file name ("/" between them unless the folder ends in one).
std::u16string JoinPath(const std::u16string& folder, const std::u16string& name);
std::u16string FileNamePart(const std::u16string& path);
std::u16string FolderPart(const std::u16string& path);

// `[PRINT] PrinterMask`: character n "1" sets slot n; anything else, a short text or a
// longer one reads as unset for the slots it does not cover.
PrinterMask ParsePrinterMask(const std::u16string& text);
// Always exactly 100 characters of "0" and "1".
std::u16string FormatPrinterMask(const PrinterMask& mask);

// A signed whole number filling the whole text (blanks around allowed); none otherwise.
std::optional<long long> ParseWholeNumber(const std::u16string& text);

// Labels to skip on the first sheet of a multi-up label: fewer than its labels.
bool SkipAccepted(long long skip, int columns, int rows);

// Record quantity values of the record quantity box.
enum RecordQuantity { kQuantityFromColumn = 1, kQuantityPerSelectedRecord = 2, kQuantityEveryRecord = 3 };
// Print selections of a database label.
enum PrintSelection { kSelectCurrent = 0, kSelectAll = 1, kSelectSelected = 2 };
// The total of a run over all records: copies times the NoLabels sum (value 1) or the record
// count (value 3), less the labels to skip; shown only when positive, never for the other
// selections or quantity values.
std::optional<long long> TotalLabels(int selection, int quantityValue, long long copies, long long noLabelsSum,
                                     long long recordCount, long long skip);

// What the driver's quantity rule (printer function 114) leaves of the copies entries.
struct QuantityRule {
  bool copiesEnabled = true;
  bool blanksEnabled = true;
  int maximumCopies = 0;           // 0: no maximum
  std::optional<int> fixedCopies;  // the driver's default quantity, for a non-zero answer
};
QuantityRule QuantityRuleOf(int answer114, int defaultQuantity);

// The cut option shown at opening (entries: 0 none, 1 after each, 2 at the end of the job,
// 3 after a number, 4 after each record); `entries` is how many the box holds.
struct CutState {
  int lastChoice = 0;  // the choice plus 1, 0 when none is remembered
  int count = 0;
  bool afterEach = false, atEnd = false, afterRecord = false;
};
int CutOptionAtOpening(const CutState& cut, int entries);

}  // namespace designer::print
