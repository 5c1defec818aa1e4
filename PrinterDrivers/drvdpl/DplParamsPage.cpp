#include "PrinterDrivers/drvdpl/DplParamsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "PrinterDrivers/drvdpl/DplDriver.h"
#include "PrinterDrivers/drvdpl/DplTexts.h"
#include "platform/module/Export.h"

using namespace dpltext;

DplParamsPage::DplParamsPage(const PRNIO_DRIVERPARAMS& record) : DriverParamsPage(record) {
  auto* grid = new QGridLayout(this);
  int row = 0;
  auto check = [&](int text, int id) {
    auto* c = Add(new QCheckBox(DplText(text), this), id);
    grid->addWidget(c, row++, 0, 1, 2);
    return c;
  };
  auto list = [&](QGridLayout* layout, int at, int label, int id, const QStringList& items, QLabel** made) {
    auto* l = new QLabel(DplText(label), this);
    layout->addWidget(l, at, 0);
    auto* c = new QComboBox(this);
    c->addItems(items);
    layout->addWidget(c, at, 1);
    if (made) *made = l;
    return Add(c, id);
  };
  optimise_ = check(IDS_DPL_OPTIMIZE, kOptimize);
  memory_ = check(IDS_DPL_EXTRAMEMORY, kExtraMemory);
  monochrome_ = check(IDS_DPL_MONOCHROME, kMonochrome);
  formStop_ = check(IDS_DPL_FORMSTOP, kFormStop);
  formStopLabel_ = new QLabel(DplText(IDS_DPL_VALUE), this);
  grid->addWidget(formStopLabel_, row, 0);
  formStopEdit_ = Add(new QLineEdit(this), kFormStopEdit);
  formStopEdit_->setMaxLength(3);
  grid->addWidget(formStopEdit_, row++, 1);

  auto* resolution = new QGroupBox(DplText(IDS_DPL_RESOLUTION), this);
  auto* rgrid = new QGridLayout(resolution);
  resolution_ = Add(new QComboBox(resolution), kResolution);
  resolution_->addItem(DplText(IDS_DPL_DEFAULT));
  for (int dpi : {300, 403, 600}) resolution_->addItem(QStringLiteral("%1 %2").arg(dpi).arg(DplText(IDS_DPL_DPI)));
  resolution_->addItem(DplText(IDS_DPL_CUSTOM));
  rgrid->addWidget(resolution_, 0, 0);
  dpiEdit_ = Add(new QLineEdit(resolution), kDpiEdit);
  dpiEdit_->setMaxLength(4);
  rgrid->addWidget(dpiEdit_, 0, 1);
  dpiLabel_ = new QLabel(DplText(IDS_DPL_DPI), resolution);
  rgrid->addWidget(dpiLabel_, 0, 2);
  grid->addWidget(resolution, row++, 0, 1, 2);

  auto* sensor = new QGroupBox(DplText(IDS_DPL_SENSOR), this);
  auto* sgrid = new QGridLayout(sensor);
  sensor_ = Add(new QComboBox(sensor), kSensor);
  sensor_->addItem(DplText(IDS_DPL_DEFAULT));
  for (int n = 0; n <= 2; ++n) sensor_->addItem(DplText(IDS_DPL_SENSORNUMBER).arg(n));
  sgrid->addWidget(sensor_, 0, 0);
  grid->addWidget(sensor, row++, 0, 1, 2);

  auto* dots = new QGroupBox(DplText(IDS_DPL_DOTSIZE), this);
  auto* dgrid = new QGridLayout(dots);
  const QStringList sizes = DplTextList({IDS_DPL_ONEPIXEL, IDS_DPL_TWOPIXELS, IDS_DPL_THREEPIXELS});
  dotWidth_ = list(dgrid, 0, IDS_DPL_WIDTH, kDotWidth, sizes, nullptr);
  dotHeight_ = list(dgrid, 1, IDS_DPL_HEIGHT, kDotHeight, sizes, nullptr);
  grid->addWidget(dots, row++, 0, 1, 2);

  auto* graphics = new QGroupBox(DplText(IDS_DPL_GRAPHICS), this);
  auto* ggrid = new QGridLayout(graphics);
  graphic_ = list(ggrid, 0, IDS_DPL_GRAPHICFORMAT, kGraphicFormat,
                  DplTextList({IDS_DPL_GRAPHIC_DEFAULT, IDS_DPL_GRAPHIC_HEX}), &graphicLabel_);
  grid->addWidget(graphics, row++, 0, 1, 2);
}

bool DplParamsPage::OnInitDialog() {
  Show();
  return true;
}

DplPageValues DplParamsPage::Values() const {
  DplPageValues v;
  v.optimise = optimise_->isChecked();
  v.extraMemory = memory_->isChecked();
  v.monochrome = monochrome_->isChecked();
  v.formStop = formStop_->isChecked();
  v.formStopText = formStopEdit_->text().toStdString();
  v.resolution = resolution_->currentIndex();
  v.dpiText = dpiEdit_->text().toStdString();
  v.sensor = sensor_->currentIndex();
  v.dotWidth = dotWidth_->currentIndex();
  v.dotHeight = dotHeight_->currentIndex();
  v.graphic = graphic_->currentIndex();
  v.dpiFocused = dpiEdit_->hasFocus();
  v.formStopFocused = formStopEdit_->hasFocus();
  return v;
}

void DplParamsPage::SetValues(const DplPageValues& v) {
  Filling filling(this);
  optimise_->setChecked(v.optimise);
  memory_->setChecked(v.extraMemory);
  monochrome_->setChecked(v.monochrome);
  formStop_->setChecked(v.formStop);
  if (formStopEdit_->text().toStdString() != v.formStopText) formStopEdit_->setText(QString::fromStdString(v.formStopText));
  resolution_->setCurrentIndex(v.resolution);
  if (dpiEdit_->text().toStdString() != v.dpiText) dpiEdit_->setText(QString::fromStdString(v.dpiText));
  sensor_->setCurrentIndex(v.sensor);
  dotWidth_->setCurrentIndex(v.dotWidth);
  dotHeight_->setCurrentIndex(v.dotHeight);
  graphic_->setCurrentIndex(v.graphic);
  dpiEdit_->setVisible(v.dpiVisible);
  dpiLabel_->setVisible(v.dpiVisible);
  formStopEdit_->setVisible(v.formStopVisible);
  formStopLabel_->setVisible(v.formStopVisible);
  graphic_->setVisible(v.graphicVisible);
  graphicLabel_->setVisible(v.graphicVisible);
}

void DplParamsPage::Show() {
  const std::string text = ParameterText().toStdString();
  if (text.empty()) SetParameterText(QString::fromStdString(DplHostText(text)));
  DplPageValues v = Values();
  DplShowValues(Model().toStdString(), text, v);
  SetValues(v);
}

QString DplParamsPage::Compose() const { return QString::fromStdString(DplComposeValues(Values())); }

void DplParamsPage::OnCommand(int id, int) {
  DplPageValues v = Values();
  if (id == kResolution) DplResolutionChosen(v);
  if (id == kFormStop) DplFormStopTicked(v);
  if (id == kResolution || id == kFormStop) {
    Filling filling(this);
    dpiEdit_->setText(QString::fromStdString(v.dpiText));
    formStopEdit_->setText(QString::fromStdString(v.formStopText));
  }
  SetParameterText(Compose());
  Show();
}

OVN_EXPORT PrnWord DplDialogs_ParamsRequest(DplState& z, const PRNIO_DRIVERPARAMS* record) {
  auto* holder = static_cast<DriverParamsHolder*>(z.paramsHolder);
  if (!holder) z.paramsHolder = holder = new DriverParamsHolder;
  return holder->Request(record, [](const PRNIO_DRIVERPARAMS& r) -> DriverParamsPage* { return new DplParamsPage(r); });
}

OVN_EXPORT void DplDialogs_DropParamsPage(DplState& z) {
  delete static_cast<DriverParamsHolder*>(z.paramsHolder);
  z.paramsHolder = nullptr;
}
