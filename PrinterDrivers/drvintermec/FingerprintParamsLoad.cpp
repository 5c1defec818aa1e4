// The DRIVERPARAMS page comes from the driver's dialogs module, loaded when the host first
// asks for it: printing alone maps no Widgets.
#include "PrinterDrivers/drvintermec/FingerprintDriver.h"
#include "PrinterDrivers/framework/dialogs/DialogsModule.h"

namespace {
constexpr const char* kIntermecDialogs = "IntermecDialogs.so";
}

PrnWord FpParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record) {
  FpState* z = FpOf(s);
  if (!z) return 0;
  return RequestDialogsPage<PrnWord>(kIntermecDialogs, "IntermecDialogs_ParamsRequest", *z, record);
}

void FpDropParamsPage(FpState& z) {
  if (z.paramsHolder) DropDialogsPage(kIntermecDialogs, "IntermecDialogs_DropParamsPage", z);
}
