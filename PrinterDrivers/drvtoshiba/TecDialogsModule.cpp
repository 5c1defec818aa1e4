// The entry points of the TEC dialogs module, which the driver loads when it first shows one.
#include "PrinterDrivers/drvtoshiba/TecDialogs.h"
#include "PrinterDrivers/drvtoshiba/TecDriver.h"
#include "platform/module/Export.h"

OVN_EXPORT PrnWord TecDialogs_ParamsRequest(TecState& z, const PRNIO_DRIVERPARAMS* record) {
  auto* holder = static_cast<DriverParamsHolder*>(z.paramsHolder);
  if (!holder) z.paramsHolder = holder = new DriverParamsHolder;
  return holder->Request(record, [](const PRNIO_DRIVERPARAMS& r) -> DriverParamsPage* { return new TecParamsPage(r); });
}

OVN_EXPORT void TecDialogs_DropParamsPage(TecState& z) {
  delete static_cast<DriverParamsHolder*>(z.paramsHolder);
  z.paramsHolder = nullptr;
}
