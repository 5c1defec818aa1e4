#include "tools/etipackutil/program/Panel.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QProcess>

#include "tools/etipackutil/core/PrinterList.h"
#include "tools/etipackutil/program/MainWindow.h"
#include "tools/etipackutil/program/PanelTexts.h"
#include "tools/etipackutil/program/StatusWindow.h"

namespace etipack {

std::unique_ptr<Panel> Panel::Create(const Start& start) {
  std::unique_ptr<Panel> p(new Panel);
  p->errorBox = [](QWidget* owner, const QString& caption, const QString& text) {
    QMessageBox::critical(owner, caption, text);
  };
  p->question = [](QWidget* owner, const QString& caption, const QString& text) {
    return int(QMessageBox::question(owner, caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel));
  };
  p->folders = FindFolders(start.programFolder);
  SetLanguageBase(LanguageBase(p->folders));
  const std::filesystem::path driverFile =
      (start.driverFolder.empty() ? start.programFolder : start.driverFolder) / "DrvRs485.d32";
  p->driver_ = DriverLink::Load(driverFile);
  if (!p->driver_) {
    p->errorBox(nullptr, Text(504), Text(900) + "\n" + QString::fromStdString(driverFile.string()));
    return nullptr;
  }
  p->setupFile = p->folders.setupFolder / "ETIPANEL.INI";
  p->records.resize(100);
  for (int i = 0; i < kSavedPrinters; ++i)
    if (!LoadSetupRecord(p->setupFile, i, p->records[std::size_t(i)])) break;
  p->config = ReadPanelConfig(p->setupFile);
  p->gate = std::make_unique<PasswordGate>(ServicePasswordHash(p->folders), ReadUserPasswordHash(p->setupFile));
  p->openCatalog = start.openCatalog;
  p->closeCatalog = start.closeCatalog;
  p->LoadCatalogue();
  p->port_ = std::make_unique<PrinterPort>(*p->driver_, reinterpret_cast<DriverLink::Word>(p.get()));
  p->link_ = std::make_unique<LabellerLink>(*p->port_, p->config.timings);
  p->setWindowTitle("ETIPANEL");
  return p;
}

Panel::~Panel() {
  delete window_.data();
  link_.reset();
  port_.reset();
}

void Panel::LoadCatalogue() {
  void* session = openCatalog ? openCatalog() : nullptr;
  LoadPrinterList(session, records);
  if (session && closeCatalog) closeCatalog(session);
}

bool Panel::OpenPort(QWidget* owner) {
  if (port_->Open(Current().portText, Current().lineParameters)) return true;
  errorBox(owner, Text(504), Text(505) + ": \"" + QString::fromStdString(Current().portText) + "\"");
  return false;
}

bool Panel::SaveSetup() {
  if (!SaveSetupFile(setupFile, records, gate->UserHash())) return false;
  setupChanged = false;
  return true;
}

StatusWindow* Panel::Status() const { return dynamic_cast<StatusWindow*>(window_.data()); }

void Panel::Show(QWidget* w) {
  if (window_) window_->deleteLater();
  window_ = w;
  w->show();
}

void Panel::Command(int command) {
  switch (command) {
    case kOpenMain:
      Show(new MainWindow(*this));
      break;
    case kOpenStatus:
      Show(new StatusWindow(*this));
      break;
    case kOpenConfig:
      RunConfigProgram();
      break;
    case kQuit:
      if (window_) window_->deleteLater();
      QApplication::quit();
      break;
    default:
      break;
  }
}

bool Panel::RunConfigProgram() {
  const std::string& name = config.runConfig;
  // only a program of the setup folder, named without a path, started without a shell
  if (name.empty() || config.BuiltInConfiguration() || name.find_first_of("/\\") != std::string::npos ||
      name == "." || name == "..")
    return false;
  const std::filesystem::path program = folders.setupFolder / name;
  std::error_code error;
  if (!std::filesystem::is_regular_file(program, error)) return false;
  const PrinterRecord& r = Current();
  return QProcess::startDetached(QString::fromStdString(program.string()),
                                 {QString("COM%1").arg(r.serialPortIndex + 1),
                                  QString::fromStdString(FormatLineParameters(r.lineParameters))},
                                 QString::fromStdString(folders.setupFolder.string()));
}

bool Panel::event(QEvent* e) {
  switch (int(e->type())) {
    case kReleasePort:
      monitoringAtRelease_ = Status() && Status()->Monitoring();
      if (monitoringAtRelease_) Status()->StopMonitoring();
      return true;
    case kRetakePort:
      if (monitoringAtRelease_ && Status()) Status()->StartMonitoring(true);
      monitoringAtRelease_ = false;
      return true;
    case kPausePrinter:
      Current().paused = false;
      if (Status()) {
        Status()->showNormal();
        Status()->TogglePause();
      } else {
        pauseOnOpening = true;
        Command(kOpenStatus);
      }
      return true;
    default:
      return QWidget::event(e);
  }
}

}  // namespace etipack
