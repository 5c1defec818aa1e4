// The DRIVERPARAMS page comes from the driver's dialogs module, loaded when the host first
// asks for it: printing alone maps no Widgets.
#include "PrinterDrivers/drvesclabel/SatoDriver.h"
#include "PrinterDrivers/framework/dialogs/DialogsModule.h"

namespace {
constexpr const char* kDialogs = "EscLabelDialogs.so";
}

PrnWord SatoParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record) {
  SatoState* z = SatoOf(s);
  if (!z) return 0;
  return RequestDialogsPage<PrnWord>(kDialogs, "EscLabelDialogs_ParamsRequest", *z, record);
}

void SatoDropParamsPage(SatoState& z) { DropDialogsPage(kDialogs, "EscLabelDialogs_DropParamsPage", z); }

bool SatoShowBarcodeHeight(PrnWord page, const std::string& text) {
  if (!page || !DriverHasScreen()) return false;
  using Show = int (*)(void*, const char*);
  const auto show = reinterpret_cast<Show>(DriverDialogsEntry(kDialogs, "EscLabelDialogs_BarcodeHeight"));
  return show && show(FromPrnWord<void>(page), text.c_str()) == 1;
}
