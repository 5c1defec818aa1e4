#include "PrinterDrivers/drvcmdscript/CabDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "PrinterDrivers/drvcmdscript/CabTexts.h"

using namespace cabtext;

namespace {

struct CheckRow {
  int id;
  int text;
};

constexpr CheckRow kChecks[] = {
    {CabParamsPage::kOptimize, IDS_CAB_OPTIMIZE_VARIABLE_DATA},
    {CabParamsPage::kSingleImage, IDS_CAB_SINGLE_PCX_IMAGE},
    {CabParamsPage::kPerforate, IDS_CAB_PERFORATE_WHEN_CUTTING},
    {CabParamsPage::kKeepHeight, IDS_CAB_KEEP_LABEL_HEIGHT},
};
constexpr int kAdjustDigits = 5;
constexpr int kEditChange = 0x300;

QString Latin(const std::string& s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

int Digits(const QLineEdit* edit) {
  bool ok = false;
  const int v = edit->text().toInt(&ok);
  return ok ? std::abs(v) : 0;
}

}  // namespace

CabParamsPage::CabParamsPage(const PRNIO_DRIVERPARAMS& record) : DriverParamsPage(record) {
  auto* grid = new QGridLayout(this);
  int row = 0;
  for (const CheckRow& c : kChecks) grid->addWidget(Add(new QCheckBox(CabText(c.text), this), c.id), row++, 0, 1, 3);
  grid->addWidget(new QLabel(CabText(IDS_CAB_X_ADJUSTMENT), this), row, 0);
  x_ = Add(new QLineEdit(this), kXAdjust);
  x_->setMaxLength(kAdjustDigits);
  grid->addWidget(x_, row, 1);
  grid->addWidget(Add(new QCheckBox(CabText(IDS_CAB_NEGATIVE), this), kXNegative), row++, 2);
  grid->addWidget(new QLabel(CabText(IDS_CAB_Y_ADJUSTMENT), this), row, 0);
  y_ = Add(new QLineEdit(this), kYAdjust);
  y_->setMaxLength(kAdjustDigits);
  grid->addWidget(y_, row, 1);
  grid->addWidget(Add(new QCheckBox(CabText(IDS_CAB_NEGATIVE), this), kYNegative), row++, 2);
  grid->addWidget(new QLabel(CabText(IDS_CAB_BUFFERING), this), row, 0);
  buffering_ = Add(new QComboBox(this), kBuffering);
  buffering_->addItems(CabTextList({IDS_CAB_DOUBLE_BUFFER, IDS_CAB_SINGLE_BUFFER}));
  grid->addWidget(buffering_, row++, 1);
}

QCheckBox* CabParamsPage::Check(int id) const { return Control<QCheckBox>(id); }

bool CabParamsPage::OnInitDialog() {
  Show();
  SetParameterText(Latin(CabComposeValues(Values())));
  Show();
  return true;
}

CabPageValues CabParamsPage::Values() const {
  CabPageValues v;
  v.optimize = Check(kOptimize)->isChecked();
  v.singleImage = Check(kSingleImage)->isChecked();
  v.perforate = Check(kPerforate)->isChecked();
  v.keepHeight = Check(kKeepHeight)->isChecked();
  v.xAdjust = Digits(x_);
  v.xNegative = Check(kXNegative)->isChecked();
  v.yAdjust = Digits(y_);
  v.yNegative = Check(kYNegative)->isChecked();
  v.singleBuffer = buffering_->currentIndex() == 1;
  return v;
}

void CabParamsPage::SetValues(const CabPageValues& v) {
  Filling filling(this);
  const bool checks[] = {v.optimize, v.singleImage, v.perforate, v.keepHeight};
  for (std::size_t i = 0; i < std::size(kChecks); ++i) Check(kChecks[i].id)->setChecked(checks[i]);
  Check(kSingleImage)->setEnabled(!v.singleImageFixed);
  Check(kKeepHeight)->setEnabled(!v.keepHeightFixed);
  if (!x_->hasFocus()) x_->setText(v.xAdjust ? QString::number(v.xAdjust) : QString());
  if (!y_->hasFocus()) y_->setText(v.yAdjust ? QString::number(v.yAdjust) : QString());
  Check(kXNegative)->setChecked(v.xNegative);
  Check(kYNegative)->setChecked(v.yNegative);
  buffering_->setCurrentIndex(v.singleBuffer ? 1 : 0);
}

void CabParamsPage::Show() {
  const std::string text = ParameterText().toStdString();
  if (text.empty()) SetParameterText(Latin(CabHostText(text)));
  SetValues(CabShowValues(Model().toStdString(), CabHostText(text)));
}

void CabParamsPage::OnCommand(int id, int notify) {
  if (IsFilling()) return;
  const bool edit = id == kXAdjust || id == kYAdjust;
  if (edit && notify != kEditChange) return;
  SetParameterText(Latin(CabComposeValues(Values())));
  if (!edit) Show();
}
