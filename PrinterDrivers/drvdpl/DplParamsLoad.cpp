// The options page comes from the driver's dialogs module, loaded when the host first asks
// for it: printing alone maps no Widgets.
#include "PrinterDrivers/drvdpl/DplDriver.h"
#include "PrinterDrivers/framework/dialogs/DialogsModule.h"

namespace {
constexpr const char* kDialogs = "DplDialogs.so";
}

PrnWord DplParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record) {
  using Request = PrnWord (*)(DplState&, const PRNIO_DRIVERPARAMS*);
  const auto request = reinterpret_cast<Request>(DriverDialogsEntry(kDialogs, "DplDialogs_ParamsRequest"));
  return request ? request(State(s), record) : 0;
}

void DplDropParamsPage(DplState& z) {
  if (!z.paramsHolder) return;
  using Drop = void (*)(DplState&);
  if (const auto drop = reinterpret_cast<Drop>(LoadedDriverDialogsEntry(kDialogs, "DplDialogs_DropParamsPage")))
    drop(z);
}
