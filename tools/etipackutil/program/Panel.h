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
#include <optional>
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
    // The service credential's file; nothing: the one the administrator's command sets.
    std::optional<std::filesystem::path> serviceCredentialFile;
  };
  // Null after the error box when the driver cannot be loaded.
  static std::unique_ptr<Panel> Create(const Start& start);
  ~Panel() override;

  void Command(int command);
  QWidget* OpenWindow() const { return window_; }
  // The "Waiting..." window while an exchange runs, or null.
  QWidget* WaitWindow() const { return wait_; }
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
  // The panel's message boxes: an error box, a Yes/No/Cancel question (QMessageBox's
  // button), an OK/Cancel question (true for OK) and a box that only tells.
  std::function<void(QWidget* owner, const QString& caption, const QString& text)> errorBox;
  std::function<int(QWidget* owner, const QString& caption, const QString& text)> question;
  std::function<bool(QWidget* owner, const QString& caption, const QString& text)> okCancel;
  std::function<void(QWidget* owner, const QString& caption, const QString& text)> infoBox;
  // The box a send that did not go out gives (a link error or a value out of range).
  void SendFailed(QWidget* owner, SendResult result);

  // An operation runs on the current labeller: a second one waits its turn, never nests.
  bool busy = false;
  struct Busy {
    explicit Busy(Panel& p) : panel(p), taken(!p.busy) { p.busy = true; }
    ~Busy() {
      if (taken) panel.busy = false;
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
    Panel& panel;
    bool taken;
  };

  // The question about values changed and not sent when a window is left; true to go on.
  // "Yes" sends the configuration, the working parameters and the counts.
  bool AskSendChanges(QWidget* owner);
  // Pauses or resumes the labeller; with a count above 0 while it is idle, starts that
  // count instead. True when a count was started.
  bool TogglePause(QWidget* owner, std::optional<std::int64_t> count);
  // A file of printer commands sent whole after the readiness check.
  bool DownloadFile(QWidget* owner);
  // Takes another setup file: its printers' numbers and names, and its user password.
  bool OpenSetupFile(const std::filesystem::path& file);
  // The window title: the text, " - " and the labeller's port.
  QString TitleWithPort(int text);
  // What every panel window shows and offers: its title, the pause item of its window
  // menu (the desktop's context menu of the window) and its place in the work area.
  void Decorate(QWidget* window, int titleText);
  // Closes `window` and opens the one of `command`, once the click that asked is done.
  void LeaveTo(QWidget* window, int command);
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
  void UpdatePauseItems();
  void OpenWaitWindow();
  void CloseWaitWindow();
  QPointer<QWidget> wait_;
  std::unique_ptr<DriverLink> driver_;
  std::unique_ptr<PrinterPort> port_;
  std::unique_ptr<LabellerLink> link_;
  QPointer<QWidget> window_;
  bool monitoringAtRelease_ = false;
};

}  // namespace etipack
