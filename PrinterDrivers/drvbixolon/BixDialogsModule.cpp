// The entry points of the SLCS dialogs module, which the driver loads when it first shows one.
#include "PrinterDrivers/drvbixolon/BixDialogs.h"
#include "PrinterDrivers/drvbixolon/BixDriver.h"
#include "platform/module/Export.h"

OVN_EXPORT PrnWord BixDialogs_ParamsRequest(BixState& z, const PRNIO_DRIVERPARAMS* record) {
  auto* holder = static_cast<DriverParamsHolder*>(z.paramsHolder);
  if (!holder) z.paramsHolder = holder = new DriverParamsHolder;
  return holder->Request(record, [](const PRNIO_DRIVERPARAMS& r) -> DriverParamsPage* { return new BixParamsPage(r); });
}

OVN_EXPORT void BixDialogs_DropParamsPage(BixState& z) {
  delete static_cast<DriverParamsHolder*>(z.paramsHolder);
  z.paramsHolder = nullptr;
}
