#include "PrinterDrivers/drvreceipt/ReceiptDialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "PrinterDrivers/drvreceipt/ReceiptTexts.h"

using namespace receipttext;

ReceiptParamsPage::ReceiptParamsPage(const PRNIO_DRIVERPARAMS& record)
    : DriverParamsPage(record), model_(record.model) {
  auto* column = new QVBoxLayout(this);
  column->addWidget(Add(new QCheckBox(ReceiptText(IDS_RECEIPT_SKIP_LABEL_COUNT), this), kSkipCount));
  column->addWidget(Add(new QLabel(ReceiptText(IDS_RECEIPT_LABELS_ONE_BY_ONE), this), kOneByOne));
  column->addWidget(Add(new QCheckBox(ReceiptText(IDS_RECEIPT_DOUBLE_STRIKE), this), kDoubleStrike));
}

QCheckBox* ReceiptParamsPage::Check(int id) const { return Control<QCheckBox>(id); }

bool ReceiptParamsPage::OnInitDialog() {
  Show();
  return true;
}

ReceiptPageValues ReceiptParamsPage::Values() const {
  return {Check(kSkipCount)->isChecked(), Check(kDoubleStrike)->isChecked(), !Check(kDoubleStrike)->isHidden()};
}

void ReceiptParamsPage::Show() {
  const ReceiptPageValues v = ReceiptShowValues(model_, ParameterText().toStdString());
  Filling filling(this);
  Check(kSkipCount)->setChecked(v.skipCount);
  Check(kDoubleStrike)->setChecked(v.doubleStrike);
  Check(kDoubleStrike)->setHidden(!v.strikeShown);
}

void ReceiptParamsPage::OnCommand(int, int) {
  if (IsFilling()) return;
  const std::string text = ReceiptComposeValues(Values());
  SetParameterText(QString::fromLatin1(text.data(), qsizetype(text.size())));
  Show();
}

ReceiptInfoDialog::ReceiptInfoDialog(QWidget* parent) : DriverDialog(parent, QStringLiteral("DRIVERINFO")) {
  setWindowTitle(ReceiptText(IDS_RECEIPT_INFO_CAPTION));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(ReceiptText(IDS_RECEIPT_INFO_OPTIONS), this), 0, 0, 1, 2);
  grid->addWidget(new QLabel(ReceiptText(IDS_RECEIPT_INFO_NLC), this), 1, 0);
  grid->addWidget(new QLabel(ReceiptText(IDS_RECEIPT_INFO_NO_COPY), this), 1, 1);
  grid->addWidget(new QLabel(ReceiptText(IDS_RECEIPT_INFO_ONE_BY_ONE), this), 2, 1);
  grid->addWidget(new QLabel(ReceiptText(IDS_RECEIPT_INFO_DS), this), 3, 0);
  grid->addWidget(new QLabel(ReceiptText(IDS_RECEIPT_INFO_DOUBLE_STRIKE), this), 3, 1);
  grid->addWidget(Add(new QPushButton(ReceiptText(IDS_RECEIPT_INFO_OK), this), kOk), 4, 1);
}

void ReceiptInfoDialog::OnCommand(int id, int) {
  if (id == kOk) accept();
}
