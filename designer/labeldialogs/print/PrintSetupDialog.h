// `CDlgPrintSetup`: the print settings of one job, asked when the job starts: number of
// labels, blank labels after the job, labels to skip on a multi-up sheet, the cut option,
// the records of a database label, the target printers or a print file. It writes the job's
// record and the label view's print state on OK, the `[PRINT]` keys of the settings file.
#pragma once
#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

#include "designer/labeldialogs/print/PrintRules.h"
#include "designer/labeldialogs/print/PrintViewState.h"

class CLabel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
struct tagPRINT_JOB;

namespace designer {

class DialogHost;
class NumberStepper;

namespace print {

struct PrintSetupContext {
  CLabel& label;
  tagPRINT_JOB& job;
  PrintViewState& view;
  const DialogHost& host;
  bool databaseLabel = false;
};

class CDlgPrintSetup : public QDialog {
 public:
  static constexpr int kDialogId = 354;
  explicit CDlgPrintSetup(PrintSetupContext context, QWidget* parent = nullptr);
  ~CDlgPrintSetup() override;

  int Copies() const { return copies_; }
  int SelectionChoice() const { return selectionChoice_; }
  int QuantityChoice() const { return quantityChoice_; }
  QTreeWidget* Printers() const { return printers_; }
  // The printer slot of each row.
  const std::vector<int>& RowSlots() const { return rowSlots_; }
  QPushButton* OkButton() const { return ok_; }
  // Why OK is disabled, shown under the printer list; empty while OK may be pressed.
  QString DisabledReason() const;

  void accept() override;
  void reject() override;

 private:
  void BuildControls();
  void FillPrinters();
  void FillCut();
  void FillDatabase();
  void RefreshVisible();
  void PrinterChanged(int row);
  void FileClicked(bool checked);
  void CopiesStep(int steps);
  void CutChosen(int index);
  void SelectionChosen();
  void SelectFolder();
  int CheckedRows() const;
  bool Refuse(QWidget* control, const QString& why);

  PrintSetupContext c_;
  int copies_ = 1;
  int selectionChoice_ = -1, quantityChoice_ = -1;
  int recordCount_ = 0;
  long long noLabelsSum_ = 0;
  bool initialising_ = true;
  bool spooler_ = false;
  unsigned caps_ = 0;  // the label printer's, asked once when the dialog opens
  int cutCount_ = 0;
  bool cutAfterEach_ = false, cutAtEnd_ = false, cutAfterRecord_ = false;
  std::vector<int> rowSlots_;
  std::vector<bool> rowChecked_;  // the state the next change is compared with

  QTreeWidget* printers_ = nullptr;
  QCheckBox* file_ = nullptr;
  QLineEdit* path_ = nullptr;
  QCheckBox* append_ = nullptr;
  QPushButton* folder_ = nullptr;
  QLabel* copiesCaption_ = nullptr;
  NumberStepper* copiesEdit_ = nullptr;
  QLabel* blanksCaption_ = nullptr;
  NumberStepper* blanksEdit_ = nullptr;
  QLabel* skipCaption_ = nullptr;
  QLineEdit* skipEdit_ = nullptr;
  QLabel* cutCaption_ = nullptr;
  QComboBox* cut_ = nullptr;
  QLabel* cutCountCaption_ = nullptr;
  NumberStepper* cutCountEdit_ = nullptr;
  QWidget* database_ = nullptr;
  QComboBox* selection_ = nullptr;
  QLabel* quantityCaption_ = nullptr;
  QComboBox* quantity_ = nullptr;
  QLabel* fieldsCaption_ = nullptr;
  QLineEdit* fieldsEdit_ = nullptr;
  QLabel* totalCaption_ = nullptr;
  QLineEdit* total_ = nullptr;
  QLabel* subCaption_ = nullptr;
  QLineEdit* subEdit_ = nullptr;
  QLabel* reason_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace print
}  // namespace designer
