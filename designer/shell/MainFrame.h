// The designer's main window: a ribbon, the tabbed label windows, three docked panes (the
// field list and the database pane tabbed on the left, the field status pane on the
// right), a status bar with panes 120 and 121, the nine looks, help on F1, and the command
// registry: one action per command number, enabled by its update rule over one snapshot of
// the state, taken again whenever the state changes.
#pragma once
#include <QColor>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "designer/shell/CommandTable.h"
#include "designer/shell/DesignerWindow.h"

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QDockWidget;
class QLabel;
class QMdiArea;
class QToolButton;

namespace ui {
class RibbonBar;
}

namespace designer {

class PrinterCatalogue;

// The looks 210 to 218 and the colour of the label's surroundings in each; another number
// keeps the current colour.
struct Look {
  int number;
  QColor surroundings;
};
inline constexpr int kDefaultLook = 218;
std::span<const Look> Looks();

class CMainFrame : public DesignerWindow {
 public:
  // Pane and status pane ids.
  static constexpr int kDatabasePane = 133, kFieldListPane = 134, kFieldStatusPane = 150;
  static constexpr int kStatusText = 120, kStatusRotation = 121, kStatusEdge = 122;

  CMainFrame(DesignerStartup& state, WindowProfile& profile);
  ~CMainFrame() override;

  // The action of a command number (the same action for the numbers that run another's).
  QAction* Action(int id) const;
  // What a command does; the commands of this window are registered by it.
  void SetHandler(int id, std::function<void()> handler);
  // Runs a command as a key or another program asks for it: a command that needs a label
  // beeps without one and says so in the status bar; a disabled command does nothing.
  // True when it ran.
  bool Execute(int id);

  // The label's part of the state (nothing open until the label windows come).
  void SetLabelState(std::function<CommandState()> source);
  // Takes the snapshot again and updates every command when it changed.
  void StateChanged();
  const CommandState& State() const { return state_; }

  void SetApplicationLook(int look);
  int ApplicationLook() const { return look_; }
  QColor Surroundings() const { return surroundings_; }

  void SetStatusLineText(const QString& a, const QString& b, const QString& c);
  void SetRotationStatus(int quarterTurns);
  // Names the fields of the active label that reach past its edge; empty hides the warning.
  void SetPastEdgeStatus(const std::u16string& names);

  // Opens a help topic of the language in use (-1: the start page).
  bool ShowHelpTopic(int topic);
  // Gives a dialog F1 for the topic of its row in the help table.
  void InstallDialogHelp(QWidget* dialog, int dialogNumber);

  // The texts of the ribbon, the panes and the record bar again (after a language change).
  void RefreshTexts();
  // Switches the language by its code and refreshes; false when it did not load.
  bool ChangeLanguage(const std::u16string& code);

  // Whether the program may end: the exit password when one is set, asked once a run
  // (granted, it is not asked again); refused, a beep and a hint.
  bool ConfirmExit();

  // Whether the active label is busy; a close asked meanwhile waits for `LabelFree`.
  void SetBusyProbe(std::function<bool()> busy);
  void LabelFree();

  // The window list dialog (command 23074).
  void OpenWindowList();
  // The quick access toolbar's customise dialog, translated anew at each opening; the
  // toolbar takes its choice when it ends with OK.
  std::unique_ptr<class CustomiseDialog> MakeCustomiseDialog();
  void ApplyCustomise(const CustomiseDialog& dialog);
  void OpenCustomise();

  // [Directories] ConfigFileDirectory, else the setup folder.
  QString ConfigDatabaseFolder() const;
  // "\r = <IDS_CARRIAGERETURN>, \n = <IDS_LINEFEED>" into the control's text.
  void SetLineBreakHelpText(QWidget* control) const;
  // The picture file of a graphic field: a file dialog over the picture types, starting in
  // the last picture folder (else [Directories] GraphicDirectory, else the program folder)
  // at `current`; `disable` stays disabled while it is open. Empty when cancelled; else the
  // chosen path, and `fieldPath` the path the field keeps.
  QString ChooseGraphicFile(const QString& current, QWidget* disable, QString* fieldPath);
  QString LastPictureFolder() const { return lastPictureFolder_; }
  // Whether a command that needs a printer may go on: with no printer configured the user
  // is asked; OK goes on for a new label (it sets up its printer), otherwise the printer
  // configuration runs and a printer must exist afterwards.
  bool EnsurePrinterConfigured(bool forNewLabel);
  // The printer model catalogue (its message when it cannot be opened: texts IDS_CANNOTOPENPRINTERDATABASE and
  // IDS_PROGRAMWILLTERMINATE).
  PrinterCatalogue& Catalogue() { return *catalogue_; }
  // The help topic of a printer manufacturer (by configuration index, or by id for an index
  // below 0); 1 when a topic was opened.
  int ShowManufacturerHelp(int index, const std::u16string& id);
  // The texts of the mail barcode module: language text number + 20100 into the buffer;
  // the length, 0 without a window.
  static int MailBarcodeTextCallback(int number, char16_t* buffer, int size, void* user);

  ui::RibbonBar* Ribbon() const { return ribbon_; }
  QMdiArea* MdiArea() const { return mdi_; }
  QDockWidget* Pane(int id) const;
  QLabel* StatusPane(int id) const;
  QToolButton* RecordBarButton(int control) const;
  QString Text(int number) const;
  // True for languages whose menus take a smaller font.
  bool IsAsianLanguage() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Label files dropped on the window open as they would from the command line.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildCommands();
  void BuildPanes();
  void BuildShortcuts();
  void RegisterOwnCommands();
  void RunCommand(int id);
  void ApplyUpdates();
  void SaveLayout();
  void RestoreLayout();

  std::map<int, QAction*> actions_;
  std::map<int, std::function<void()>> handlers_;
  std::function<CommandState()> labelState_;
  std::function<bool()> busy_;
  CommandState state_;
  bool firstUpdate_ = true;
  bool closePending_ = false;
  bool exitGranted_ = false;
  int look_ = kDefaultLook;
  QColor surroundings_;
  ui::RibbonBar* ribbon_ = nullptr;
  QMdiArea* mdi_ = nullptr;
  std::map<int, QDockWidget*> panes_;
  QLabel* status120_ = nullptr;
  QLabel* status121_ = nullptr;
  QLabel* statusEdge_ = nullptr;
  std::map<int, QToolButton*> recordBar_;
  QString lastPictureFolder_;
  std::unique_ptr<PrinterCatalogue> catalogue_;
};

}  // namespace designer
