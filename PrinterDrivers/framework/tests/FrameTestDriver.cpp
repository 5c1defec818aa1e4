// A driver module on the frame whose operations answer what the frame's tests check.
#include "PrinterDrivers/framework/DriverFrame.h"
#include "PrinterDrivers/framework/SockHubEntries.h"

#include <stdexcept>

namespace {

struct TestSession {
  PRNIO_SESSION base;
  int labels;
};

TestSession gBuiltin{{nullptr, 0, 0, 0, nullptr, nullptr, 0, 80}, 0};
int gAttached = 0;

PRNIO_SESSION* Open() {
  TestSession* s = AllocSession<TestSession>();
  if (s) s->base.factor = 80;
  return s ? &s->base : nullptr;
}
PrnWord Close(PRNIO_SESSION* s) {
  FreeSessionRecord(s);
  return 1;
}
PrnWord NextLabel(PRNIO_SESSION* s, const PrnWord*) {
  ++reinterpret_cast<TestSession*>(s)->labels;
  return 1;
}
PrnWord ToPrinter(PRNIO_SESSION* s, const PrnWord* a) {
  RectActualToPrinter(s, FromPrnWord<PrnRect>(a[0]), FromPrnWord<PrnRect>(a[1]));
  return 1;
}
PrnWord ToActual(PRNIO_SESSION* s, const PrnWord* a) {
  RectPrinterToActual(s, FromPrnWord<PrnRect>(a[0]), FromPrnWord<PrnRect>(a[1]));
  return 1;
}
// Sub-code 1000 answers the number of labels, 1001 whether the transport is bound, 1002
// how often the module was attached; 1003 throws, as a faulty driver might.
PrnWord PrinterName(PRNIO_SESSION* s, const PrnWord* a) {
  switch (a[1]) {
    case 1000:
      return reinterpret_cast<TestSession*>(s)->labels;
    case 1001:
      return SockHubBound() ? 1 : 0;
    case 1002:
      return gAttached;
    case 1003:
      throw std::runtime_error("printer function failed");
    default:
      return 0;
  }
}

PrnWord Throws(PRNIO_SESSION*, const PrnWord*) { throw std::runtime_error("no printable width"); }

DriverOps MakeOps() {
  DriverOps ops;
  ops.openSession = &Open;
  ops.closeSession = &Close;
  ops.operation[PRNIO_NextLabel] = &NextLabel;
  ops.operation[PRNIO_ActualToPrinter] = &ToPrinter;
  ops.operation[PRNIO_PrinterToActual] = &ToActual;
  ops.operation[PRNIO_GetPrinterName] = &PrinterName;
  ops.operation[PRNIO_GetPrintMaxWidth] = &Throws;
  ops.processAttach = [](const std::filesystem::path&) {
    ++gAttached;
    return 1;
  };
  ops.builtinSession = &gBuiltin.base;
  return ops;
}
// Made on first use, not while the module loads.
const DriverOps& TestOps() {
  static const DriverOps ops = MakeOps();
  return ops;
}

}  // namespace

OVN_DRIVER_MODULE(TestOps())
