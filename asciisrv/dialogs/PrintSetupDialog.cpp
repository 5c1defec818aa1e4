#include "asciisrv/dialogs/PrintSetupDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/core/LabelSetupRules.h"
#include "asciisrv/core/PrintRun.h"
#include "asciisrv/core/SetupFile.h"
#include "asciisrv/dialogs/RuleSpin.h"
#include "platform/file/FileIO.h"
#include "ui/QtText.h"

namespace asciisrv {

using namespace asciitext;
using ui::Q;

PrintSetupDialog::PrintSetupDialog(ServerSetup& setup, std::u16string programSettingsFile,
                                   const std::vector<std::u16string>& records, PrinterChoice printers,
                                   const std::u16string& labelPath, const TextSource& text, QWidget* parent)
    : QDialog(parent),
      setup_(setup),
      settingsFile_(std::move(programSettingsFile)),
      text_(text),
      printerChoice_(std::move(printers)),
      records_(records.size()) {
  const std::u16string labelName = plat::WideFromPath(plat::PathFromWide(labelPath).filename());
  setWindowTitle(Q(text_(IDS_GRP_PRINTOPTIONS) + u" - " + labelName));
  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  int row = 0;
  auto add = [&](QLabel*& caption, QWidget* field) {
    caption = new QLabel(this);
    grid->addWidget(caption, row, 0);
    grid->addWidget(field, row, 1);
    ++row;
  };
  QLabel* selectionCaption = nullptr;
  selection_ = new QComboBox(this);
  add(selectionCaption, selection_);
  selectionCaption->setText(Q(text_(IDS_TX_DBSELECTION)));
  quantity_ = new QComboBox(this);
  add(quantityCaption_, quantity_);
  quantityCaption_->setText(Q(text_(IDS_TX_DBRECORDQUANTITY)));
  labels_ = new RuleSpin(&StepCopies, this);
  add(labelsCaption_, labels_);
  total_ = new QLabel(this);
  total_->setAutoFillBackground(true);
  total_->setBackgroundRole(QPalette::ToolTipBase);
  add(totalCaption_, total_);
  totalCaption_->setText(Q(text_(IDS_TX_TOTALLABELS)));
  printers_ = new QComboBox(this);
  add(printerCaption_, printers_);
  printerCaption_->setText(Q(text_(IDS_FIELDTYP_PRINTERNAME)));
  outer->addLayout(grid);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  ok_->setText(Q(text_(IDS_OK)));
  buttons->button(QDialogButtonBox::Cancel)->setText(Q(text_(IDS_CANCEL)));
  outer->addWidget(buttons);

  labels_->setValue(1);
  hasNoLabels_ = FindSpecialFields(setup_.file).noLabels >= 0;
  if (hasNoLabels_) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    noLabelsSum_ = SumNoLabels(setup_.file, records);
    QApplication::restoreOverrideCursor();
  }
  for (int t : {IDS_PRINTCURRENT, IDS_PRINTALL, IDS_PRINTSELECTED}) selection_->addItem(Q(text_(t)));
  selection_->setCurrentIndex(setup_.selectOption >= 0 && setup_.selectOption <= 2 ? setup_.selectOption : 1);
  FillQuantities();
  const bool choose = printerChoice_.names.size() > 1;
  printerCaption_->setVisible(choose);
  printers_->setVisible(choose);
  if (choose) {
    for (const auto& n : printerChoice_.names) printers_->addItem(Q(n));
    const int at = printerChoice_.preselected;
    printers_->setCurrentIndex(at >= 0 && at < printers_->count() ? at : 0);
  }
  connect(selection_, &QComboBox::currentIndexChanged, this, [this] {
    if (initialising_) return;
    FillQuantities();
    Update();
  });
  connect(quantity_, &QComboBox::currentIndexChanged, this, [this] { Update(); });
  connect(labels_, &QSpinBox::textChanged, this, [this] { Update(); });
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { Store(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  initialising_ = false;
  Update();
}

PrintSelection PrintSetupDialog::ChosenSelection() const {
  return static_cast<PrintSelection>(std::max(selection_->currentIndex(), 0));
}

QuantityFrom PrintSetupDialog::ChosenQuantity() const {
  const int at = std::max(quantity_->currentIndex(), 0);
  return static_cast<QuantityFrom>(quantity_->itemData(at).toInt());
}

void PrintSetupDialog::FillQuantities() {
  const int current = quantity_->count() > 0 ? static_cast<int>(ChosenQuantity()) : setup_.quantityOption;
  const QSignalBlocker quiet(quantity_);
  quantity_->clear();
  const std::vector<QuantityFrom> choices = QuantityChoices(hasNoLabels_, ChosenSelection());
  for (QuantityFrom q : choices) {
    const int t = q == QuantityFrom::Data        ? IDS_FROMDATABASE
                  : q == QuantityFrom::PerRecord ? IDS_SPECIFIEDPERRECORD
                                                 : IDS_GLOBALRECORDQUANTITY;
    quantity_->addItem(Q(text_(t)), static_cast<int>(q));
  }
  quantity_->setCurrentIndex(QuantityEntry(choices, current));
}

void PrintSetupDialog::Update() {
  const PrintSelection selection = ChosenSelection();
  const bool many = selection != PrintSelection::Current;
  quantityCaption_->setVisible(many);
  quantity_->setVisible(many);
  const QuantityFrom quantity = ChosenQuantity();
  labelsCaption_->setText(
      Q(text_(many && quantity == QuantityFrom::Global ? IDS_GLOBALRECORDQUANTITY : IDS_TXT_NOLABELS)));
  const std::optional<long long> total =
      many ? PrintTotal(selection, quantity, labels_->value(), noLabelsSum_, records_) : std::nullopt;
  total_->setText(total ? QString::number(*total) : QString());
  totalCaption_->setVisible(total.has_value());
  total_->setVisible(total.has_value());
  // a number of labels of 0 or none typed prints nothing
  ok_->setEnabled(labels_->value() > 0 && !labels_->cleanText().isEmpty());
}

void PrintSetupDialog::Store() {
  if (!ok_->isEnabled()) {
    QApplication::beep();
    return;
  }
  plan_.selection = ChosenSelection();
  plan_.quantity = ChosenQuantity();
  plan_.labels = labels_->value();
  plan_.printer = printerChoice_.names.size() > 1 ? printers_->currentText().toStdU16String() : std::u16string();
  setup_.selectOption = static_cast<int>(plan_.selection);
  setup_.quantityOption = static_cast<int>(plan_.quantity);
  if (!settingsFile_.empty()) WriteProgramSettings(setup_, u"PrintOptions", settingsFile_);
  accept();
}

}  // namespace asciisrv
