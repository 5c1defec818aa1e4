// Sub-code 162: the module's side of the driver-parameter page.
#include "PrinterDrivers/drvautonics/RingDriver.h"
#include "PrinterDrivers/drvautonics/RingParamsPage.h"

PrnWord RingParamsRequest(RingState& z, const PRNIO_DRIVERPARAMS* record) {
  auto* holder = static_cast<DriverParamsHolder*>(z.paramsHolder);
  if (!holder) z.paramsHolder = holder = new DriverParamsHolder;
  return holder->Request(record, [&z](const PRNIO_DRIVERPARAMS& r) -> DriverParamsPage* {
    return new RingParamsPage(r, z.languageOffset, z.dialogPrefix, RingSettingsFolder());
  });
}

void RingDropParamsPage(RingState& z) {
  delete static_cast<DriverParamsHolder*>(z.paramsHolder);
  z.paramsHolder = nullptr;
}
