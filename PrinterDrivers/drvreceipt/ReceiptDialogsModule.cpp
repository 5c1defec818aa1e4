// The entry points of the receipt printer driver's dialogs module, which the driver loads
// when it first shows one.
#include "PrinterDrivers/drvreceipt/ReceiptDialogs.h"
#include "PrinterDrivers/drvreceipt/ReceiptDriver.h"
#include "platform/module/Export.h"
#include "ui/widgets/WindowPlacement.h"

#include <QApplication>

OVN_EXPORT PrnWord ReceiptDialogs_ParamsRequest(ReceiptState& z, const PRNIO_DRIVERPARAMS* record) {
  auto* holder = static_cast<DriverParamsHolder*>(z.paramsHolder);
  if (!holder) z.paramsHolder = holder = new DriverParamsHolder;
  return holder->Request(record,
                         [](const PRNIO_DRIVERPARAMS& r) -> DriverParamsPage* { return new ReceiptParamsPage(r); });
}

OVN_EXPORT void ReceiptDialogs_DropParamsPage(ReceiptState& z) {
  delete static_cast<DriverParamsHolder*>(z.paramsHolder);
  z.paramsHolder = nullptr;
}

OVN_EXPORT PrnWord ReceiptDialogs_Info(QWidget* parent) {
  ReceiptInfoDialog dialog(parent ? parent : QApplication::activeWindow());
  dialog.Start();
  dialog.adjustSize();
  ui::CenterWindowInWorkArea(&dialog);
  dialog.exec();
  return 1;
}
