// The entry points of the cab dialogs module, which the driver loads when it first shows one.
#include "PrinterDrivers/drvcmdscript/CabDialogs.h"
#include "PrinterDrivers/drvcmdscript/CabDriver.h"
#include "platform/module/Export.h"

OVN_EXPORT PrnWord CabDialogs_ParamsRequest(CabState& z, const PRNIO_DRIVERPARAMS* record) {
  auto* holder = static_cast<DriverParamsHolder*>(z.paramsHolder);
  if (!holder) z.paramsHolder = holder = new DriverParamsHolder;
  return holder->Request(record, [](const PRNIO_DRIVERPARAMS& r) -> DriverParamsPage* { return new CabParamsPage(r); });
}

OVN_EXPORT void CabDialogs_DropParamsPage(CabState& z) {
  delete static_cast<DriverParamsHolder*>(z.paramsHolder);
  z.paramsHolder = nullptr;
}
