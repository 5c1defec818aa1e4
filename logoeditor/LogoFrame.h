// The editor's main window: the menus (in the host's texts where it gives them), the
// editing view, the routing of the run's keys, and the ways a run ends: Save and Return
// hands the logo back; Exit, the close button and a close from the host ask first when the
// logo was changed.
#pragma once
#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "logoeditor/EditorState.h"
#include "logoeditor/DockingPanes.h"
#include "logoeditor/EditorTools.h"
#include "logoeditor/LogoView.h"
#include "logoeditor/ToolBars.h"

class QAction;
class QMenu;

namespace logo {

// The frame's commands, by the numbers the host's texts and the bars know them by.
enum Command : int {
  kCmdFileNew = 57600,
  kCmdFileOpen = 57601,
  kCmdFileSave = 57603,
  kCmdFileSaveAndReturn = 32842,
  kCmdFileSaveAs = 32791,
  kCmdFileExit = 32774,
  kCmdEditCut = 57635,
  kCmdEditCopy = 57634,
  kCmdEditPaste = 57637,
  kCmdEditSelectAll = 32855,
  kCmdEditClearAll = 32862,
  kCmdViewGrid = 32793,
  kCmdViewTools = 32823,
  kCmdViewZoom = 32792,
  kCmdPictureGreyScale = 32844,
  kCmdPictureAttributes = 32847,
  kCmdPictureInvert = 32860,
  kCmdPictureClearItem = 32794,
  kCmdHelpAbout = 32780,
  kCmdPictureClear = 32861,
  kCmdFileSaveViewModes = 32857,
};

class LogoFrame : public QMainWindow, public FrameSeam {
 public:
  LogoFrame(EditorState& state, QWidget* owner);
  ~LogoFrame() override;

  LogoView& View() { return *view_; }
  EditorTools& Tools() { return *tools_; }
  EditorState& State() { return state_; }
  CommandBars& Bars() { return *bars_; }
  DockingPanes& Panes() { return *panes_; }
  QAction* Action(int command) const;
  QMenu* Menu(int position) const;
  // The host's texts in place of the built-in menu texts (none without a callback).
  void SetLocaleMenu();
  // Enabled and checked states of the commands from the view's and frame's state.
  void UpdateCommands();
  // Runs a command as its menu item, tool button or key does.
  void Run(int command);
  // A tool picked in the tools pane.
  int OnMsgFromToolView(int command) { return bars_->OnMsgFromToolView(command); }

  // Called once when the run is over (the frame is hidden by then).
  std::function<void()> ended;
  bool Ended() const { return ended_; }

  // The frame's own switches.
  bool showGrid = false, toolsHidden = false, zoomHidden = false, greyShown = false;
  // the formatting bar's switches
  TextSwitches textStyles;

  // FrameSeam
  void ShowLogoSize(int, int) override {}
  void SetZoomText(const std::string& text) override;
  void SetZoomSlider(int position) override;
  bool GreyPaneShown() const override { return greyShown; }
  TextSwitches FormatSwitches() const override { return textStyles; }
  void ShowNotice(const QString& text) override;

 protected:
  void closeEvent(QCloseEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Entry;
  void BuildMenus();
  void OnFileSaveandreturn();
  void OnFileExit();
  void OnViewGrid();
  bool OnClose();
  void OnClipboardChanged();
  // The run's keys: Ctrl+C, V, X and A, Delete and Escape act on the selection, or go to
  // an open text box; every other key of the frame is dropped.
  bool RouteKey(QObject* target, QKeyEvent& key);
  // The save question with the name of the logo: Yes, No or Cancel as QMessageBox answers,
  // 0 when there is no question to ask.
  int Ask(const QString& question, const QString& name);
  QString UntitledName() const;
  void EndRun();
  void Traced(const char* handler, const std::function<void()>& body);

  EditorState& state_;
  LogoView* view_ = nullptr;
  std::unique_ptr<EditorTools> tools_;
  std::unique_ptr<FileSeam> files_;
  std::unique_ptr<CommandBars> bars_;
  std::unique_ptr<DockingPanes> panes_;
  std::map<int, QAction*> actions_;
  std::vector<QMenu*> menus_;
  bool ended_ = false;
};

}  // namespace logo
