// The DRIVERPARAMS page, the information dialog and the RFID service panel come from the driver's dialogs module, loaded when the host first
// asks for it: printing alone maps no Widgets.
#include "PrinterDrivers/drvbixolon/BixDriver.h"
#include "PrinterDrivers/framework/dialogs/DialogsModule.h"

namespace {
constexpr const char* kDialogs = "BixDialogs.so";
}

PrnWord BixParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record) {
  return RequestDialogsPage<PrnWord>(kDialogs, "BixDialogs_ParamsRequest", State(s), record);
}

void BixDropParamsPage(BixState& z) { DropDialogsPage(kDialogs, "BixDialogs_DropParamsPage", z); }

PrnWord BixRfidPanelRequest(PRNIO_SESSION* s, PRNIO_RFIDENCODE* record, PrnWord owner) {
  if (!DriverHasScreen()) return 0;  // no panel without a screen
  using Panel = PrnWord (*)(BixState&, PRNIO_RFIDENCODE*, PrnWord);
  const auto panel = reinterpret_cast<Panel>(DriverDialogsEntry(kDialogs, "BixDialogs_RfidPanel"));
  return panel ? panel(State(s), record, owner) : 0;
}

PrnWord BixHideHostWindow(PrnWord window) {
  // a host that hands a window has its widgets
  using Hide = PrnWord (*)(PrnWord);
  const auto hide = reinterpret_cast<Hide>(DriverDialogsEntry(kDialogs, "BixDialogs_HideWindow"));
  return hide ? hide(window) : 0;
}

PrnWord BixInfoRequest(BixState& z, PrnWord owner) {
  if (!DriverHasScreen()) return 0;  // no dialog without a screen
  using Info = PrnWord (*)(BixState&, PrnWord);
  const auto info = reinterpret_cast<Info>(DriverDialogsEntry(kDialogs, "BixDialogs_Info"));
  return info ? info(z, owner) : 0;
}
