#include "PrinterDrivers/drvesclabel/SatoParamsPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "PrinterDrivers/drvesclabel/SatoDriver.h"
#include "PrinterDrivers/drvesclabel/SatoTexts.h"
#include "PrinterDrivers/framework/dialogs/PageControlText.h"
#include "platform/module/Export.h"

using namespace satotext;

SatoParamsPage::SatoParamsPage(const PRNIO_DRIVERPARAMS& record) : DriverParamsPage(record) {
  auto* grid = new QGridLayout(this);
  int row = 0;
  const auto check = [&](int text, int id) {
    auto* c = Add(new QCheckBox(SatoText(text), this), id);
    grid->addWidget(c, row++, 0, 1, 3);
    return c;
  };
  // a box with its edit and the edit's unit on one row
  const auto withEdit = [&](int text, int id, QLineEdit** edit, int length, int unit) {
    auto* c = Add(new QCheckBox(SatoText(text), this), id);
    grid->addWidget(c, row, 0);
    *edit = Add(new QLineEdit(this), id + 1);
    (*edit)->setMaxLength(length);
    grid->addWidget(*edit, row, 1);
    auto* l = new QLabel(SatoText(unit), this);
    grid->addWidget(l, row++, 2);
    return std::pair{c, l};
  };
  optimise_ = check(IDS_SATO_OPTIMIZE, kOptimize);
  eModel_ = check(IDS_SATO_EMODEL, kEModel);
  extraMemory_ = check(IDS_SATO_EXTRAMEMORY, kExtraMemory);
  std::tie(clearDelay_, clearDelayUnit_) =
      withEdit(IDS_SATO_CLEARDELAY, kClearDelay, &clearDelayEdit_, 4, IDS_SATO_MSEC);
  clearBefore_ = check(IDS_SATO_CLEARBEFORE, kClearBefore);
  delay_ = withEdit(IDS_SATO_DELAY, kDelay, &delayEdit_, 4, IDS_SATO_SEC).first;
  xAdjust_ = withEdit(IDS_SATO_ADJUSTX, kXAdjust, &xEdit_, 5, IDS_SATO_TENTHMM).first;
  yAdjust_ = withEdit(IDS_SATO_ADJUSTY, kYAdjust, &yEdit_, 5, IDS_SATO_TENTHMM).first;
  oldLabel_ = check(IDS_SATO_OLDLABEL, kOldLabel);
  clock_ = check(IDS_SATO_CLOCK, kClock);
  rightJustified_ = check(IDS_SATO_RIGHTJUSTIFIED, kRightJustified);
  noSize_ = check(IDS_SATO_NOSIZE, kNoSize);
  flip_ = check(IDS_SATO_FLIP, kFlip);
}

bool SatoParamsPage::OnInitDialog() {
  Show();
  // the text comes back in the page's own word order
  SetParameterText(Compose());
  return true;
}

SatoPageValues SatoParamsPage::Values() const {
  SatoPageValues v;
  v.optimise = optimise_->isChecked();
  v.eModel = eModel_->isChecked();
  v.extraMemory = extraMemory_->isChecked();
  v.clearBefore = clearBefore_->isChecked();
  v.clearWithDelay = clearDelay_->isChecked();
  v.clearDelayText = clearDelayEdit_->text().toStdString();
  v.delay = delay_->isChecked();
  v.delayText = delayEdit_->text().toStdString();
  v.xOn = xAdjust_->isChecked();
  v.xText = xEdit_->text().toStdString();
  v.yOn = yAdjust_->isChecked();
  v.yText = yEdit_->text().toStdString();
  v.oldLabel = oldLabel_->isChecked();
  v.clock = clock_->isChecked();
  v.rightJustified = rightJustified_->isChecked();
  v.noSize = noSize_->isChecked();
  v.flip = flip_->isChecked();
  return v;
}

void SatoParamsPage::SetValues(const SatoPageValues& v) {
  Filling filling(this);
  optimise_->setChecked(v.optimise);
  eModel_->setChecked(v.eModel);
  extraMemory_->setChecked(v.extraMemory);
  clearBefore_->setChecked(v.clearBefore);
  clearBefore_->setEnabled(v.clearBeforeEnabled);
  clearDelay_->setChecked(v.clearWithDelay);
  delay_->setChecked(v.delay);
  xAdjust_->setChecked(v.xOn);
  yAdjust_->setChecked(v.yOn);
  oldLabel_->setChecked(v.oldLabel);
  clock_->setChecked(v.clock);
  rightJustified_->setChecked(v.rightJustified);
  noSize_->setChecked(v.noSize);
  flip_->setChecked(v.flip);
  // an edit keeps what is being typed in it ("-" on the way to "-15") while it reads as the
  // same number
  const auto text = [](QLineEdit* e, const std::string& t) {
    if (e->text().toInt() != QString::fromStdString(t).toInt() || (e->text().isEmpty() != t.empty() && !e->hasFocus()))
      e->setText(QString::fromStdString(t));
  };
  text(clearDelayEdit_, v.clearDelayText);
  text(delayEdit_, v.delayText);
  text(xEdit_, v.xText);
  text(yEdit_, v.yText);
  clearDelayEdit_->setVisible(v.clearWithDelay);
  clearDelayUnit_->setVisible(v.clearWithDelay);
}

void SatoParamsPage::Show() {
  const std::string text = ParameterText().toStdString();
  if (text.empty()) SetParameterText(QString::fromStdString(SatoHostText(text)));
  SatoPageValues v = Values();
  SatoShowValues(Model().toStdString(), ParameterText().toStdString(), v);
  SetValues(v);
}

QString SatoParamsPage::Compose() const { return QString::fromStdString(SatoComposeValues(Values())); }

void SatoParamsPage::OnCommand(int, int) {
  SetParameterText(Compose());
  Show();
}

OVN_EXPORT PrnWord EscLabelDialogs_ParamsRequest(SatoState& z, const PRNIO_DRIVERPARAMS* record) {
  auto* holder = static_cast<DriverParamsHolder*>(z.paramsHolder);
  if (!holder) z.paramsHolder = holder = new DriverParamsHolder;
  return holder->Request(record, [](const PRNIO_DRIVERPARAMS& r) -> DriverParamsPage* { return new SatoParamsPage(r); });
}

OVN_EXPORT void EscLabelDialogs_DropParamsPage(SatoState& z) {
  delete static_cast<DriverParamsHolder*>(z.paramsHolder);
  z.paramsHolder = nullptr;
}

// Sub-code 56: the barcode page's height shown as the driver limited it.
OVN_EXPORT int EscLabelDialogs_BarcodeHeight(QWidget* page, const char* text) {
  constexpr int kHeightControl = 1600;
  return page && text && SetPageControlText(page, kHeightControl, text) ? 1 : 0;
}
