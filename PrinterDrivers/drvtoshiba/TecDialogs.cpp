#include "PrinterDrivers/drvtoshiba/TecDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

struct CheckRow {
  int id;
  const char* text;
};

constexpr CheckRow kChecks[] = {
    {TecParamsPage::kOptimize, "Optimize Variable Data"},
    {TecParamsPage::kFast, "Fast Bitmap Mode"},
    {TecParamsPage::kReset, "Send Reset Command Before Label Format"},
    {TecParamsPage::kRfid, "RFID"},
    {TecParamsPage::kBrace, "Use { For Command Character Instead Of ESC (Escape)"},
};
constexpr int kFormStopDigits = 4;

QString Latin(const std::string& s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

}  // namespace

TecParamsPage::TecParamsPage(const PRNIO_DRIVERPARAMS& record) : DriverParamsPage(record) {
  auto* grid = new QGridLayout(this);
  int row = 0;
  for (const CheckRow& c : kChecks) grid->addWidget(Add(new QCheckBox(QString::fromLatin1(c.text), this), c.id), row++, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Graphics Merge Operations"), this), row, 0);
  merge_ = Add(new QComboBox(this), kMerge);
  merge_->addItems({QStringLiteral("Default (AND)"), QStringLiteral("AND"), QStringLiteral("OR")});
  grid->addWidget(merge_, row++, 1);
  grid->addWidget(Add(new QCheckBox(QStringLiteral("Specify Form Stop"), this), kFormStop), row, 0);
  formStop_ = Add(new QLineEdit(this), kFormStopEdit);
  formStop_->setMaxLength(kFormStopDigits);
  grid->addWidget(formStop_, row, 1);
  unit_ = new QLabel(QStringLiteral("0.1 mm"), this);
  grid->addWidget(unit_, row++, 2);
  grid->addWidget(new QLabel(QStringLiteral("Character Encoding (Code Page)"), this), row, 0);
  codePage_ = Add(new QComboBox(this), kCodePage);
  codePage_->addItems({QStringLiteral("850 English"), QStringLiteral("Danish/Norwegian")});
  grid->addWidget(codePage_, row++, 1);
  // no port is kept for the page: the threshold is set from the printer's service page
  Add(new QPushButton(QStringLiteral("Set threshold"), this), kThreshold)->setEnabled(false);
}

QCheckBox* TecParamsPage::Check(int id) const { return Control<QCheckBox>(id); }

bool TecParamsPage::OnInitDialog() {
  Show();
  SetParameterText(Latin(TecComposeValues(Values())));
  return true;
}

TecPageValues TecParamsPage::Values() const {
  TecPageValues v;
  v.optimize = Check(kOptimize)->isChecked();
  v.fast = Check(kFast)->isChecked();
  v.reset = Check(kReset)->isChecked();
  v.rfid = Check(kRfid)->isChecked();
  v.brace = Check(kBrace)->isChecked();
  v.merge = merge_->currentIndex();
  v.formStop = Check(kFormStop)->isChecked();
  v.formStopText = formStop_->text().toStdString();
  v.codePage = codePage_->currentIndex();
  return v;
}

void TecParamsPage::SetValues(const TecPageValues& v) {
  Filling filling(this);
  const bool checks[] = {v.optimize, v.fast, v.reset, v.rfid, v.brace};
  for (std::size_t i = 0; i < std::size(kChecks); ++i) Check(kChecks[i].id)->setChecked(checks[i]);
  merge_->setCurrentIndex(v.merge);
  Check(kFormStop)->setChecked(v.formStop);
  if (!formStop_->hasFocus()) formStop_->setText(Latin(v.formStopText));
  formStop_->setVisible(v.formStop);
  unit_->setVisible(v.formStop);
  codePage_->setCurrentIndex(v.codePage);
}

void TecParamsPage::Show() {
  const std::string text = ParameterText().toStdString();
  if (text.empty()) SetParameterText(Latin(TecHostText(text)));
  SetValues(TecShowValues(TecHostText(text), CodePageText().toStdString()));
}

void TecParamsPage::OnCommand(int id, int) {
  if (IsFilling()) return;
  if (id == kCodePage) {
    SetCodePageText(Latin(TecCodePageNumber(Values())));
    return;
  }
  SetParameterText(Latin(TecComposeValues(Values())));
  if (id != kFormStopEdit) Show();
}
