// Requests about the print state, the label view and the host program.
#include <cstring>
#include <utility>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/language/Language.h"
#include "engine/core/pages/ColRow.h"
#include "engine/core/setup/SetupBlock.h"
#include "engine/remote/DbConversations.h"
#include "engine/remote/ExtProgSimulateData.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Label.h"
#include "engine/label/control/SrvExtProg.h"
#include "engine/remote/ExternProg.h"
#include "engine/remote/RequestHandlers.h"
#include "platform/text/Codepage.h"

namespace remotereq {

namespace {

constexpr std::size_t kLanguageCodeBytes = 50;
constexpr std::size_t kExpandDateBytes = 400;
constexpr int kShowMinimized = 6;
constexpr int kHide = 0;
constexpr int kRedrawAll = 3;
// The version text of this build with its points removed.
constexpr char kVersionDigits[] = "70001151";

bool PrintActive(const CommandCall& c) { return c.data.busy || c.data.printing; }

std::intptr_t AppEvent(CommandCall& c, int code) {
  CAppIf* app = c.ep.AppIf();
  return app ? app->Send(code, nullptr) : 0;
}

const tagINIFILE_SETUPDATA* Setup(CommandCall& c) {
  CAppIf* app = c.ep.AppIf();
  return app ? app->GetSetupDataBlock() : nullptr;
}

}  // namespace

int Status(CommandCall& c) {
  CWorkspace* ws = c.ep.Workspace();
  if (ws) ws->statusPolled = 1;
  // the label's printer has stopped reading a job that waits on it
  if (ws && c.label && ws->PrinterNotReading(c.data.printerIndex)) {
    Reply(c, "OFFLINE");
    return 1;
  }
  Reply(c, PrintActive(c) ? "BUSY" : "READY");
  return 1;
}

int CheckIdle(CommandCall& c) {
  Reply(c, PrintActive(c) ? "0" : "1");
  return 1;
}

int IsCancelled(CommandCall& c) {
  // the print status window belongs to the host; without one nothing keeps the flag alive
  ReplyNumber(c, c.data.remote.printCancelled);
  return 1;
}

int GetPrintCount(CommandCall& c) {
  CWorkspace* ws = c.ep.Workspace();
  Reply(c, std::to_string(ws ? static_cast<unsigned long>(static_cast<unsigned>(ws->printedLabels)) : 0ul));
  return 1;
}

int ResetErrors(CommandCall& c) {
  if (CWorkspace* ws = c.ep.Workspace()) ws->printedLabels = 0;
  c.data.remote.printCancelled = 0;
  Reply(c, "0");
  return 1;
}

int EndJob(CommandCall& c) {
  if (c.label) c.label->SrvExtProg().EXTEndJob();
  return 1;
}

int Refresh(CommandCall& c) {
  if (!c.label) return 0;
  c.label->RedrawLabel(kRedrawAll);
  Reply(c, c.label->CheckVariableField() ? "2" : "1");
  return 1;
}

int IsLabChanged(CommandCall& c) {
  Reply(c, c.label && c.label->IsLabelModified() ? "1" : "0");
  return 1;
}

int FlipLabel(CommandCall& c) {
  if (c.label)
    if (CAppIf* app = c.ep.AppIf()) app->FlipLabel(c.label);
  Reply(c, "1");
  return 1;
}

int GetViewRotation(CommandCall& c) {
  ReplyNumber(c, static_cast<long long>(c.data.extra.viewRotation) * 90);
  return 1;
}

int SetDoubleSidedView(CommandCall& c) {
  std::optional<int> n = Number(c.args);
  if (!n || *n < 0 || *n > 2) {
    Reply(c, "0");
    return 1;
  }
  c.data.remote.doubleSidedView = *n;
  Reply(c, "1");
  return 1;
}

int IsDoubleSided(CommandCall& c) {
  Reply(c, c.label && c.label->IsDoubleSidedLabel() ? "1" : "0");
  return 1;
}

int AllowLabelPaint(CommandCall& c) {
  std::optional<int> n = Number(c.args);
  if (n && *n == 0) {
    ++c.data.remote.paintLock;
  } else if (n && c.data.remote.paintLock > 0) {
    if (--c.data.remote.paintLock == 0 && c.label)
      if (CGuiIf* gui = c.label->GetGuiIf()) gui->Send(guiif::kRedrawLabelView, nullptr);
  }
  Reply(c, "1");
  return 1;
}

int ShowHide(CommandCall& c) {
  Reply(c, AppEvent(c, appif::kMainWindowState) ? "1" : "2");
  std::optional<int> n = Number(c.args);
  if (!n) return 0;
  CAppIf* app = c.ep.AppIf();
  if (*n) {
    if (app && AppEvent(c, appif::kAskBeforeRedraw)) app->ShowMainWindow(kShowMinimized);
    if (c.label) {
      c.label->UpdateTitle();
      c.label->RedrawLabel(kRedrawAll);
    }
  } else if (app) {
    app->ShowMainWindow(kShowMinimized);
    app->ShowMainWindow(kHide);
  }
  return 1;
}

int PreventProgQuit(CommandCall& c) {
  std::optional<int> n = Number(c.args);
  const int prevent = n ? *n : 0;
  CWorkspace* ws = c.ep.Workspace();
  if (ws) ws->preventQuit = prevent;
  std::string message;
  c.args.Rest(message, std::string::npos);
  std::u16string text;
  if (prevent) {
    text = plat::Utf8ToUtf16(message);
  } else if (ws) {
    char16_t buffer[512] = {};
    ws->Language().LoadStringW(engtext::IDSR_RIBBON_EXIT, buffer, 512);
    text = buffer;
  }
  if (CAppIf* app = c.ep.AppIf()) app->SetPreventQuitMessage(&text);
  Reply(c, "1");
  return 1;
}

int SetLanguage(CommandCall& c) {
  std::string code;
  if (c.args.Rest(code, kLanguageCodeBytes) == CommandArgs::Got::kTooLong) return 0;
  CAppIf* app = c.ep.AppIf();
  ReplyNumber(c, app ? app->SetLanguage(Widen(code).c_str()) : 0);
  return 1;
}

namespace {

// The menu command numbers a client may hand to the designer's main window.
constexpr std::pair<int, int> kMenuCommandRanges[] = {
    {32772, 32772}, {91, 93},   {95, 95},   {98, 99},   {101, 116}, {118, 126}, {128, 143},
    {146, 147},     {149, 150}, {154, 155}, {159, 175}, {180, 180}, {190, 196}, {200, 200},
    {210, 216},     {230, 230}, {250, 250},
};

}  // namespace

bool IsClientMenuCommand(int id) {
  for (const auto& [low, high] : kMenuCommandRanges)
    if (id >= low && id <= high) return true;
  return false;
}

// The reply stays as it came; the result says whether the main window got the command.
int MenuCmd(CommandCall& c) {
  const std::optional<int> id = Number(c.args);
  if (!id || !IsClientMenuCommand(*id)) return 0;
  CAppIf* app = c.ep.AppIf();
  tagHOSTBLOCK block;
  block.w[0] = *id;
  // a program without menus has no host that takes it
  return app && app->Send(appif::kMenuCommand, &block) ? 1 : 0;
}

int SetClientName(CommandCall& c) {
  // the transports hand the reply buffer over empty unless the caller put a name in it
  std::string name;
  if (c.reply && c.replySize > 0) name.assign(c.reply, strnlen(c.reply, std::size_t(c.replySize)));
  if (CAppIf* app = c.ep.AppIf()) app->SetClientName(name.c_str());
  Reply(c, "1");
  return 1;
}

int NoDbErrorMsg(CommandCall& c) {
  std::optional<int> n = Number(c.args);
  c.data.remote.noDbErrorMessage = n && *n ? 1 : 0;
  Reply(c, "1");
  return 1;
}

int ExpandDate(CommandCall& c) {
  std::string text;
  if (c.args.Rest(text, kExpandDateBytes) == CommandArgs::Got::kTooLong) return 0;
  if (!c.label) {
    Reply(c, text);
    return 1;
  }
  std::u16string wide = Widen(text);
  // room for what the escapes expand to
  std::u16string buffer(wide.size() + 1024, u'\0');
  std::char_traits<char16_t>::copy(buffer.data(), wide.c_str(), wide.size() + 1);
  c.label->Filler_ExpandSpecialFields(buffer.data(), int(buffer.size()), 0);
  ReplyWide(c, buffer.c_str());
  return 1;
}

int ColumnExtraOffset(CommandCall& c) {
  std::optional<int> column = Number(c.args);
  if (!column) return 0;
  std::optional<int> offset = Number(c.args);
  if (c.label) c.label->ColRow().ColRow_SetNewColumnOffset(*column, offset ? *offset : 0);
  return 1;
}

int GetCheckToDiffPrn(CommandCall& c) {
  const tagINIFILE_SETUPDATA* setup = Setup(c);
  Reply(c, setup && setup->AllowPrintToDiffPrinters ? "1" : "0");
  return 1;
}

int GetOvVersion(CommandCall& c) {
  Reply(c, kVersionDigits);
  return 1;
}

int GetDbPredefined(CommandCall& c) {
  const tagINIFILE_SETUPDATA* setup = Setup(c);
  const CExtProgSimulateData* list = c.ep.Conversations().SimulatedFields();
  std::string names;
  if (setup && setup->EnableExternalProgSimulator && list) {
    for (int i = 0; i < list->Fld_GetNoFields(); ++i) {
      if (!names.empty()) names += '|';
      names += Narrow(list->Fld_GetField(i)->name);
    }
  }
  Reply(c, names);
  return 1;
}

}  // namespace remotereq
