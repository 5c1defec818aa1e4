// The label format sheet: the printer selection page (with the label properties and extra
// information pages below it) and the label size page, over one label format session.
// RunLabelFormatSheet is the label format command: OK (or Cancel after the printer set-up
// made the label's first printer) gives the label the working records; Cancel puts back
// its records and its printer.
#pragma once
#include <functional>

#include "ui/sheet/OvnSheet.h"

class CLabel;
class CLabelConfig;
class clsPrinters;

namespace designer {

class CPrpFormatLabelSizePage;
class CPrpFormatPrinterSelectPage;
class DialogHost;
class LabelDocuments;
class LabelFormatSession;

class CPrpFormatSheet : public ui::OvnSheet {
 public:
  CPrpFormatSheet(LabelFormatSession& session, const DialogHost& host, clsPrinters* printers, CLabelConfig* defaults,
                  bool newLabel, QWidget* owner = nullptr);
  CPrpFormatPrinterSelectPage* PrinterPage() const { return printerPage_; }
  CPrpFormatLabelSizePage* SizePage() const { return sizePage_; }
  ~CPrpFormatSheet() override;
  // Cancel acts as OK once the label had to take a new printer.
  void reject() override;

 private:
  LabelFormatSession& session_;
  CPrpFormatPrinterSelectPage* printerPage_;
  CPrpFormatLabelSizePage* sizePage_;
};

// Runs the sheet on the label (`run` shows it and answers QDialog's result; exec() when
// empty). True when the label took the sheet's records.
bool RunLabelFormatSheet(CLabel& label, const DialogHost& host, bool newLabel, QWidget* owner = nullptr,
                         const std::function<int(CPrpFormatSheet&)>& run = {});

// The label format command of the main window: the sheet on the active label, then the
// view, the status bar and the commands follow the label's format; a changed format marks
// the label modified. The same sheet sets up a label the new-label command makes, which
// closes again when its sheet is cancelled. `run` as above.
void InstallLabelFormatCommand(LabelDocuments& docs, const DialogHost& host,
                               std::function<int(CPrpFormatSheet&)> run = {});

}  // namespace designer
