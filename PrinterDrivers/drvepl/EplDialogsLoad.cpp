// The dialogs come from the driver's dialogs module, loaded when the host first asks for
// one: printing alone maps no Widgets, and without a screen no dialog is made.
#include <string>
#include <vector>

#include "PrinterDrivers/drvepl/EplDriver.h"
#include "PrinterDrivers/framework/dialogs/DialogsModule.h"
#include "PrinterDrivers/shared/SharedOperations.h"

namespace {
constexpr const char* kDialogs = "EplDialogs.so";
}

PrnWord EplParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record) {
  return RequestDialogsPage<PrnWord>(kDialogs, "EplDialogs_ParamsRequest", State(s), record);
}

void EplDropParamsPage(EplState& z) { DropDialogsPage(kDialogs, "EplDialogs_DropParamsPage", z); }

PrnWord EplServiceRequest(PRNIO_SESSION* s, PrnWord owner) {
  EplState& z = State(s);
  // the port of the printers set up with this driver
  const char* const names[5] = {"DrvEpl", nullptr, nullptr, nullptr, nullptr};
  std::vector<std::string> ports;
  if (BuildMultiString(&ports, names, s) > 0) z.servicePort = ports.front();
  if (!DriverHasScreen()) return 0;  // no dialog without a screen: sub-code 185 calibrates
  using Service = PrnWord (*)(EplState&, PrnWord);
  const auto service = reinterpret_cast<Service>(DriverDialogsEntry(kDialogs, "EplDialogs_Service"));
  return service ? service(z, owner) : 0;
}
