// Execute words of the print session, the printer and the print job.
#include <algorithm>
#include <cstring>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/pages/ColRow.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Label.h"
#include "engine/label/control/SrvExtProg.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "engine/remote/CommandHandlers.h"
#include "engine/remote/DbConversations.h"
#include "engine/remote/ExternProg.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Trace.h"

namespace remotecmd {

namespace {

constexpr std::size_t kDeviceChars = 519;
constexpr std::size_t kTextBytes = 266;

using Got = CommandArgs::Got;

}  // namespace

bool LabelLoaded(const CommandCall& c) { return c.label && c.data.formatDefined; }

void FlushMultiUpPage(CommandCall& c) {
  CColRow& page = c.label->ColRow();
  if (page.Collected() <= 0) return;  // nothing collected: the page is flushed
  ++c.data.remote.nesting;
  page.ColRow_FlushPage();
  --c.data.remote.nesting;
  page.ColRow_SetPrintHeadPos(0);
}

int Refuse(const char* word, const char* why) {
  plat::Trace("remote", std::string(word) + " refused: " + why);
  return 0;
}

int PrinterFunction(CommandCall& c, Question question, std::intptr_t parameter) {
  return c.label ? (c.label->Printer().*question)(nullptr, parameter) : 0;
}

std::intptr_t HostEvent(CommandCall& c, int code) {
  CAppIf* app = c.ep.AppIf();
  return app ? app->Send(code, nullptr) : 0;
}

std::u16string Widen(const std::string& ansi) { return plat::AnsiToUtf16(ansi); }

int NoSame(CommandCall& c) {
  std::int64_t n;
  Got got = c.args.Number(n, 0, 0xFFFF);
  if (got == Got::kOutOfRange) return Refuse("NOSAME", "count out of range");
  if (got == Got::kValue && c.label) c.label->SrvExtProg().EXTSetNoSame(std::uint16_t(n));
  return 1;
}

int SetKeepOpen(CommandCall& c) {
  std::int64_t n = 0;
  Got got = c.args.Number(n, INT32_MIN, INT32_MAX);
  if (got == Got::kOutOfRange) return Refuse("SETKEEPOPEN", "value out of range");
  if (got != Got::kValue) n = 0;
  if (c.label) c.label->MakeNextPrintJobTheFirst();
  if (LabelLoaded(c)) {
    c.data.remote.keepOutputOpen = int(n);
    PrinterFunction(c, &PrinterQuestions::KeepPortOpen, std::intptr_t(n));
  }
  return 1;
}

int CloseOutputDev(CommandCall& c) {
  if (!LabelLoaded(c)) {
    if (c.label) PrinterFunction(c, &PrinterQuestions::ReleasePort, 0);
    c.data.remote.keepOutputOpen = 0;
    return 1;
  }
  FlushMultiUpPage(c);
  PrinterFunction(c, &PrinterQuestions::ReleasePort, 0);
  c.label->MakeNextPrintJobTheFirst();
  c.data.remote.keepOutputOpen = 0;
  c.ep.Conversations().CloseDataBaseServers();
  c.data.remote.printCancelled = 0;
  return 1;
}

int OpenPrint(CommandCall& c) {
  if (c.ep.printSession) return 0;
  if (CWorkspace* ws = c.ep.Workspace()) ws->printedLabels = 0;
  c.data.remote.printCancelled = 0;
  c.ep.printSession = 1;
  if (c.label) c.label->SrvExtProg().EXTOpenPrintSession();
  return 1;
}

int ReopenPrint(CommandCall& c) {
  c.ep.printSession = 0;
  OpenPrint(c);
  return 1;
}

int ClosePrint(CommandCall& c) {
  c.ep.printSession = 0;
  return 0;
}

int EndJob(CommandCall& c) {
  if (c.label) c.label->SrvExtProg().EXTEndJob();
  return 0;
}

int Print(CommandCall& c) {
  if (c.data.busy || c.data.printing || c.data.remote.printCancelled || !LabelLoaded(c)) return 0;
  std::int64_t n;
  Got got = c.args.Number(n, 0, INT32_MAX);
  if (got == Got::kOutOfRange) return Refuse("PRINT", "quantity out of range");
  if (got != Got::kValue) return 1;
  c.label->SrvExtProg().EXTAcceptPrintCommand(int(n));
  CAppIf* app = c.ep.AppIf();
  int printed = 1;
  tagPRINT_JOB& job = c.label->Data().job;
  job.labelsSent = job.labelsIncomplete = 0;
  if (app && app->HasHost()) {
    // the host prints the label on its side; the label's job tells how it ended
    app->Send(appif::kPrint, nullptr);
    printed = job.cancelled || job.outputFailed || job.labelsIncomplete ? 0 : 1;
  } else if (IRemoteLabelServices* services = c.ep.LabelServices()) {
    c.data.printing = 1;
    printed = services->PrintLabel(*c.label);
    c.data.printing = 0;
  } else {
    plat::Trace("remote", "PRINT: no print entry to run the job");
  }
  // the labels that reached the printer whole, also those of a job that failed later
  if (CWorkspace* ws = c.ep.Workspace()) ws->printedLabels += std::max(job.labelsSent, 0);
  HostEvent(c, appif::kPrintDone);
  // a job that was cancelled or could not reach its printer is not answered as done
  if (!printed) plat::Trace("remote", "PRINT: the job did not print the label whole");
  return printed ? 1 : 0;
}

int CancelPrint(CommandCall& c) {
  HostEvent(c, appif::kCancelPrint);
  return 1;
}

int LoadConfig(CommandCall& c) {
  CWorkspace* ws = c.ep.Workspace();
  if (clsPrinters* printers = ws ? PrintersOf(*ws) : nullptr) {
    PrinterStoreWriting reloading;
    printers->LoadPrinters();
  }
  return 0;
}

int KeepCancel(CommandCall& c) {
  c.data.remote.keepCancel = 1;
  return 1;
}

int KillCancel(CommandCall& c) {
  if (LabelLoaded(c)) FlushMultiUpPage(c);
  c.data.remote.keepCancel = 0;
  c.data.remote.printCancelled = 0;
  if (c.label)
    if (CGuiIf* gui = c.label->GetGuiIf()) gui->Send(guiif::kPrintStateReset, nullptr);
  return 1;
}

int Device(CommandCall& c) {
  std::string text;
  if (c.args.Rest(text, kDeviceChars * 3) == Got::kTooLong) return Refuse("DEVICE", "text too long");
  std::u16string wide = c.ep.unicode ? plat::Utf8ToUtf16(text) : Widen(text);
  if (wide.size() > kDeviceChars) return Refuse("DEVICE", "text too long");
  if (!c.label) return 0;
  if (!c.label->SrvExtProg().EXTHandleSetDevice(wide)) return Refuse("DEVICE", "port not configured");
  return 1;
}

int PrinterConfig(CommandCall& c) {
  HostEvent(c, appif::kPrinterConfiguration);
  return 1;
}

int NoBatchLabels(CommandCall& c) {
  std::int64_t a, b = 0;
  if (c.args.Number(a, INT32_MIN, INT32_MAX) != Got::kValue) return 1;
  Got got = c.args.Number(b, INT32_MIN, INT32_MAX);
  if (got != Got::kValue && got != Got::kMissing) return 1;
  if (c.label) {
    int pair[2] = {int(a), int(b)};
    PrinterFunction(c, &PrinterQuestions::BatchLabels, reinterpret_cast<std::intptr_t>(pair));
  }
  return 1;
}

namespace {
int SpeedOrDensity(CommandCall& c, const char* word, Question subCode, std::uint16_t tagLABEL_NEW::*member) {
  std::int64_t n;
  Got got = c.args.Number(n, 0, 0xFFFF);
  if (got == Got::kOutOfRange) return Refuse(word, "value out of range");
  if (got != Got::kValue) return 1;
  int value = int(n);
  if (c.label) PrinterFunction(c, subCode, reinterpret_cast<std::intptr_t>(&value));
  if (value < 0 || value > 0xFFFF) return Refuse(word, "driver gave a value out of range");
  c.data.rec.*member = std::uint16_t(value);
  return 1;
}
}  // namespace

int Speed(CommandCall& c) { return SpeedOrDensity(c, "SPEED", &PrinterQuestions::ReadSpeed, &tagLABEL_NEW::speed); }
int Density(CommandCall& c) { return SpeedOrDensity(c, "DENSITY", &PrinterQuestions::ReadDarkness, &tagLABEL_NEW::density); }

int SetLabelId(CommandCall& c) {
  std::string text;
  if (c.args.Rest(text, kTextBytes) == Got::kTooLong) return Refuse("SETLABELID", "text too long");
  if (c.label) {
    // the bytes go to the driver unchanged, one character each
    char16_t buffer[kTextBytes + 1] = {};
    CLabel::ConvertMultiByteToRawUnicode(buffer, text.c_str(), int(kTextBytes + 1));
    c.label->Printer().LabelId(buffer, kTextBytes + 1);
  }
  return 1;
}

}  // namespace remotecmd
