// The labeller's pages and dialogs come from its dialogs module, loaded when the host first
// asks for one: printing alone maps no Widgets.
#include "PrinterDrivers/drvrs485/Rs485Driver.h"
#include "PrinterDrivers/framework/dialogs/DialogsModule.h"

PrnWord Rs485ParamsRequest(Rs485State& z, const PRNIO_DRIVERPARAMS* record) {
  return RequestDialogsPage<PrnWord>(kRs485DialogsModule, "Rs485Dialogs_ParamsRequest", z, record);
}

void Rs485DropParamsPage(Rs485State& z) { DropDialogsPage(kRs485DialogsModule, "Rs485Dialogs_DropParamsPage", z); }

// The labeller's font list is read with its TrueType download; until then no face is found.
bool Rs485FindPrinterFont(Rs485State&) { return false; }
