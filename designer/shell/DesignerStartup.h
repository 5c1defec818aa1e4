// The designer's start-up before any window exists, and its shut-down: a list of steps run
// in order over one state record. A failed step looks up its row of the failure table,
// shows the row's message through the one message function, and either goes on or ends
// the start-up; the shut-down undoes the steps that ran, in reverse order.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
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
class NamedLock;
class Module;
}  // namespace plat

namespace designer {

// The fixed program title (window title, `[ProductInfo] Name`).
inline constexpr char16_t kProgramTitle[] = u"Orvane Designer";

enum class StepId {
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
  Fonts,
  Formula,
  FieldTypes,
  Modules,
  TagEncoder,
  Dates,
  Pictures,
  ControlFont,
  InstanceLock,
  RemoteFlag,
  ShiftCodes,
  PrintLog,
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
  int screenScale = 100;                     // horizontal screen resolution in percent of 96 dpi

  // Filled by the steps.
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
  DsBridgeOutcome conversion;  // the last conversion's outcome (none when it did not run)

  bool inProgress = false;
  bool startupDone = false;
  bool settingsRead = false;
  // The step that ended the start-up, and the messages shown, in order.
  std::optional<StepId> failedStep;
  std::vector<TaskMessage> shown;

  // Steps that ran and have something to undo, in order.
  std::vector<const StartupStep*> undoList;
};

// Runs the steps; false when the program must end (the steps that ran are undone then).
bool RunStartup(DesignerStartup& state, std::span<const StartupStep> steps = DesignerStartupSteps());
// What follows once the window exists: the command pipe opens (and closes first at exit).
void FinishStartup(DesignerStartup& state);
// Writes the sections "VIEW" and "Language" back when the settings were read, then undoes
// the steps that ran, last first. Runs once; later calls do nothing.
void RunShutdown(DesignerStartup& state);

// Shows a message through the state's message function (error icon, language text 363 as
// caption) and records it.
int ShowStartupMessage(DesignerStartup& state, const std::u16string& text);

}  // namespace designer
