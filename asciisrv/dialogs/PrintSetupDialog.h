// The print set-up: the current record, all records or a selection, how the labels of a
// record are counted, the number of labels and, when the designer offers several, the
// printer. The selection and the quantity rule are kept in section "PrintOptions" of the
// program settings and come back at the next opening.
#pragma once
#include <QDialog>

#include <string>
#include <vector>

#include "asciisrv/core/DialogServices.h"
#include "asciisrv/core/PrintChoice.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace asciisrv {

struct PrintPlan {
  PrintSelection selection = PrintSelection::All;
  QuantityFrom quantity = QuantityFrom::Global;
  int labels = 1;
  std::u16string printer;  // empty: the label's own
};

class PrintSetupDialog : public QDialog {
 public:
  PrintSetupDialog(ServerSetup& setup, std::u16string programSettingsFile, const std::vector<std::u16string>& records,
                   PrinterChoice printers, const std::u16string& labelPath, const TextSource& text,
                   QWidget* parent = nullptr);

  // What OK chose.
  PrintPlan Plan() const { return plan_; }

  QComboBox* Selection() const { return selection_; }
  QComboBox* Quantity() const { return quantity_; }
  QSpinBox* Labels() const { return labels_; }
  QLabel* LabelsCaption() const { return labelsCaption_; }
  QLabel* Total() const { return total_; }
  QComboBox* Printers() const { return printers_; }
  QPushButton* OkButton() const { return ok_; }

 private:
  PrintSelection ChosenSelection() const;
  QuantityFrom ChosenQuantity() const;
  void FillQuantities();
  void Update();
  void Store();

  ServerSetup& setup_;
  std::u16string settingsFile_;
  TextSource text_;
  PrinterChoice printerChoice_;
  std::size_t records_ = 0;
  int noLabelsSum_ = 0;
  bool hasNoLabels_ = false, initialising_ = true;
  PrintPlan plan_;
  QComboBox *selection_ = nullptr, *quantity_ = nullptr, *printers_ = nullptr;
  QSpinBox* labels_ = nullptr;
  QLabel *quantityCaption_ = nullptr, *labelsCaption_ = nullptr, *totalCaption_ = nullptr, *total_ = nullptr,
         *printerCaption_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace asciisrv
