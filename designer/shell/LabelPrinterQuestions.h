// The user's choices while a label file opens whose printer is not set up here: a set-up
// printer with the label's driver or the printer settings the file holds, the label's own
// confirmation of that choice, and a label that no set-up printer serves.
#pragma once
#include <functional>
#include <string>

class CLabel;
class clsPrinterConfig;
class QWidget;

namespace designer {

struct PrinterQuestionHost {
  std::function<std::u16string(int)> text;  // language texts by number
  QWidget* owner = nullptr;
  std::function<void()> setUpPrinters;  // the printer set-up; empty when there is none
};

// A printer as the user knows it: its description (else its driver and parameters) and
// its port.
std::u16string DescribePrinter(const clsPrinterConfig& printer);

// Which printer the label takes: -1 none (the open stops), 0 the set-up `candidate`, 1 the
// file's printer settings. Without a candidate only the file's settings are offered.
int AskPrinterForLabel(const PrinterQuestionHost& host, const clsPrinterConfig* file,
                       const clsPrinterConfig* candidate);

// The label's confirmation of that choice with its message and the printer's description;
// false stops the open.
bool ConfirmPrinterForLabel(const PrinterQuestionHost& host, const std::u16string& message,
                            const std::u16string& description);

enum class UnservedAnswer { kServed, kStopped, kStillUnserved };
// No set-up printer serves the label: the user reads why and may set one up. kServed once
// a printer for the label's driver is set up (the label takes it); kStillUnserved when
// the set-up left none, with `reason` to tell.
UnservedAnswer AskUnservedLabel(const PrinterQuestionHost& host, CLabel& label, std::u16string& reason);

}  // namespace designer
