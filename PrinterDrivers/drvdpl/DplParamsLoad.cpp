// The options page comes from the driver's dialogs module, loaded when the host first asks
// for it: printing alone maps no Widgets.
#include "PrinterDrivers/drvdpl/DplDriver.h"
#include "PrinterDrivers/framework/dialogs/DialogsModule.h"

namespace {
constexpr const char* kDialogs = "DplDialogs.so";
}

PrnWord DplParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record) {
  return RequestDialogsPage<PrnWord>(kDialogs, "DplDialogs_ParamsRequest", State(s), record);
}

void DplDropParamsPage(DplState& z) { DropDialogsPage(kDialogs, "DplDialogs_DropParamsPage", z); }
