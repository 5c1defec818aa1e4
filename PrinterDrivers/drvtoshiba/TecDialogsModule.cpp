// The entry points of the TEC dialogs module, which the driver loads when it first shows one.
#include "PrinterDrivers/drvtoshiba/TecDialogs.h"
#include "PrinterDrivers/drvtoshiba/TecDialect.h"
#include "PrinterDrivers/drvtoshiba/TecDriver.h"
#include "PrinterDrivers/framework/Ports.h"
#include "platform/module/Export.h"

namespace {

// One framed command on the port kept for the job, opened for it alone.
bool SendOnJobPort(const TecState& z, const std::string& command) {
  PORT_RECORD* port = PortOpenDefault(z.portName.c_str(), "Threshold", 1, nullptr, 0);
  if (!port) return false;
  const std::string framed = TecFramed(z.settings.brace, command);
  const bool written = PortWriteRaw(port, framed.data(), int(framed.size())) == int(framed.size());
  PortRelease(port);
  return written;
}

}  // namespace

OVN_EXPORT PrnWord TecDialogs_ParamsRequest(TecState& z, const PRNIO_DRIVERPARAMS* record) {
  auto* holder = static_cast<DriverParamsHolder*>(z.paramsHolder);
  if (!holder) z.paramsHolder = holder = new DriverParamsHolder;
  // the page lives no longer than the session, which drops it
  return holder->Request(record, [&z](const PRNIO_DRIVERPARAMS& r) -> DriverParamsPage* {
    return new TecParamsPage(r, [&z](const std::string& command) { return SendOnJobPort(z, command); });
  });
}

OVN_EXPORT void TecDialogs_DropParamsPage(TecState& z) {
  delete static_cast<DriverParamsHolder*>(z.paramsHolder);
  z.paramsHolder = nullptr;
}
