// The DRIVERPARAMS page comes from the driver's dialogs module, loaded when the host first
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
