// The test driver as a driver module, for the driver host and the benchmark.
#include "PrinterDrivers/framework/DriverFrame.h"
#include "testsupport/textdriver/TextTestDriver.h"

namespace {
const DriverOps& Ops() {
  static const DriverOps ops = MakeTextPrinterOps(TextTestDriver());
  return ops;
}
}  // namespace

OVN_DRIVER_MODULE(Ops())
