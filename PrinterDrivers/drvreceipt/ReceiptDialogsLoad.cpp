// The options page and the information dialog come from the driver's dialogs module, loaded when the host first asks
// for it: printing alone maps no Widgets.
#include "PrinterDrivers/drvreceipt/ReceiptDriver.h"
#include "PrinterDrivers/framework/dialogs/DialogsModule.h"

namespace {
constexpr const char* kReceiptDialogs = "ReceiptDialogs.so";
}

PrnWord ReceiptParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record) {
  return RequestDialogsPage<PrnWord>(kReceiptDialogs, "ReceiptDialogs_ParamsRequest", State(s), record);
}

void ReceiptDropParamsPage(ReceiptState& z) {
  DropDialogsPage(kReceiptDialogs, "ReceiptDialogs_DropParamsPage", z);
}

PrnWord ReceiptInfoRequest(void* parent) {
  if (!DriverHasScreen()) return 0;  // no dialog without a screen
  using Info = PrnWord (*)(void*);
  const auto info = reinterpret_cast<Info>(DriverDialogsEntry(kReceiptDialogs, "ReceiptDialogs_Info"));
  return info ? info(parent) : 0;
}
