// The program's state behind its windows: the folders, the setup file and its timings, the
// labellers, the driver link and the one panel window open at a time. The panel itself is
// the hidden window the driver knows as the port's holder: the driver's notices arrive as
// its events (give the port up, it is free again, pause the printer).
#pragma once
#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "tools/etipackutil/core/DriverLink.h"
#include "tools/etipackutil/core/LabellerCommands.h"
#include "tools/etipackutil/core/PanelFolders.h"
#include "tools/etipackutil/core/PasswordGate.h"
#include "tools/etipackutil/core/SetupFile.h"

namespace etipack {

class StatusWindow;

// The window commands of the panel.
enum PanelCommand : int { kOpenMain = 523, kOpenStatus = 500, kOpenWorking = 521, kOpenConfig = 522, kQuit = 2004 };
// The driver's notices.
enum PanelNotice : int { kReleasePort = 1125, kRetakePort = 1126, kPausePrinter = 1127 };

class Panel : public QWidget {
 public:
  struct Start {
    std::filesystem::path programFolder;
    std::filesystem::path driverFolder;  // empty: the program folder
    // An open catalogue session, or null; the program opens the installed catalogue.
    std::function<void*()> openCatalog;
    std::function<void(void*)> closeCatalog;
  };
  // Null after the error box when the driver cannot be loaded.
  static std::unique_ptr<Panel> Create(const Start& start);
  ~Panel() override;

  void Command(int command);
  QWidget* OpenWindow() const { return window_; }
  StatusWindow* Status() const;

  std::vector<PrinterRecord> records;
  int current = 0;
  PrinterRecord& Current() { return records[std::size_t(current)]; }
  PanelFolders folders;
  PanelConfig config;
  std::filesystem::path setupFile;
  bool setupChanged = false;
  bool pauseOnOpening = false;
  std::unique_ptr<PasswordGate> gate;

  // The current record's port through the driver; every operation opens and closes it.
  PrinterPort& Port() { return *port_; }
  bool OpenPort(QWidget* owner);
  void ClosePort() { port_->Close(); }
  LabellerLink& Link() { return *link_; }
  LabellerCommands Commands() { return LabellerCommands(*link_); }
  // The panel's message boxes: an error box, and a Yes/No/Cancel question (QMessageBox's button).
  std::function<void(QWidget* owner, const QString& caption, const QString& text)> errorBox;
  std::function<int(QWidget* owner, const QString& caption, const QString& text)> question;
  // Saves all records; the changed mark is cleared only when that worked.
  bool SaveSetup();
  void LoadCatalogue();
  // The setup's outside configuration program, started for the current labeller; false
  // when the setting names none that is allowed.
  bool RunConfigProgram();
  std::function<void*()> openCatalog;
  std::function<void(void*)> closeCatalog;

 protected:
  bool event(QEvent* e) override;

 private:
  Panel() = default;
  void Show(QWidget* w);
  std::unique_ptr<DriverLink> driver_;
  std::unique_ptr<PrinterPort> port_;
  std::unique_ptr<LabellerLink> link_;
  QPointer<QWidget> window_;
  bool monitoringAtRelease_ = false;
};

}  // namespace etipack
