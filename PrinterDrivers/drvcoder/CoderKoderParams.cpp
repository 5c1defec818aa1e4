#include "PrinterDrivers/drvcoder/CoderKoderParams.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <string>

#include "PrinterDrivers/drvcoder/CoderScreenTexts.h"
#include "platform/ini/Profile.h"

namespace {

constexpr const char* kSection = "KoderParameters";
constexpr int kDelayChars = 4, kLargestShownDelay = 9999;
const QColor kGrey(128, 128, 128);

}  // namespace

CoderKoderParamsDialog::CoderKoderParamsDialog(QWidget* parent, CoderServiceLink& link, std::filesystem::path file)
    : DriverDialog(parent, "KODERPARAMS"), link_(link), file_(std::move(file)) {
  setWindowTitle(CoderScreenText(IDS_KODERPARAMS));
  QPalette grey = palette();
  grey.setColor(QPalette::Window, kGrey);
  grey.setColor(QPalette::Button, kGrey);
  setPalette(grey);
  setAutoFillBackground(true);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(CoderScreenText(IDS_KODER_DELAY), this), 0, 0);
  delay_ = Add(new QLineEdit(this), kDelay);
  delay_->setMaxLength(kDelayChars);
  grid->addWidget(delay_, 0, 1);
  signal_ = Add(new QCheckBox(CoderScreenText(IDS_KODER_SIGNAL), this), kSignal);
  enable_ = Add(new QCheckBox(CoderScreenText(IDS_KODER_ENABLE), this), kEnable);
  grid->addWidget(signal_, 1, 0, 1, 2);
  grid->addWidget(enable_, 2, 0, 1, 2);
  auto* buttons = new QDialogButtonBox(this);
  Add(buttons->addButton(CoderScreenText(IDS_OK), QDialogButtonBox::AcceptRole), kOk);
  Add(buttons->addButton(CoderScreenText(IDS_CANCEL), QDialogButtonBox::RejectRole), kCancel);
  grid->addWidget(buttons, 3, 0, 1, 2);
}

bool CoderKoderParamsDialog::OnInitDialog() {
  const std::string ini = file_.string();
  const std::string delay = plat::ini::Get(ini, kSection, "PrintDelay", "0");
  bool ok = false;
  const int n = QString::fromStdString(delay).toInt(&ok);
  delay_->setText(QString::number(ok && n >= 0 && n <= kLargestShownDelay ? n : 0));
  signal_->setChecked(plat::ini::Get(ini, kSection, "PrintSignal") == "1");
  enable_->setChecked(plat::ini::Get(ini, kSection, "PrintEnable") == "1");
  return true;
}

void CoderKoderParamsDialog::OnCommand(int id, int) {
  if (id == kCancel) reject();
  if (id != kOk) return;
  bool ok = false;
  const unsigned delay = delay_->text().trimmed().toUInt(&ok);
  if (!ok) {
    QApplication::beep();
    return;
  }
  const std::string signal = signal_->isChecked() ? "1" : "0", enable = enable_->isChecked() ? "1" : "0";
  // the three keys reach the file together, written to a new file that takes its place
  plat::WritePrivateProfileStringsA({{kSection, "PrintDelay", std::to_string(delay)},
                                     {kSection, "PrintSignal", signal},
                                     {kSection, "PrintEnable", enable}},
                                    file_.string().c_str());
  if (link_.Open()) {
    char command[16];
    std::snprintf(command, sizeof command, "ZG%04u", delay);
    link_.SendSetting(command);
    link_.SendSetting("ZP" + signal);
    link_.SendSetting("ZE" + enable);
    link_.Close();
  }
  accept();
}
