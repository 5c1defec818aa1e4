// The driver's side of its dialogs: the information box goes through the host's questions,
// and the printer choice and the options page come from WinDialogs.so beside the driver,
// loaded when one is first shown, so that printing alone maps no Widgets.
#include <cstdio>

#include "PrinterDrivers/drvwindows/WinDriver.h"
#include "PrinterDrivers/drvwindows/WinPrintDialog.h"
#include "PrinterDrivers/framework/dialogs/DialogsModule.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"

namespace {

constexpr const char* kDialogs = "WinDialogs.so";

const char kInfoText[] =
    "The driver prints on any printer of the spooler by drawing each label.\n"
    "Driver parameters:\n"
    "  C  colour printer, B  black and white printer\n"
    "  DEF  the default printer, NODEF  choose the printer at print time,\n"
    "  PDEF  the printer on the selected port\n"
    "  D  send the label size, K  keep the page size of the printer\n"
    "  F  printer fonts\n"
    "  R0, R1, R2  merge graphics by AND, COPY (default), OR\n"
    "  X  one copy per document (X5: up to 5 label copies in one document)\n"
    "  P1, P2 ...  paper bin\n"
    "  LR  lines and boxes as rectangles\n"
    "  SB  graphics of a page as one image\n"
    "  RO90, RO180, RO270  turn the whole label\n"
    "Examples: \"c nodef k\", \"b def d p2 ro90\"";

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
  HostQuestion q;
  q.id = "DRIVERINFO";
  q.title = "Generic Windows Printer Driver Information";
  q.text = kInfoText;
  q.detail = detail;
  HostAsk(q);
}
