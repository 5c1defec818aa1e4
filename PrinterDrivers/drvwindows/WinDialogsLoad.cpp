// The driver's side of its dialogs: the information box goes through the host's questions,
// and the printer choice and the options page come from WinDialogs.so beside the driver,
// loaded when one is first shown, so that printing alone maps no Widgets.
#include <cstdio>

#include "PrinterDrivers/drvwindows/WinDriver.h"
#include "PrinterDrivers/drvwindows/WinPrintDialog.h"
#include "PrinterDrivers/drvwindows/WinTexts.h"
#include "PrinterDrivers/framework/DriverFrame.h"
#include "PrinterDrivers/framework/dialogs/DialogsModule.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"

namespace {

constexpr const char* kDialogs = "WinDialogs.so";

constexpr tagTEXTTABLE kWinTextIds[] = {WIN_TEXTS(DRIVER_TEXT_ROW) drvutil::kDriverTextsEnd};

// the box is the driver's own, shown without its dialogs module: the words come straight
// from the file beside the driver
const drvutil::DriverTexts& Texts() {
  static const drvutil::DriverTexts texts(DriverModuleFile().parent_path(), "DrvWindows", kWinTextIds);
  return texts;
}

}  // namespace

bool WinAskPrinter(WinState& z, WinPrintChoice& choice) {
  using Ask = bool (*)(WinState&, WinPrintChoice&);
  const auto ask =
      DriverHasScreen() ? reinterpret_cast<Ask>(DriverDialogsEntry(kDialogs, "WinDialogs_AskPrinter")) : nullptr;
  if (!ask) {
    DriverTrace("DrvWindows: no screen to choose a printer on");
    return false;
  }
  return ask(z, choice);
}

PrnWord WinParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record) {
  return RequestDialogsPage<PrnWord>(kDialogs, "WinDialogs_ParamsRequest", State(s), record);
}

void WinDropParamsPage(WinState& z) { DropDialogsPage(kDialogs, "WinDialogs_DropParamsPage", z); }

void WinShowInfo(WinState& z) {
  std::string detail;
  if (!z.device.empty()) {
    char line[600];
    std::snprintf(line, sizeof line, "%s (%s)\n", z.device.c_str(), z.portText.c_str());
    detail += line;
    for (std::size_t i = 0; i < z.bins.size(); ++i) {
      std::snprintf(line, sizeof line, "%2d: %s\n", int(i + 1), z.bins[i].c_str());
      detail += line;
    }
  }
  const std::string title = Texts().Text(wintext::IDS_WIN_INFO_HEADING),
                    text = Texts().Text(wintext::IDS_WIN_INFO_1) + Texts().Text(wintext::IDS_WIN_INFO_2) +
                           Texts().Text(wintext::IDS_WIN_INFO_3);
  HostQuestion q;
  q.id = "DRIVERINFO";
  q.title = title;
  q.text = text;
  q.detail = detail;
  HostAsk(q);
}
