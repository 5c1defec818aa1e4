#include "PrinterDrivers/drvtoshiba/TecDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "PrinterDrivers/drvtoshiba/TecTexts.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"

using namespace tectext;

namespace {

struct CheckRow {
  int id;
  int text;
};

constexpr CheckRow kChecks[] = {
    {TecParamsPage::kOptimize, IDS_TEC_OPTIMIZE_VARIABLE_DATA},   {TecParamsPage::kFast, IDS_TEC_FAST_BITMAP_MODE},
    {TecParamsPage::kReset, IDS_TEC_SEND_RESET_BEFORE_FORMAT},    {TecParamsPage::kRfid, IDS_TEC_RFID},
    {TecParamsPage::kBrace, IDS_TEC_BRACE_FOR_COMMAND_CHARACTER},
};
constexpr int kFormStopDigits = 4;

QString Latin(const std::string& s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }
// A word for the host's boxes, which take 8-bit texts.
std::string TecWord(int id) { return TecText(id).toLocal8Bit().toStdString(); }

}  // namespace

TecParamsPage::TecParamsPage(const PRNIO_DRIVERPARAMS& record, Sender threshold)
    : DriverParamsPage(record), threshold_(std::move(threshold)) {
  auto* grid = new QGridLayout(this);
  int row = 0;
  for (const CheckRow& c : kChecks) grid->addWidget(Add(new QCheckBox(TecText(c.text), this), c.id), row++, 0, 1, 2);
  grid->addWidget(new QLabel(TecText(IDS_TEC_GRAPHICS_MERGE_OPERATIONS), this), row, 0);
  merge_ = Add(new QComboBox(this), kMerge);
  merge_->addItems(TecTextList({IDS_TEC_MERGE_DEFAULT_AND, IDS_TEC_MERGE_AND, IDS_TEC_MERGE_OR}));
  grid->addWidget(merge_, row++, 1);
  grid->addWidget(Add(new QCheckBox(TecText(IDS_TEC_SPECIFY_FORM_STOP), this), kFormStop), row, 0);
  formStop_ = Add(new QLineEdit(this), kFormStopEdit);
  formStop_->setMaxLength(kFormStopDigits);
  grid->addWidget(formStop_, row, 1);
  unit_ = new QLabel(TecText(IDS_TEC_TENTH_MM), this);
  grid->addWidget(unit_, row++, 2);
  grid->addWidget(new QLabel(TecText(IDS_TEC_CHARACTER_ENCODING_CODE_PAGE), this), row, 0);
  codePage_ = Add(new QComboBox(this), kCodePage);
  codePage_->addItems(TecTextList({IDS_TEC_CP_850_ENGLISH, IDS_TEC_CP_DANISH_NORWEGIAN}));
  grid->addWidget(codePage_, row++, 1);
  grid->addWidget(Add(new QPushButton(TecText(IDS_TEC_SET_THRESHOLD), this), kThreshold), row++, 0);
  Control<QPushButton>(kThreshold)->setEnabled(bool(threshold_));
}

// The user puts the label's blank part under the photocell first; a port that cannot be
// opened ends the set-up without a word.
void TecParamsPage::SetThreshold() {
  std::string text;
  for (int id : {IDS_TEC_THRESHOLD_PLACE, IDS_TEC_THRESHOLD_PHOTOCELL}) text += TecWord(id);
  if (HostAsk({"TecThreshold", TecWord(IDS_TEC_THRESHOLD_STOP), text, "", HostButtons::OkCancel}) != 1) return;
  if (!threshold_ || !threshold_("AZ;1")) return;
  HostAsk({"TecThresholdSet", "", TecWord(IDS_TEC_THRESHOLD_IS_SET), "", HostButtons::Ok});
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
  if (id == kThreshold) {
    SetThreshold();
    return;
  }
  if (id == kCodePage) {
    SetCodePageText(Latin(TecCodePageNumber(Values())));
    return;
  }
  SetParameterText(Latin(TecComposeValues(Values())));
  if (id != kFormStopEdit) Show();
}
