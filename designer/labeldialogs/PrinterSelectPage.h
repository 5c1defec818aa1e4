// The printer selection page of the label format sheet: the defined printers to choose the
// label's printer from, the information about the chosen one, deleting a definition, the
// printer's default label properties, and a child sheet with the label properties and
// extra information pages. Choosing a printer loads its driver into the label and refreshes
// every page from what the driver reports; OK checks that the multi-up label fits.
#pragma once
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

#include "designer/labeldialogs/PrinterSetupRecord.h"
#include "ui/sheet/OvnPage.h"

class CLabelConfig;
class clsPrinterConfig;
class clsPrinters;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
struct tagLABEL_NEW;

namespace designer {

// What sub-code 216 is handed to run the driver's printer data dialog: the page as the
// dialog's parent and the label's extra settings in their file form.
struct PrinterDataRequest {
  std::intptr_t window;
  void* block;
};

class CPS_PrinterSetupSheet;
class CPrpFormatExtraInfoPage;
class CPrpFormatLabelPropertiesPage;
class CPrpFormatLabelSizePage;
class DialogHost;
class LabelFormatSession;

class CPrpFormatPrinterSelectPage : public ui::OvnPage {
 public:
  static constexpr int kDialogId = 1084;
  static constexpr int kSlots = 100;
  CPrpFormatPrinterSelectPage(LabelFormatSession& session, const DialogHost& host, clsPrinters* printers,
                              CLabelConfig* defaults);

  void SetSizePage(CPrpFormatLabelSizePage* page) { sizePage_ = page; }
  CPrpFormatLabelPropertiesPage* PropertiesPage() const { return properties_; }
  CPrpFormatExtraInfoPage* ExtraPage() const { return extra_; }
  QComboBox* PrinterList() const { return list_; }

  void Fill() override;
  // Collects and checks every page, then the fit: a label that does not fit asks the
  // three-answer box; "Do not accept" returns to the size page.
  std::optional<ui::Refusal> Apply() override;

  // Reads every page's entries into the working records (the two-sided flag from the
  // driver); the first refused entry otherwise.
  std::optional<ui::Refusal> CollectPageValues();

  void SelectPrinter(int position);
  void FillPrinterList(int position);
  void ChangePrinter(bool force);
  // The driver's defaults into the working records (and a copy into `record` when given).
  void ApplyDriverDefaults(tagLABEL_NEW* record);
  // Every page from the working records.
  void FillFromLabel();
  // The buttons.
  // New printer (mode 0) or the selected one changed (mode 1) through the printer set-up
  // wizard; a finished wizard's definition is saved at once (Cancel keeps it).
  void EditPrinterDefinition(int mode);
  void DeletePrinter();
  // The printer list set-up dialog, then the printer change.
  void ShowPrinterList();
  // The manufacturer's help for the working printer; the driver's own (sub-code 41 with the
  // slot's port) when there is none, or with Shift.
  void ShowManufacturerHelp(bool shift);
  // The driver's printer data dialog (sub-code 216) on the working extra settings.
  void EditPrinterData();
  void SaveAsDefaults();
  void UseDefaults();
  void SwitchDefaultsOff(bool deleteRows);
  void DeleteDefaults();

  // The information box's lines for a definition (the model left out for the drivers that
  // have none).
  static QString Information(const clsPrinterConfig& printer, const DialogHost& host);
  QString InformationText() const;

  // The label is new: the printer's switched-on default properties apply after a change.
  bool openedForNewLabel = false;
  // The three-answer box; replaceable for tests. Gets the message text id.
  std::function<int(int textId)> askAcceptOrFit;
  // The printer set-up wizard; replaceable for tests. Nothing when cancelled.
  std::function<std::optional<PrinterSetupRecord>(const PrinterSetupRecord&)> runSetup;
  // Sees the wizard the default `runSetup` is about to run; for tests.
  std::function<void(CPS_PrinterSetupSheet&)> onWizard;
  // Answers the warnings (delete, save as default); replaceable for tests.
  std::function<bool(const std::u16string& text)> askYes;
  // The sheet switches to this page after "Do not accept".
  std::function<void(int page)> showPage;
  // Cancels the whole sheet (the set-up the page opened for a refused printer was cancelled).
  std::function<void()> cancelSheet;
  // The printer list set-up dialog; replaceable for tests (the designer's own by default).
  std::function<void()> runPrinterList;
  // The manufacturer's help of a slot; non-zero when it showed one. Replaceable for tests.
  std::function<int(int slot)> manufacturerHelp;
  // Where a finished wizard's choice is remembered (`[PrinterSetup]` of this settings file).
  std::u16string settingsFile;
  bool AutoEdit() const { return autoEdit_; }

 private:
  const clsPrinterConfig* Slot(int slot) const;
  bool LoadSelectedPrinter();
  void RefreshDefaultButtons();
  void RefreshPrinterDataButton();
  void ShowInformation();
  // The printer store could not be written: what the user just did is not kept.
  void ReportUnsavedPrinters();
  void AfterDefaultsLoaded();

  LabelFormatSession& session_;
  const DialogHost& host_;
  clsPrinters* printers_;
  CLabelConfig* defaults_;
  CPrpFormatLabelSizePage* sizePage_ = nullptr;
  CPrpFormatLabelPropertiesPage* properties_;
  CPrpFormatExtraInfoPage* extra_;
  QTabWidget* child_;
  QComboBox* list_;
  QPlainTextEdit* info_;
  QPushButton *delete_, *saveDefaults_, *useDefaults_, *defaultsOff_, *deleteDefaults_;
  QPushButton *new_, *edit_, *printerList_, *help_, *printerData_;
  bool keepLayout_ = false, sameDriver_ = false, busy_ = false, autoNew_ = false, autoEdit_ = false;
  // The last load of the selected printer's driver failed.
  bool refused_ = false;
  int lastAccepted_ = -1;
};

}  // namespace designer
