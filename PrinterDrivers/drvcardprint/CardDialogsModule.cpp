// The entry points of the card driver's dialogs module, which the driver loads when it first shows one.
#include <QApplication>
#include <QWidget>

#include "PrinterDrivers/drvcardprint/CardDialogs.h"
#include "PrinterDrivers/drvcardprint/CardDriver.h"
#include "PrinterDrivers/framework/Ports.h"
#include "platform/module/Export.h"

namespace {
QWidget* Owner(PrnWord owner) { return owner ? FromPrnWord<QWidget>(owner) : QApplication::activeWindow(); }
}  // namespace

OVN_EXPORT PrnWord CardPrintDialogs_ParamsRequest(CardState& z, const PRNIO_DRIVERPARAMS* record) {
  auto* holder = static_cast<DriverParamsHolder*>(z.paramsHolder);
  if (!holder) z.paramsHolder = holder = new DriverParamsHolder;
  return holder->Request(record, [&z](const PRNIO_DRIVERPARAMS& r) -> DriverParamsPage* {
    // every text the page reads or writes goes into the session at once
    return new CardParamsPage(r, [&z](const std::string& text) {
      z.driverParams = text;
      z.options = ParseCardOptions(text);
    });
  });
}

OVN_EXPORT void CardPrintDialogs_DropParamsPage(CardState& z) {
  delete static_cast<DriverParamsHolder*>(z.paramsHolder);
  z.paramsHolder = nullptr;
}

OVN_EXPORT PrnWord CardPrintDialogs_Service(CardState& z, PrnWord owner) {
  const std::string port = z.portName;
  CardServiceDialog dialog(Owner(owner), port, [port](const std::string& command) {
    PORT_RECORD* p = PortOpenDefault(port.c_str(), "ResetJob", 1, nullptr, 0);
    if (!p) return false;
    const std::string frame = "\x1b" + command + "\r";
    const bool written = PortWriteRaw(p, frame.data(), int(frame.size())) == int(frame.size());
    PortRelease(p);
    return written;
  });
  dialog.Start();
  dialog.exec();
  return 1;
}

OVN_EXPORT PrnWord CardPrintDialogs_ReaderTest(CardState&, PrnWord owner) {
  CardReaderDialog dialog(Owner(owner));
  dialog.Start();
  dialog.exec();
  return 0;
}
