// The options page comes from the driver's dialogs module, loaded when the host first asks
// for it: printing alone maps no Widgets.
#include "PrinterDrivers/drvtoshiba/TecDriver.h"
#include "PrinterDrivers/framework/dialogs/DialogsModule.h"

namespace {
constexpr const char* kDialogs = "TecDialogs.so";
}

PrnWord TecParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record) {
  return RequestDialogsPage<PrnWord>(kDialogs, "TecDialogs_ParamsRequest", State(s), record);
}

void TecDropParamsPage(TecState& z) { DropDialogsPage(kDialogs, "TecDialogs_DropParamsPage", z); }
