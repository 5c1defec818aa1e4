// The designer's start-up before any window exists, and its shut-down: a list of steps run
// in order over one state record. A failed step looks up its row of the failure table,
// shows the row's message through the one message function, and either goes on or ends
// the start-up; the shut-down undoes the steps that ran, in reverse order.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "designer/shell/CommandLine.h"
#include "designer/shell/DesignerLanguage.h"
#include "designer/shell/DsBridgeConversion.h"
#include "designer/shell/TagEncoderBinding.h"
#include "designer/shell/TaskMessage.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/workspace/Workspace.h"

class CAppIf;
class CExternProg;
namespace plat {
class Event;
class NamedLock;
class Module;
struct PrivateHeap;
}  // namespace plat

namespace designer {

// The fixed program title (window title, `[ProductInfo] Name`).
inline constexpr char16_t kProgramTitle[] = u"Orvane Designer";

enum class StepId {
  Heap,
  CommandLine,
  SetupFolder,
  SettingsFile,
  Host,
  Settings,
  Sqlite,
  Stores,
  ConfigDatabase,
  Passwords,
  Printers,
  Catalogue,
  Language,
  ProductName,
  Splash,
  Menus,
  Fonts,
  Formula,
  FieldTypes,
  Modules,
  TagEncoder,
  Dates,
  Pictures,
  ControlFont,
  InstanceLock,
  CloseSplash,
  RemoteFlag,
  ProgramTitle,
  ShiftCodes,
  LookMenu,
  PrintLog,
  HandOverEvent,
  Conversion,
  CommandPipe,  // once the window exists
};

struct DesignerStartup;

struct StartupStep {
  StepId id;
  const char* name;
  bool (*run)(DesignerStartup&);
  void (*undo)(DesignerStartup&);  // null: nothing to undo
};

// One part of a failure message: a fixed text, a language text, or the root file's path.
struct MessagePart {
  enum Kind { kNone, kText, kLanguageText, kRootFile } kind = kNone;
  const char16_t* text = nullptr;
  int number = 0;
};

struct StartupFailure {
  StepId step;
  MessagePart parts[4];
  bool goOn;  // the start-up goes on after the message
};

std::span<const StartupStep> DesignerStartupSteps();
std::span<const StartupFailure> StartupFailures();

// The program's title: its name (window title, splash, `[ProductInfo] Name`).
std::u16string BuildProgramTitle();

// A command's menu text, or a pop-up item's text by its position in its menu.
struct MenuText {
  int id;
  std::u16string text;
};
// The texts the start-up gives the menus of the window: only texts the language file has
// (an empty one leaves the menu's own word).
struct StartupMenus {
  std::u16string newFieldTitle;               // the new field menu's first pop-up item
  std::vector<MenuText> newFieldCommands;     // commands of the new field menu
  std::vector<MenuText> fieldPopupItems;      // field pop-up sub-menus by text number
  std::vector<MenuText> fieldPopupCommands;   // commands of the field pop-up menu
  std::vector<MenuText> looks;                // the application-look menu: look number and name
};

// What the program shows while the start-up runs; none in a test or a remote start.
struct SplashHooks {
  std::function<void(const std::u16string& title, const std::u16string& loading)> show;
  std::function<void()> close;
  // Called between the steps while the splash shows: it animates on the window's thread
  // while the start-up yields.
  std::function<void()> yield;
};

// The locks and the event by which a command client's request is handed to the main thread:
// both locks are held by the thread that made them (the main thread) from the start on.
struct HandOver {
  std::recursive_mutex document;
  std::recursive_mutex dataRequest;
  std::unique_ptr<plat::Event> event;  // made later in the start-up, auto-reset
};

// The answer of the start-up's password question: full access, print only, read only, read
// only with the prompts reset, or refused.
enum PasswordDecision { kPasswordRefused = 0, kPasswordFull = 1, kPasswordPrintOnly = 2, kPasswordReadOnly = 3,
                        kPasswordReadOnlyResetPrompts = -1 };

// What the frame holds from the start-up to the shut-down.
struct DesignerStartup {
  DesignerStartup();
  ~DesignerStartup();
  DesignerStartup(const DesignerStartup&) = delete;
  DesignerStartup& operator=(const DesignerStartup&) = delete;

  // Given by the program before the start.
  std::filesystem::path executable;
  std::u16string commandLine;
  TaskMessageFunction message;            // every message of the start-up
  DesignerLanguage::Chooser chooseLanguage;  // the language choice when none loads
  DsBridgeConverterFactory makeConverter;    // the converter of old connection settings
  bool firstStart = false;  // this installation had no stored window placement
  int screenScale = 100;                     // horizontal screen resolution in percent of 96 dpi
  SplashHooks splash;
  // The password question of the end of the start-up (program, edit and print passwords).
  std::function<int()> askPassword;
  // Opens the command line's label file once the window exists, as a label or as a new
  // label from a template (`LabelFileKind`); false when it did not open.
  std::function<bool(const std::u16string& path, int kind)> openLabel;
  // The exit password question (asked only when an exit password is set); a
  // `PasswordDecision`.
  std::function<int()> askExitPassword;
  // The printer configuration dialog (the whole of a printer-configuration-only start).
  std::function<void()> printerConfiguration;
  // The manufacturer's help for a printer slot (or, with slot -1, a manufacturer ID), as
  // the main window shows it; non-zero when a topic was shown. Empty without a window.
  std::function<int(int slot, const std::u16string& manufacturerId)> manufacturerHelp;
  // A client's language switch as the main window carries it out (on its own thread, with
  // its texts refreshed); without it the language changes alone. Non-zero when loaded.
  std::function<int(const std::u16string& code)> switchLanguage;

  // Filled by the steps.
  plat::PrivateHeap* heap = nullptr;  // null when it could not be made
  std::filesystem::path programFolder;
  CommandLineSwitches switches;
  std::u16string setupFolder;
  std::u16string settingsFile;
  std::u16string configFolder;
  std::u16string dsBridgePath;
  CSetupData setup;
  CWorkspace workspace;
  std::unique_ptr<CAppIf> app;
  std::unique_ptr<DesignerLanguage> language;
  std::unique_ptr<plat::NamedLock> instanceLock;
  std::unique_ptr<CExternProg> commandPipe;
  TagEncoderBinding tagEncoder;
  std::u16string programTitle;
  StartupMenus menus;
  std::unique_ptr<HandOver> handOver;
  DsBridgeOutcome conversion;  // the last conversion's outcome (none when it did not run)

  bool inProgress = false;
  bool startupDone = false;
  bool settingsRead = false;
  bool splashStarted = false;
  bool splashRunning = false;
  bool splashCloseRequested = false;
  // Set by the end of the start-up: the edit lock (print only), the second restriction,
  // the program ends because the password was refused, the window hides (remote start).
  bool editLock = false;
  bool secondRestriction = false;
  bool closedByPassword = false;
  bool hideWindow = false;
  bool started = false;
  // The alignment commands align to the label instead of the main field (not stored).
  bool alignToLabel = false;
  std::u16string openedLabel;  // the command line's label file, when it opened
  // The step that ended the start-up, and the messages shown, in order.
  std::optional<StepId> failedStep;
  std::vector<TaskMessage> shown;

  // Steps that ran and have something to undo, in order.
  std::vector<const StartupStep*> undoList;
};

// Runs the steps; false when the program must end (the steps that ran are undone then).
bool RunStartup(DesignerStartup& state, std::span<const StartupStep> steps = DesignerStartupSteps());
// The command line's label file as the window takes it: a name without a folder is taken
// in `[Directories] LabelDirectory`.
std::u16string LabelFileInLabelFolder(const DesignerStartup& state);
// The command pipe opens unless it is open (it closes first at exit).
void OpenCommandPipe(DesignerStartup& state);
// What follows once the window exists: the command pipe opens (and closes first at exit),
// the password is asked when one is set, the command line's label file opens when it is a
// file, and a remote start hides the window.
void FinishStartup(DesignerStartup& state);
// Closes the command pipe, writes the sections "VIEW" and "Language" back when the settings
// were read, then undoes the other steps that ran, last first. Runs once; later calls do
// nothing.
void RunShutdown(DesignerStartup& state);

// Asks the splash to close and waits until it has (nothing when none runs).
void CloseSplash(DesignerStartup& state);

// Shows a message through the state's message function (error icon, language text IDS_ERROR as
// caption) and records it.
int ShowStartupMessage(DesignerStartup& state, const std::u16string& text);

}  // namespace designer
