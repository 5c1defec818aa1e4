// The options page comes from the driver's dialogs module, loaded when the host first asks
// for it: printing alone maps no Widgets.
#include "PrinterDrivers/drvezpl/EzplDriver.h"
#include "PrinterDrivers/framework/dialogs/DialogsModule.h"

namespace {
constexpr const char* kEzplDialogs = "EzplDialogs.so";
}

PrnWord EzplParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record) {
  return RequestDialogsPage<PrnWord>(kEzplDialogs, "EzplDialogs_ParamsRequest", State(s), record);
}

void EzplDropParamsPage(EzplState& z) { DropDialogsPage(kEzplDialogs, "EzplDialogs_DropParamsPage", z); }
