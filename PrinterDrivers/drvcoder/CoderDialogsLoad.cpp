// The options page and the host page's controls come from the driver's dialogs module,
// loaded when the host first asks for them: printing alone maps no Widgets.
#include "PrinterDrivers/drvcoder/CoderDriver.h"
#include "PrinterDrivers/framework/dialogs/DialogsModule.h"

namespace {
constexpr const char* kDialogs = "CoderDialogs.so";
}

PrnWord CoderParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record) {
  return RequestDialogsPage<PrnWord>(kDialogs, "CoderDialogs_ParamsRequest", State(s), record);
}

void CoderPageControls(PrnWord page, CoderPageChange change) {
  if (!page || !DriverHasScreen()) return;
  using Change = void (*)(void*, int);
  if (const auto apply = reinterpret_cast<Change>(DriverDialogsEntry(kDialogs, "CoderDialogs_PageControls")))
    apply(FromPrnWord<void>(page), int(change));
}

void CoderDropParamsPage(CoderState& z) { DropDialogsPage(kDialogs, "CoderDialogs_DropParamsPage", z); }
