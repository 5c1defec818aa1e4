// The entry points of the EPL dialogs module, which the driver loads when it first shows one.
#include <QApplication>
#include <QWidget>

#include "PrinterDrivers/drvepl/EplDialogs.h"
#include "PrinterDrivers/drvepl/EplDriver.h"
#include "PrinterDrivers/framework/Ports.h"
#include "platform/module/Export.h"

// Lets the driver reach the dialogs while its session state keeps what must outlast a call: the
// options page's holder is made on the first request and kept until the drop, whereas the service
// dialog lives for one modal call.
OVN_EXPORT PrnWord EplDialogs_ParamsRequest(EplState& z, const PRNIO_DRIVERPARAMS* record) {
  auto* holder = static_cast<DriverParamsHolder*>(z.paramsHolder);
  if (!holder) z.paramsHolder = holder = new DriverParamsHolder;
  return holder->Request(record, [](const PRNIO_DRIVERPARAMS& r) -> DriverParamsPage* { return new EplParamsPage(r); });
}

OVN_EXPORT void EplDialogs_DropParamsPage(EplState& z) {
  delete static_cast<DriverParamsHolder*>(z.paramsHolder);
  // Cleared so that a later request makes a new holder and a repeated drop deletes null, which
  // does nothing.
  z.paramsHolder = nullptr;
}

OVN_EXPORT PrnWord EplDialogs_Service(EplState& z, PrnWord owner) {
  auto* parent = owner ? FromPrnWord<QWidget>(owner) : QApplication::activeWindow();
  const std::string port = z.servicePort;
  EplServiceDialog dialog(parent, z.printPosition, z.settings.horizontal, [port](const std::string& command) {
    PORT_RECORD* p = PortOpenDefault(port.c_str(), "Service", 1, nullptr, 0);
    if (!p) return false;
    // A short write counts as failure, and the port is released either way.
    const bool written = PortWriteRaw(p, command.data(), int(command.size())) == int(command.size());
    PortRelease(p);
    return written;
  });
  dialog.Start();
  dialog.exec();
  z.printPosition = dialog.Position();
  return 1;
}
