// The DRIVERPARAMS and service panel entry points of the FGL driver's dialogs module.
#include "PrinterDrivers/drvfgl/FglDriver.h"
#include "PrinterDrivers/drvfgl/FglParamsPage.h"
#include "PrinterDrivers/drvfgl/FglRfidCoder.h"
#include "PrinterDrivers/drvfgl/FglServicePanel.h"
#include <QApplication>
#include "platform/module/Export.h"

OVN_EXPORT PrnWord FglDialogs_ParamsRequest(FglState& z, const PRNIO_DRIVERPARAMS* record) {
  auto* holder = static_cast<DriverParamsHolder*>(z.paramsHolder);
  if (!holder) z.paramsHolder = holder = new DriverParamsHolder;
  return holder->Request(record, [&z](const PRNIO_DRIVERPARAMS& r) -> DriverParamsPage* {
    // every text the page reads or writes goes into the session at once
    return new FglParamsPage(r, [&z](const std::string& text) {
      z.driverParams = text;
      z.opt = ParseFglOptions(text);
    });
  });
}

OVN_EXPORT void FglDialogs_DropParamsPage(FglState& z) {
  delete static_cast<DriverParamsHolder*>(z.paramsHolder);
  z.paramsHolder = nullptr;
}

OVN_EXPORT PrnWord FglDialogs_ServicePanel(FglState& z, FglLink& link, const char* address, PrnWord owner) {
  FglRfidCoder coder(link, z.opt.cardType);
  const char* name = FglCardTypeNameOf(z.opt.cardType);
  QWidget* parent = owner ? FromPrnWord<QWidget>(owner) : QApplication::activeWindow();
  FglServicePanel panel(parent, coder, QString::fromLatin1(address), QString::fromLatin1(name ? name : ""),
                        z.opt.printerSendsCardType);
  panel.Start();
  return PrnWord(panel.exec());
}
