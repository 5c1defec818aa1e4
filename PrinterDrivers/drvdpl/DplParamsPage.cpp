#include "PrinterDrivers/drvdpl/DplParamsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "PrinterDrivers/drvdpl/DplDriver.h"
#include "platform/module/Export.h"

DplParamsPage::DplParamsPage(const PRNIO_DRIVERPARAMS& record) : DriverParamsPage(record) {
  auto* grid = new QGridLayout(this);
  int row = 0;
  auto check = [&](const char* text, int id) {
    auto* c = Add(new QCheckBox(QString::fromLatin1(text), this), id);
    grid->addWidget(c, row++, 0, 1, 2);
    return c;
  };
  auto list = [&](QGridLayout* layout, int at, const char* label, int id, const QStringList& items, QLabel** made) {
    auto* l = new QLabel(QString::fromLatin1(label), this);
    layout->addWidget(l, at, 0);
    auto* c = new QComboBox(this);
    c->addItems(items);
    layout->addWidget(c, at, 1);
    if (made) *made = l;
    return Add(c, id);
  };
  optimise_ = check("Optimize Variable Data", kOptimize);
  memory_ = check("Extra Memory Installed", kExtraMemory);
  monochrome_ = check("Print Color Graphics As Monochrome", kMonochrome);
  formStop_ = check("Specify Form Stop", kFormStop);
  formStopLabel_ = new QLabel(QStringLiteral("Value"), this);
  grid->addWidget(formStopLabel_, row, 0);
  formStopEdit_ = Add(new QLineEdit(this), kFormStopEdit);
  formStopEdit_->setMaxLength(3);
  grid->addWidget(formStopEdit_, row++, 1);

  auto* resolution = new QGroupBox(QStringLiteral("Resolution"), this);
  auto* rgrid = new QGridLayout(resolution);
  resolution_ = Add(new QComboBox(resolution), kResolution);
  resolution_->addItems({"Default", "300 dpi", "403 dpi", "600 dpi", "Custom"});
  rgrid->addWidget(resolution_, 0, 0);
  dpiEdit_ = Add(new QLineEdit(resolution), kDpiEdit);
  dpiEdit_->setMaxLength(4);
  rgrid->addWidget(dpiEdit_, 0, 1);
  dpiLabel_ = new QLabel(QStringLiteral("dpi"), resolution);
  rgrid->addWidget(dpiLabel_, 0, 2);
  grid->addWidget(resolution, row++, 0, 1, 2);

  auto* sensor = new QGroupBox(QStringLiteral("Sensor"), this);
  auto* sgrid = new QGridLayout(sensor);
  sensor_ = Add(new QComboBox(sensor), kSensor);
  sensor_->addItems({"Default", "Sensor 0", "Sensor 1", "Sensor 2"});
  sgrid->addWidget(sensor_, 0, 0);
  grid->addWidget(sensor, row++, 0, 1, 2);

  auto* dots = new QGroupBox(QStringLiteral("Dot Size"), this);
  auto* dgrid = new QGridLayout(dots);
  const QStringList sizes = {"1 pixel (default)", "2 pixels", "3 pixels"};
  dotWidth_ = list(dgrid, 0, "Width", kDotWidth, sizes, nullptr);
  dotHeight_ = list(dgrid, 1, "Height", kDotHeight, sizes, nullptr);
  grid->addWidget(dots, row++, 0, 1, 2);

  auto* graphics = new QGroupBox(QStringLiteral("Graphics"), this);
  auto* ggrid = new QGridLayout(graphics);
  graphic_ = list(ggrid, 0, "Graphic format", kGraphicFormat,
                  {"Default (normally PCX Bitmap format)", "HEX format (old printer models)"}, &graphicLabel_);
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
