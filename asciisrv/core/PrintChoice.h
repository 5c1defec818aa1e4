// The print set-up's rules without its window: which quantity entries a selection offers,
// the total it shows, the sum of the records' number-of-labels values, and the printer
// names a print may choose among.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "asciisrv/core/RecordPicker.h"
#include "asciisrv/core/SetupBlock.h"

namespace asciisrv {

enum class PrintSelection : int { Current = 0, All = 1, Selected = 2 };

// The quantity entries in list order: from the data (with a number-of-labels field), per
// record (selected records only), one quantity for all.
std::vector<QuantityFrom> QuantityChoices(bool hasNoLabelsField, PrintSelection selection);
// The entry of the option, else the last one.
int QuantityEntry(const std::vector<QuantityFrom>& choices, int option);

// The number-of-labels values of all records summed; empty or other texts add nothing.
int SumNoLabels(const DataFileSetup& setup, const std::vector<std::u16string>& lines);

// The total shown for all records from the data or with one quantity; none otherwise and
// none while it is not above 0.
std::optional<long long> PrintTotal(PrintSelection selection, QuantityFrom quantity, int labels, int noLabelsSum,
                                    std::size_t records);

// One printer configuration as the designer reports it.
struct PrinterConfig {
  std::u16string text1, text2, text3, name;
};
struct PrinterChoice {
  std::vector<std::u16string> names;  // more than one: the user chooses
  int preselected = 0;
};
// The names of the configurations of the current one's kind (text 2, letter case ignored)
// in list order, when the designer lets labels print on another printer of that kind.
PrinterChoice ChoosablePrinters(const std::vector<PrinterConfig>& configs, int current, bool choiceApplies);

}  // namespace asciisrv
