#include "PrinterDrivers/drvesclabel/SatoParamsPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "PrinterDrivers/drvesclabel/SatoDriver.h"
#include "platform/module/Export.h"

SatoParamsPage::SatoParamsPage(const PRNIO_DRIVERPARAMS& record) : DriverParamsPage(record) {
  auto* grid = new QGridLayout(this);
  int row = 0;
  const auto check = [&](const char* text, int id) {
    auto* c = Add(new QCheckBox(QString::fromUtf8(text), this), id);
    grid->addWidget(c, row++, 0, 1, 3);
    return c;
  };
  // a box with its edit and the edit's unit on one row
  const auto withEdit = [&](const char* text, int id, QLineEdit** edit, int length, const char* unit) {
    auto* c = Add(new QCheckBox(QString::fromUtf8(text), this), id);
    grid->addWidget(c, row, 0);
    *edit = Add(new QLineEdit(this), id + 1);
    (*edit)->setMaxLength(length);
    grid->addWidget(*edit, row, 1);
    auto* l = new QLabel(QString::fromUtf8(unit), this);
    grid->addWidget(l, row++, 2);
    return std::pair{c, l};
  };
  optimise_ = check("Optimize Variable Data", kOptimize);
  eModel_ = check("E Model (Legacy Option)", kEModel);
  extraMemory_ = check("Extra Memory Installed", kExtraMemory);
  std::tie(clearDelay_, clearDelayUnit_) =
      withEdit("Clear Memory Delay Between Labels", kClearDelay, &clearDelayEdit_, 4, "msec.");
  clearBefore_ = check("Clear Memory Before Sending Format", kClearBefore);
  delay_ = withEdit("Delay Between Labels", kDelay, &delayEdit_, 4, "sec.").first;
  xAdjust_ = withEdit("X Position Adjustment (+-)", kXAdjust, &xEdit_, 5, "0.1 mm").first;
  yAdjust_ = withEdit("Y Position Adjustment (+-)", kYAdjust, &yEdit_, 5, "0.1 mm").first;
  oldLabel_ = check("Old Label Type Support", kOldLabel);
  clock_ = check("Real Time Clock", kClock);
  rightJustified_ = check("Right Justified", kRightJustified);
  noSize_ = check("Do Not Send Label Dimensions", kNoSize);
  flip_ = check("Flip Label (Rotate 180\u00b0)", kFlip);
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
