// The label's own entry into printing: the print command with its variable prompt, the
// test print, loading the driver a printer configuration names, and the notice to the
// program that drives the label.
#include <algorithm>
#include <string>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/label/barcode/Ean128.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/setup/SetupBlock.h"
#include "engine/core/util/CodePages.h"
#include "engine/core/util/Messages.h"
#include "platform/text/WideStrings.h"
#include "engine/core/util/WideText.h"
#include "engine/core/workspace/LabelTools.h"
#include "engine/core/pages/ColRow.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "engine/label/control/LabelRemoteLink.h"
#include "engine/label/printer/LabelJob.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "platform/text/Codepage.h"

namespace {
constexpr int kClientTextBytes = 500;
constexpr int kDriverChars = 260;
}  // namespace

void CLabel::DoPrintCommand(int testPrint, void* menu, void* /*window*/, int noPrintDialog) {
  tagPRINT_JOB& j = data_.job;
  bool ownMenu = false;
  if (!menu && app_) {
    menu = reinterpret_cast<void*>(app_->Send(appif::kLabelMenu, nullptr));
    ownMenu = menu != nullptr;
  }
  while (j.printBusy) ovn::PumpMessages();
  if (!data_.formatDefined) {
    CLabelTools::MyMessageBeep(0);
  } else {
    j.printBusy = 1;
    j.rewindMark = 1;
    fieldList_->UpdateInternalFieldList(fieldList_->GetFieldTableSortOrder());
    j.keptOpenSession = 0;
    j.openMultiUpPage = 0;
    j.cancelled = 0;
    if (testPrint) {
      TestPrint(menu);
    } else {
      const int prompted = CheckVariableField();
      const bool withHost = gui_ && gui_->HasHost();
      for (;;) {
        const bool prompt = prompted > 0 && withHost;
        if (prompt && !gui_->ShowVariablePrintScreen(prompted)) break;
        printLabel_->StartPrintDialog(menu, noPrintDialog);
        j.rewindMark = 0;
        const int keepOpen = setupBlock_ ? setupBlock_->KeepVarScreenOpen : 0;
        if (!(prompt && keepOpen)) break;
      }
    }
    j.firstJobMark = 0;
    j.printBusy = 0;
  }
  // the menu the host lent for the command is the host's to destroy
  (void)ownMenu;
}

void CLabel::RemotePrintCommand() {
  // a job started on counters that could not be read would repeat serials
  if (!GetGlobalCounters()) return;
  DoPrintCommand(0, menu_, nullptr, 0);
}

int CLabel::TestPrint(void* menu) {
  tagPRINT_JOB& j = data_.job;
  if (j.testPrintRunning || j.testPrinting) {
    CLabelTools::MyMessageBeep(0);
    return 0;
  }
  colRow_->ColRow_SetPrintHeadPos(0);
  printLabel_->TakeCutSettings();
  j.cutAfterNo = 0;
  j.testPrintRunning = j.testPrinting = 1;
  testPrint_ = 1;
  std::int32_t testBlock[4] = {1, 0, 0, 0};
  Printer().Quantity(reinterpret_cast<std::intptr_t>(testBlock));

  GetDefaultPrinterPortEx(data_.rec);
  unsigned char charTable = 0;
  char16_t driver[kDriverChars + 1] = {}, parameters[kDriverChars + 1] = {}, port[kDriverChars + 1] = {};
  const clsPrinterConfig* config = GetPrinterConfig();
  if (config) {
    charTable = config->GetCharTable();
    config->GetDriverName(driver, kDriverChars);
    config->GetDriverParameters(parameters, kDriverChars);
  }
  char16_t loaded[kDriverChars + 1] = {};
  if (LoadPrinterDriverIfNeeded(loaded, driver, parameters, menu, 1) != 0) SendCountryCodeToDriver(charTable);
  EnableStopPrintMenu(view_.viewWindow);

  j.jobCounter = 0;
  if (config) {
    config->GetPort(port, kDriverChars);
    config->GetDriverParameters(parameters, kDriverChars);
  }
  ean128_->ResetGroupCounter();
  char16_t name[kLabelFileNameChars + 1] = {};
  ovn::CopyStringW(name, fileName_[0] ? fileName_ : u"Untitled", kLabelFileNameChars);
  const int quantity = j.quantity;
  j.quantity = 1;
  printLabel_->PrintLabel_z(port, name, data_.rec, charTable, parameters);
  j.quantity = quantity;

  LoadPrinterDriverIfNeeded(loaded, loaded, parameters, menu, 1);
  j.testPrintRunning = j.testPrinting = 0;
  testPrint_ = 0;
  return 1;
}

int CLabel::LoadPrinterDriverIfNeeded(char16_t* loadedName, const char16_t* wantedDriver,
                                      const char16_t* driverParameters, void* menu, int mode) {
  const std::u16string wanted = wantedDriver ? wantedDriver : u"";
  char16_t loaded[kDriverChars + 1] = {};
  Printer().PrinterName(loaded, kDriverChars);
  if (loadedName) ovn::CopyStringW(loadedName, loaded, kDriverChars + 1);
  if (wanted.empty()) return 0;
  if (loaded[0] && ovn::CompareNoCase(loaded, wanted) == 0) return 1;

  int result = 1;
  if (!driver_ || !driver_->LoadLabelDriver(wanted.c_str(), menu)) {
    DisplayLoadDriverError(wanted.c_str());
    result = 0;
    if (driver_ && loaded[0]) driver_->LoadLabelDriver(loaded, menu);
  }
  if (mode == 1) {
    char16_t parameters[kDriverChars + 1] = {};
    ovn::CopyStringW(parameters, driverParameters ? driverParameters : u"", kDriverChars + 1);
    Printer().DriverParameters(parameters, kDriverChars);
    result = -1;
    const unsigned caps = unsigned(Printer().Capabilities2());
    if ((caps & 0xC00) != 0xC00) Printer().EnableFieldButtons();
  }
  return result;
}

int CLabel::GetAfterPrintErrorListFromDriver(char16_t* buffer) {
  return Printer().AfterPrintErrors(buffer, buffer ? kDriverChars : 0);
}

int CLabel::isWinPrinter() { return (Printer().Capabilities() >> 15) & 1; }

void CLabel::EnableStopPrintMenu(void* window) {
  if (!window) return;
  GetDefaultPrinterPortEx(data_.rec);
  char16_t port[kDriverChars + 1] = {};
  if (const clsPrinterConfig* config = GetPrinterConfig()) config->GetPort(port, kDriverChars);
}

int CLabel::GetPrinterCodePage() {
  data_.codePage = Printer().CodePage();
  return data_.codePage;
}

void CLabel::MakeNextPrintJobTheFirst() {
  data_.job.firstJobMark = 1;
  data_.job.openMultiUpPage = 0;
}

namespace {
// At most 500 bytes of 8-bit text: a longer notice is cut at a whole character, never sent empty.
std::string ClientNoticeText(const char16_t* command) {
  std::u16string wide = command ? command : u"";
  std::string text = plat::FromUtf16(wide, plat::CP_ACP);
  while (text.size() > std::size_t(kClientTextBytes)) {
    wide.resize(wide.size() - std::min(wide.size(), text.size() - std::size_t(kClientTextBytes)));
    text = plat::FromUtf16(wide, plat::CP_ACP);
  }
  return text;
}
}  // namespace

void CLabel::SendNamedPipeCommandToClient(const char16_t* command) {
  const std::string text = ClientNoticeText(command);
  if (!remoteLink_) return;
  remoteLink_->SendCommandToClient(*this, text, data_.job.replyServer, data_.job.replyTopic);
}

void CLabel::KillPrintStatusDialog() {
  if (gui_) gui_->Send(guiif::kPrintStateReset, nullptr);
}

void CLabel::ActivatePrintStatusWindow() {
  if (gui_) gui_->Send(guiif::kActivatePrintStatus, nullptr);
}

int CLabel::IsAlivePrintStatusWindow() { return gui_ ? int(gui_->Send(guiif::kStatusWindowOpen, nullptr)) : 0; }
