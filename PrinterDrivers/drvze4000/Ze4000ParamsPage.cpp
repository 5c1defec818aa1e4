#include "PrinterDrivers/drvze4000/Ze4000ParamsPage.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "PrinterDrivers/drvze4000/Ze4000Driver.h"
#include "PrinterDrivers/drvze4000/Ze4000ScreenTexts.h"
#include "PrinterDrivers/framework/dialogs/DriverParamsPage.h"
#include "platform/module/Export.h"

Ze4000FontDialog::Ze4000FontDialog(QWidget* parent, const QString& name) : DriverDialog(parent, "FONTCHANGE") {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(Ze4000ScreenText(IDS_ZE4000_FONTNAME), this));
  name_ = Add(new QLineEdit(name, this), kName);
  layout->addWidget(name_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  ok_->setObjectName(QString::number(kOk));
  ok_->setEnabled(!name.isEmpty());
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (!name_->text().isEmpty()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

QString Ze4000FontDialog::Name() const { return name_->text(); }

void Ze4000FontDialog::OnCommand(int id, int) {
  if (id == kName) ok_->setEnabled(!name_->text().isEmpty());
}

Ze4000ParamsPage::Ze4000ParamsPage(const PRNIO_DRIVERPARAMS& record) : DriverParamsPage(record) {
  auto* grid = new QGridLayout(this);
  int row = 0;
  auto check = [&](int text, int id) {
    auto* c = Add(new QCheckBox(Ze4000ScreenText(text), this), id);
    grid->addWidget(c, row++, 0, 1, 2);
    return c;
  };
  optimise_ = check(IDS_ZE4000_OPTIMIZE, kOptimize);
  auto* box = new QGroupBox(Ze4000ScreenText(IDS_ZE4000_EXTRAFONTS), this);
  fontsBox_ = box;
  auto* fontsLayout = new QHBoxLayout(box);
  fonts_ = Add(new QListWidget(box), kFonts);
  fontsLayout->addWidget(fonts_);
  auto* buttons = new QVBoxLayout;
  add_ = Add(new QPushButton(Ze4000ScreenText(IDS_ZE4000_ADD), box), kAddFont);
  change_ = Add(new QPushButton(Ze4000ScreenText(IDS_ZE4000_CHANGE), box), kChangeFont);
  delete_ = Add(new QPushButton(Ze4000ScreenText(IDS_ZE4000_DELETE), box), kDeleteFont);
  for (QPushButton* b : {add_, change_, delete_}) buttons->addWidget(b);
  fontsLayout->addLayout(buttons);
  grid->addWidget(box, row++, 0, 1, 2);
  ribbon_ = Add(new QCheckBox(Ze4000ScreenText(IDS_ZE4000_RIBBON), this), kRibbon);
  grid->addWidget(ribbon_, row, 0);
  ribbonEdit_ = Add(new QLineEdit(this), kRibbonEdit);
  ribbonEdit_->setMaxLength(5);
  grid->addWidget(ribbonEdit_, row++, 1);
  usb_ = check(IDS_ZE4000_USB, kUsb);
  start_ = check(IDS_ZE4000_START, kStart);
  stop_ = check(IDS_ZE4000_STOPBEFORE, kStop);
  time_ = check(IDS_ZE4000_PCTIME, kTime);
  lineBreaks_ = check(IDS_ZE4000_LINEBREAKS, kLineBreaks);
  askFontName = [this](const QString& current) {
    Ze4000FontDialog d(this, current);
    d.Start();
    return d.exec() == QDialog::Accepted ? d.Name() : QString();
  };
}

bool Ze4000ParamsPage::OnInitDialog() {
  Show();
  return true;
}

Ze4000PageValues Ze4000ParamsPage::Values() const {
  Ze4000PageValues v;
  v.optimise = optimise_->isChecked();
  for (int i = 0; i < fonts_->count(); ++i) v.fonts.push_back(fonts_->item(i)->text().toStdString());
  v.ribbon = ribbon_->isChecked();
  v.ribbonText = ribbonEdit_->text().toStdString();
  v.usb = usb_->isChecked();
  v.start = start_->isChecked();
  v.stop = stop_->isChecked();
  v.time = time_->isChecked();
  v.lineBreaks = lineBreaks_->isChecked();
  return v;
}

void Ze4000ParamsPage::SetValues(const Ze4000PageValues& v) {
  Filling filling(this);
  optimise_->setChecked(v.optimise);
  const int selected = fonts_->currentRow();
  fonts_->clear();
  for (const std::string& f : v.fonts) fonts_->addItem(QString::fromStdString(f));
  if (selected >= 0 && selected < fonts_->count()) fonts_->setCurrentRow(selected);
  ribbon_->setChecked(v.ribbon);
  if (!ribbonEdit_->hasFocus()) ribbonEdit_->setText(QString::fromStdString(v.ribbonText));
  ribbonEdit_->setVisible(v.ribbonEditVisible);
  usb_->setChecked(v.usb);
  start_->setChecked(v.start);
  stop_->setChecked(v.stop);
  start_->setEnabled(v.startStopEnabled);
  stop_->setEnabled(v.startStopEnabled);
  time_->setChecked(v.time);
  lineBreaks_->setChecked(v.lineBreaks);
  fontsBox_->setVisible(v.fontsVisible);
  const bool entry = fonts_->currentRow() >= 0;
  change_->setEnabled(entry);
  delete_->setEnabled(entry);
}

void Ze4000ParamsPage::Show() {
  Ze4000PageValues v = Values();
  Ze4000ShowValues(Model().toStdString(), ParameterText().toStdString(), v);
  SetValues(v);
}

void Ze4000ParamsPage::OnCommand(int id, int) {
  Ze4000PageValues v = Values();
  const int selected = fonts_->currentRow();
  switch (id) {
    case kFonts: {
      const bool entry = selected >= 0;
      change_->setEnabled(entry);
      delete_->setEnabled(entry);
      return;
    }
    case kAddFont:
    case kChangeFont: {
      const bool change = id == kChangeFont && selected >= 0;
      const QString name = askFontName(change ? fonts_->item(selected)->text() : QString());
      if (name.isEmpty()) return;
      if (change)
        v.fonts[std::size_t(selected)] = name.toStdString();
      else if (v.fonts.size() < std::size_t(kZe4000ExtraFonts))
        v.fonts.push_back(name.toStdString());
      break;
    }
    case kDeleteFont:
      if (selected < 0) return;
      v.fonts.erase(v.fonts.begin() + selected);
      break;
    case kUsb:
      Ze4000UsbTicked(v);
      break;
    default:
      break;
  }
  SetParameterText(QString::fromStdString(Ze4000ComposeValues(v)));
  Show();
}

OVN_EXPORT PrnWord Ze4000Dialogs_ParamsRequest(Ze4000State& z, const PRNIO_DRIVERPARAMS* record) {
  auto* holder = static_cast<DriverParamsHolder*>(z.paramsHolder);
  if (!holder) z.paramsHolder = holder = new DriverParamsHolder;
  return holder->Request(record, [](const PRNIO_DRIVERPARAMS& r) -> DriverParamsPage* { return new Ze4000ParamsPage(r); });
}

OVN_EXPORT void Ze4000Dialogs_DropParamsPage(Ze4000State& z) {
  delete static_cast<DriverParamsHolder*>(z.paramsHolder);
  z.paramsHolder = nullptr;
}
