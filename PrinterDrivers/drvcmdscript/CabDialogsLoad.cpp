// The options page comes from the driver's dialogs module, loaded when the host first asks
// for it: printing alone maps no Widgets.
#include "PrinterDrivers/drvcmdscript/CabDriver.h"
#include "PrinterDrivers/framework/dialogs/DialogsModule.h"

namespace {
constexpr const char* kDialogs = "CabDialogs.so";
}

PrnWord CabParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record) {
  return RequestDialogsPage<PrnWord>(kDialogs, "CabDialogs_ParamsRequest", State(s), record);
}

void CabDropParamsPage(CabState& z) { DropDialogsPage(kDialogs, "CabDialogs_DropParamsPage", z); }
