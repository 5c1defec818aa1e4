// The entry points of the EZPL dialogs module, which the driver loads when it first shows one.
#include "PrinterDrivers/drvezpl/EzplDialogs.h"
#include "PrinterDrivers/drvezpl/EzplDriver.h"
#include "platform/module/Export.h"

OVN_EXPORT PrnWord EzplDialogs_ParamsRequest(EzplState& z, const PRNIO_DRIVERPARAMS* record) {
  auto* holder = static_cast<DriverParamsHolder*>(z.paramsHolder);
  if (!holder) z.paramsHolder = holder = new DriverParamsHolder;
  return holder->Request(record, [](const PRNIO_DRIVERPARAMS& r) -> DriverParamsPage* { return new EzplParamsPage(r); });
}

OVN_EXPORT void EzplDialogs_DropParamsPage(EzplState& z) {
  delete static_cast<DriverParamsHolder*>(z.paramsHolder);
  z.paramsHolder = nullptr;
}
