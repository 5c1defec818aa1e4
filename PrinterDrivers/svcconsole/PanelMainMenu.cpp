#include "PrinterDrivers/svcconsole/PanelMainMenu.h"

#include <cctype>
#include <cstring>

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "PrinterDrivers/drvze4000/Ze4000TextIds.h"
#include "PrinterDrivers/svcconsole/PanelMemoryDialog.h"
#include "PrinterDrivers/svcconsole/PanelPasswordDialog.h"
#include "PrinterDrivers/svcconsole/PanelFontDialog.h"
#include "PrinterDrivers/svcconsole/PanelSession.h"
#include "PrinterDrivers/svcconsole/PanelSetupSheet.h"
#include "PrinterDrivers/svcconsole/PanelStatus.h"
#include "PrinterDrivers/svcconsole/PanelStatusDialog.h"
#include "PrinterDrivers/svcconsole/PanelTimeDialog.h"
#include "PrinterDrivers/svcconsole/PanelVariablesDialog.h"
#include "platform/module/Module.h"

namespace svc {

namespace {

enum : int {
  kMmQuit = 1,
  kMmSetup = 3004,
  kMmVariables = 3005,
  kMmTime = 3006,
  kMmMemory = 3007,
  kMmStatus = 3008,
  kMmModelLabel = 3009,
  kMmModel = 3010,
  kMmPortSetup = 3011,
  kMmFonts = 3012,
};

constexpr std::uint32_t kMmAfterStopMs = 1000;

}  // namespace

bool IsSerialPanelPort(const std::string& name) {
  auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  if (name.size() < 4 || name.size() > 5 || !digit(name[3]) || (name.size() == 5 && !digit(name[4]))) return false;
  for (int i = 0; i < 3; ++i)
    if (std::toupper(static_cast<unsigned char>(name[std::size_t(i)])) != "COM"[i]) return false;
  return true;
}

int PortWizardText(void* context, int flag, std::intptr_t* block) {
  if (!context || flag != 0 || !block) return 0;
  const int number = int(block[0]);
  const int text = number >= 1500 && number <= 1513 ? IDS_PANEL_PORTWIZARD0 + (number - 1500)
                   : number == 1514                 ? IDS_OK
                   : number == 1515                 ? IDS_CANCEL
                                                    : 0;
  auto* buffer = reinterpret_cast<char*>(block[1]);
  if (!text || !buffer) return 0;
  constexpr std::size_t kBufferBytes = 300;
  const std::string t = static_cast<PanelMainMenu*>(context)->session_.Text(text).substr(0, kBufferBytes - 1);
  std::memcpy(buffer, t.c_str(), t.size() + 1);
  return int(t.size());
}

PanelMainMenu::PanelMainMenu(QWidget* parent, PanelSession& session)
    : DriverDialog(parent, QStringLiteral("3003")), session_(session) {
  auto* grid = new QGridLayout(this);
  grid->addWidget(Add(new QLabel(this), kMmModelLabel), 0, 0);
  auto* model = Add(new QLineEdit(this), kMmModel);
  model->setReadOnly(true);
  grid->addWidget(model, 0, 1);
  int row = 1;
  for (int id : {kMmSetup, kMmVariables, kMmTime, kMmMemory, kMmStatus, kMmPortSetup, kMmFonts, kMmQuit})
    grid->addWidget(Add(new QPushButton(this), id), row++, 0, 1, 2);
}

PanelMainMenu::~PanelMainMenu() = default;

bool PanelMainMenu::OnInitDialog() {
  session_.ApplyTexts(this, {{0, IDS_PANEL_MAINMENU},
                             {kMmModelLabel, IDS_PANEL_MODEL},
                             {kMmSetup, IDS_PANEL_SETUP},
                             {kMmVariables, IDS_PANEL_VARIABLES},
                             {kMmTime, IDS_PANEL_TIMEDATE},
                             {kMmMemory, IDS_PANEL_MEMORY},
                             {kMmStatus, IDS_PANEL_PRINTERSTATUS},
                             {kMmPortSetup, IDS_PANEL_PORTSETUP},
                             {kMmFonts, IDS_PANEL_FONTS},
                             {kMmQuit, IDS_PANEL_QUIT}});
  portWizard_ = plat::Module::Open(session_.moduleFolder / plat::ModuleFileName("PortWizard.dll"));
  if (portWizard_) changeSettings_ = portWizard_->Get<ChangeSettings>("ComSetup_ChangeSettings");
  auto* model = Control<QLineEdit>(kMmModel);
  // the desktop's own face, large and bold: a named face may not be installed
  QFont title = model->font();
  title.setBold(true);
  title.setPixelSize(18);
  model->setFont(title);
  model->setStyleSheet(QStringLiteral("color: rgb(0,128,0)"));
  const Identification& p = session_.printer;
  const std::string name = p.modelName.empty() ? session_.Text(IDS_PANEL_UNKNOWN) : p.modelName;
  model->setText(QString::fromLocal8Bit(name + " - " + p.detail));
  port_ = session_.channel.PortName();
  auto* portSetup = Control<QPushButton>(kMmPortSetup);
  const bool serial = changeSettings_ && IsSerialPanelPort(port_);
  portSetup->setEnabled(serial);
  if (serial) portSetup->setText(QString::fromLocal8Bit(port_) + QLatin1Char(' ') + portSetup->text());
  Control<QPushButton>(kMmFonts)->setVisible(p.angle);
  return true;
}

bool PanelMainMenu::EnsurePrinterReady() {
  const PrinterStatus s = QueryPrinterStatus(session_.channel, session_.printer.model, session_.printer.angle, true);
  if (!s.error) return true;
  const std::string detail = s.errorText ? session_.Text(s.errorText) : session_.Text(s.statusText);
  session_.ErrorBox("SVCPANELNOTREADY", session_.Text(IDS_PANEL_NOTREADY) + "\n\n(" + detail + ")");
  return false;
}

bool PanelMainMenu::ReadyForService() {
  session_.channel.Send("C00");
  PanelChannel::Pause(kMmAfterStopMs);
  session_.channel.Drain();
  return EnsurePrinterReady();
}

void PanelMainMenu::OnCommand(int id, int) {
  switch (id) {
    case kMmQuit:
      accept();
      break;
    case kMmSetup:
      if (ReadyForService()) RunSetupSheet(this, session_);
      break;
    case kMmVariables:
      if (ReadyForService()) {
        PanelVariablesDialog d(this, session_);
        if (d.Start()) d.exec();
      }
      break;
    case kMmTime:
      if (ReadyForService()) {
        PanelTimeDialog d(this, session_);
        if (d.Start()) d.exec();
      }
      break;
    case kMmMemory:
      if (AskPanelPassword(this, session_, PanelSecret::Memory) && ReadyForService()) {
        PanelMemoryDialog d(this, session_);
        if (d.Start()) d.exec();
      }
      break;
    case kMmFonts: {
      PanelFontDialog d(this, session_);
      if (d.Start()) d.exec();
      break;
    }
    case kMmStatus: {
      PanelStatusDialog d(this, session_);
      if (d.Start()) d.exec();
      break;
    }
    case kMmPortSetup:
      if (!changeSettings_ || !IsSerialPanelPort(port_)) {
        QApplication::beep();
        break;
      }
      changeSettings_(this, this, reinterpret_cast<void*>(&PortWizardText), port_.c_str());
      break;
    default:
      break;
  }
}

}  // namespace svc
