// The server's main window: menus and caption bar with texts from the language file, the
// data file and label lines, the records with their search, Print and Quit. A 500 ms timer
// serves the folder (server mode) or keeps the records current, with inotify's notices of
// the folder arriving as queued calls. It can hide in the tray; the close box, Quit and
// Exit all end through one exit path that closes the designer link once.
#pragma once
#include <QMainWindow>
#include <QTimer>

#include <cstdint>

#include <functional>
#include <map>
#include <memory>

#include "asciisrv/core/DataFileView.h"
#include "asciisrv/core/DesignerChannel.h"
#include "asciisrv/core/FolderWatcher.h"
#include "asciisrv/core/FrameTexts.h"
#include "asciisrv/core/ServerMode.h"
#include "asciisrv/core/Startup.h"
#include "asciisrv/dialogs/PrintSetupDialog.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QSystemTrayIcon;

namespace ui {
class CListCtrlAuto;
}

namespace asciisrv {

class MainWindow : public QMainWindow {
 public:
  struct Options {
    CommandLine line;
    std::function<bool()> trayExists;    // empty: whether the desktop has a tray
    std::u16string programSettingsFile;  // where the look is kept; empty: nowhere
  };
  // The designer link stays the caller's; the window closes it on exit.
  MainWindow(ServerSetup& setup, DesignerChannel& channel, TextSource text, Options options, QWidget* parent = nullptr);
  ~MainWindow() override;

  // What the timer does every 500 ms.
  void Tick();
  void SetServing(bool on);
  bool Serving() const { return server_.On(); }
  // The exit path: timer and watcher stopped, the designer's closing sequence, the loop ended.
  void Exit();

  // What a set-up command (data file, fields, label, options) runs; a command without one,
  // and every one with "-po", stays disabled. The Print command's is the print set-up: Print
  // and "-P" then run it with the window busy, and it prints through PrintPlanned.
  void SetSetupCommand(FrameCommand command, std::function<void()> run);
  // The help contents (F1 and the Help menu); without it the command stays disabled.
  void SetHelp(std::function<void()> show);
  // Prints as the print set-up chose: the current record, all records, or the chosen
  // (record, labels) pairs.
  void PrintPlanned(const PrintPlan& plan, const std::vector<std::pair<int, int>>& chosen = {});
  // The label a print set-up names in its title.
  std::u16string LabelPath() const;
  // The data folder or the records' set-up changed: the records are read again.
  void SetupChanged();
  std::function<void()> onExit;  // after the exit path; empty: the event loop ends

  // The look number (215 to 219 on the menu); a new one is stored at once.
  int Look() const { return look_; }
  void SetLook(int look);
  // A label that cannot be shown, told once until the next label set-up.
  void MissingLabelNotice();
  // The label set-up has ended (accepted or not).
  void LabelSetupEnded();
  // After the designer edited a label: the stored look, the texts if the language changed,
  // and the caption for the current server mode with an idle status.
  void TakeUpAfterLabelEdit(bool languageChanged);
  QWidget* CaptionBar() const { return captionBar_; }
  QAction* LookAction(int look) const;

  QAction* Action(FrameCommand command) const;
  QSystemTrayIcon* Tray() const { return tray_; }
  ui::CListCtrlAuto* Records() const { return list_; }
  QLineEdit* SearchEdit() const { return search_; }
  QPushButton* SearchButton() const { return searchButton_; }
  QPushButton* PrintButton() const { return print_; }
  QLabel* StatusLine() const { return status_; }
  QPushButton* ServerButton() const { return serverButton_; }
  QLineEdit* DataFileLine() const { return dataLine_; }
  QLineEdit* LabelLine() const { return labelLine_; }
  // In the label line's place when the set-up has a label-name field: the selected record's label.
  QLineEdit* RecordLabelLine() const { return recordLabelLine_; }
  QLabel* Preview() const { return preview_; }
  const DataFileView& View() const { return view_; }
  const ServerMode& Server() const { return server_; }
  const CommandLine& Line() const { return options_.line; }

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildMenus();
  void BuildPanel();
  void RenewTexts();
  void ShowCaption();
  void Fill();
  void Search();
  void ShowPreview();
  void PrintAll();
  void RunPrint(const std::function<RunEnd(PrintRun&)>& print);
  void WatchFolder();
  void ToTray();
  void ShowListRows();
  void FromTray();

  ServerSetup& setup_;
  DesignerChannel& channel_;
  TextSource text_;
  Options options_;
  PrintStatus statusText_;
  FileSettle serverSettle_{1000}, viewSettle_{500};
  ServerMode server_;
  DataFileView view_;
  FolderWatcher watcher_;
  TrayState trayState_;
  QTimer timer_;
  bool busy_ = false, exited_ = false, filterActive_ = false, printPending_ = false;
  bool noticeShown_ = false, resizePending_ = false;
  std::uint32_t lastResize_ = 0;
  int look_ = 218;
  std::map<int, QAction*> looks_;
  QWidget* captionBar_ = nullptr;
  std::map<FrameCommand, QAction*> actions_;
  std::map<FrameCommand, std::function<void()>> setupCommands_;
  std::function<void()> help_;
  QSystemTrayIcon* tray_ = nullptr;
  ui::CListCtrlAuto* list_ = nullptr;
  QLineEdit *search_ = nullptr, *dataLine_ = nullptr, *labelLine_ = nullptr, *recordLabelLine_ = nullptr;
  QPushButton *searchButton_ = nullptr, *print_ = nullptr, *quit_ = nullptr, *serverButton_ = nullptr;
  QLabel *preview_ = nullptr, *status_ = nullptr, *count_ = nullptr, *dataCaption_ = nullptr, *labelCaption_ = nullptr;
  QLabel* recordLabelCaption_ = nullptr;
};

}  // namespace asciisrv
