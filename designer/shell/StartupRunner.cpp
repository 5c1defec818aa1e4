/*
 * Runs the designer's start-up steps in order and takes them back in reverse. RunStartup notes
 * each successful step that has an undo in the state's undoList; a failing step shows its message
 * from kFailures and, unless its row says to go on, leads straight into RunShutdown. The same
 * RunShutdown serves the normal end through the destructor, so it has to bear being called twice.
 */
#include "designer/shell/DesignerStartup.h"

#include "designer/shell/DesignerTextIds.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/remote/ExternProg.h"
#include "platform/file/FileIO.h"
#include "platform/module/Module.h"
#include "platform/runtime/NamedLock.h"

namespace designer {
namespace {

using P = MessagePart;

// The last value of a row is goOn, true for the heap step alone. A step without a row fails
// without a message and still ends the start-up.
constexpr StartupFailure kFailures[] = {
    {StepId::Heap, {{P::kText, u"Serious Error: Computer is out of memory"}}, true},
    {StepId::SetupFolder,
     {{P::kText, u"Not able to read "}, {P::kText, u"OvnRoot.ini"}, {P::kText, u"\r\nIn path:"}, {P::kRootFile}},
     false},
    {StepId::Sqlite,
     {{P::kLanguageText, nullptr, text::IDS_CANNOTOPENDBENGINE}, {P::kText, u"\n\n"},
      {P::kLanguageText, nullptr, text::IDS_PROGRAMWILLTERMINATE}},
     false},
    {StepId::ConfigDatabase,
     {{P::kText, u"Cannot open printer config database file:"}, {P::kText, u"\"Ovn.dbc\""}, {P::kText, u"\n\n"},
      {P::kLanguageText, nullptr, text::IDS_PROGRAMWILLTERMINATE}},
     false},
    {StepId::Passwords, {{P::kText, u"Installation corrupt. Program will terminate"}}, false},
    {StepId::Printers, {{P::kText, u"Cannot read Orvane Configuration file. Program will terminate"}}, false},
    {StepId::Catalogue,
     {{P::kLanguageText, nullptr, text::IDS_CANNOTOPENPRINTERDATABASE}, {P::kText, u"\n\n"},
      {P::kLanguageText, nullptr, text::IDS_PROGRAMWILLTERMINATE}},
     false},
    {StepId::Language, {{P::kText, u"Cannot load selected language"}}, false},
};

// Before a language is loaded this gives an empty text, so messages for early steps spell out
// their words as fixed text.
std::u16string TextOf(const DesignerStartup& s, int number) {
  return s.language ? s.language->Text(number) : std::u16string();
}

std::u16string Compose(const DesignerStartup& s, const StartupFailure& row) {
  std::u16string text;
  for (const MessagePart& p : row.parts) {
    switch (p.kind) {
      case P::kText:
        text += p.text;
        break;
      case P::kLanguageText:
        text += TextOf(s, p.number);
        break;
      case P::kRootFile:
        text += plat::WideFromPath(s.programFolder / "OvnRoot.ini");
        break;
      case P::kNone:
        break;
    }
  }
  return text;
}

const StartupFailure* FailureOf(StepId step) {
  for (const StartupFailure& f : kFailures)
    if (f.step == step) return &f;
  return nullptr;
}

}  // namespace

std::span<const StartupFailure> StartupFailures() { return kFailures; }

DesignerStartup::DesignerStartup() { setup.MakeNewDynamicIniFileTable(); }

DesignerStartup::~DesignerStartup() { RunShutdown(*this); }

void CloseSplash(DesignerStartup& state) {
  // The flags make a second call do nothing, so the close hook runs once per started splash.
  if (!state.splashStarted || !state.splashRunning) return;
  state.splashCloseRequested = true;
  if (state.splash.close) state.splash.close();
  state.splashRunning = false;
}

int ShowStartupMessage(DesignerStartup& state, const std::u16string& text) {
  TaskMessage m;
  m.text = text;
  m.caption = TextOf(state, text::IDS_ERROR);
  m.icon = kIconError;
  m.buttons = kButtonsOk;
  // Recorded before it is shown, so the list holds the message even when no message function is
  // set; the answer is then OK.
  state.shown.push_back(m);
  return state.message ? state.message(m) : kResultOk;
}

bool RunStartup(DesignerStartup& state, std::span<const StartupStep> steps) {
  state.inProgress = true;
  state.failedStep.reset();
  for (const StartupStep& step : steps) {
    if (step.run(state)) {
      // The list keeps a pointer to the step, not a copy, so the steps passed in must outlive the
      // shutdown.
      if (step.undo) state.undoList.push_back(&step);
      if (state.splashRunning && state.splash.yield) state.splash.yield();
      continue;
    }
    const StartupFailure* row = FailureOf(step.id);
    if (row) ShowStartupMessage(state, Compose(state, *row));
    // A step that failed but may be passed over is not on the undo list, so its undo does not run.
    if (row && row->goOn) continue;
    state.failedStep = step.id;
    CloseSplash(state);
    state.inProgress = false;
    // Undoes just the steps that succeeded before this one, the latest first.
    RunShutdown(state);
    return false;
  }
  state.inProgress = false;
  return true;
}

void RunShutdown(DesignerStartup& state) {
  // No client changes the settings (SETLANGUAGE) while they are written back.
  if (!state.undoList.empty() && state.undoList.back()->id == StepId::CommandPipe) {
    // The pipe is taken out ahead of the others only when it was the last step noted; anywhere
    // else it waits for its turn in the loop below.
    const StartupStep* pipe = state.undoList.back();
    state.undoList.pop_back();
    pipe->undo(state);
  }
  // Written before the remaining steps are undone, and only if the settings were read, so that a
  // start-up that failed early does not write unread settings over the file.
  if (state.settingsRead && !state.settingsFile.empty()) {
    state.setup.MainTableWriteSetupData(state.settingsFile.c_str(), "VIEW");
    state.setup.MainTableWriteSetupData(state.settingsFile.c_str(), "Language");
  }
  // Keeps a second call, such as the destructor's after a failed start, from writing again.
  state.settingsRead = false;
  while (!state.undoList.empty()) {
    const StartupStep* step = state.undoList.back();
    // Taken off the list before its undo runs, so no entry is undone twice even if the undo leads
    // back here.
    state.undoList.pop_back();
    step->undo(state);
  }
  state.startupDone = false;
}

}  // namespace designer
