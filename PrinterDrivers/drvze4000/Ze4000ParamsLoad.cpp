// The options page comes from the driver's dialogs module, loaded when the host first asks
// for it: printing alone maps no Widgets.
#include "PrinterDrivers/drvze4000/Ze4000Driver.h"
#include "PrinterDrivers/framework/dialogs/DialogsModule.h"

namespace {
constexpr const char* kDialogs = "Ze4000Dialogs.so";
}

PrnWord Ze4000ParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record) {
  return RequestDialogsPage<PrnWord>(kDialogs, "Ze4000Dialogs_ParamsRequest", State(s), record);
}

void Ze4000DropParamsPage(Ze4000State& z) { DropDialogsPage(kDialogs, "Ze4000Dialogs_DropParamsPage", z); }
