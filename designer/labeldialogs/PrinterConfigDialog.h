// The designer's list of the 100 printer configuration slots: add or change a printer
// through the set-up wizard, clear slots, move configurations up and down. OK saves every
// changed slot; Cancel reads them all back from the store, discarding every change.
#pragma once
#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "designer/labeldialogs/PrinterListEdits.h"
#include "designer/labeldialogs/PrinterSetupRecord.h"

class CSetupData;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace designer {

class CPS_PrinterSetupSheet;
class IPrinterSetupDriver;
class PrinterModelCatalogue;

class CDlgPrinterConfig : public QDialog {
 public:
  static constexpr int kDialogId = 490;
  enum Control { kList = 1154, kChange = 1116, kDelete = 1155, kShowAll = 1115, kMoveUp = 1215, kMoveDown = 1216 };

  struct Services {
    TextOf textOf;
    // The catalogue of printer models; may be null.
    const PrinterModelCatalogue* catalogue = nullptr;
    // The driver a wizard run loads (the opener's label, or one made for the run).
    std::function<std::unique_ptr<IPrinterSetupDriver>()> driver;
    // An error message under the error caption.
    std::function<void(const std::u16string& text)> error;
    // Readies each wizard before it runs (the default settings button of its parameter page).
    std::function<void(CPS_PrinterSetupSheet& sheet)> prepareWizard;
    // Runs the wizard; true when it was finished. By default modal.
    std::function<bool(CPS_PrinterSetupSheet& sheet)> runWizard;
    // F1: the help of a dialog id (the dialog's own).
    std::function<void(int dialogId)> help;
    // The designer runs the dialog alone: with no first printer the wizard opens for it at
    // once, and the dialog closes with OK after the first wizard run of an empty list.
    bool configurationOnly = false;
  };
  // `settingsFile` takes sections PrinterConfig (OK) and PrinterSetup (each finished wizard).
  CDlgPrinterConfig(clsPrinters& printers, CSetupData& setup, std::u16string settingsFile, Services services,
                    QWidget* parent = nullptr);
  ~CDlgPrinterConfig() override;

  std::vector<int> SelectedRows() const;
  void SelectRows(const std::vector<int>& rows);
  void Change();
  void Delete();
  void Move(int step);
  void ShowAllDetails(bool on);
  QString Reason() const;

  void accept() override;
  void reject() override;

 private:
  void FillPrinterList();
  void ShowRow(int row);
  void UpdateButtons();
  void Refuse(PrinterListRefusal refusal);
  // A save that failed: the reason beside the list and as an error message.
  void Fail(const std::u16string& text);
  // The current language's text; empty without a text source.
  QString Text(int number) const;
  void PlaceAtStoredRectangle();

  clsPrinters& printers_;
  CSetupData& setup_;
  std::u16string settingsFile_;
  Services services_;
  PrinterListEdits edits_;
  QTableWidget* list_;
  QPushButton *change_, *delete_;
  QCheckBox* showAll_;
  QToolButton *up_, *down_;
  QLabel* reason_;
};

}  // namespace designer
