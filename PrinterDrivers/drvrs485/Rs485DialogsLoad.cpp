// The labeller's pages and dialogs come from its dialogs module, loaded when the host first
// asks for one: printing alone maps no Widgets.
#include "PrinterDrivers/drvrs485/Rs485Driver.h"
#include "PrinterDrivers/drvrs485/Rs485Service.h"
#include "PrinterDrivers/framework/dialogs/DialogsModule.h"

PrnWord Rs485ParamsRequest(Rs485State& z, const PRNIO_DRIVERPARAMS* record) {
  return RequestDialogsPage<PrnWord>(kRs485DialogsModule, "Rs485Dialogs_ParamsRequest", z, record);
}

void Rs485DropParamsPage(Rs485State& z) { DropDialogsPage(kRs485DialogsModule, "Rs485Dialogs_DropParamsPage", z); }

namespace {
constexpr const char* kUtilityProgram = "EtipackUtil";
}

int Rs485ShowInfo(Rs485State& z, Rs485Info which, PrnWord owner) {
  if (!DriverHasScreen()) return 0;
  Rs485UseLanguage(z);
  if (which == Rs485Info::kPanel) {
    z.panelButton = &Rs485PanelButton;
    z.fontOps = Rs485FontOperations();
    // the panel judges the port the session names
    if (!z.print.registered) Rs485ClassifyPort(z, z.print, z.portName);
    using Panel = int (*)(Rs485State&, PrnWord, const std::string*);
    const auto show = reinterpret_cast<Panel>(DriverDialogsEntry(kRs485DialogsModule, "Rs485Dialogs_ControlPanel"));
    const std::string utility = (DriverModuleFile().parent_path() / kUtilityProgram).string();
    return show ? show(z, owner, &utility) : 0;
  }
  if (which == Rs485Info::kCountry) {
    using Country = int (*)(PrnWord);
    const auto show = reinterpret_cast<Country>(DriverDialogsEntry(kRs485DialogsModule, "Rs485Dialogs_CountryInfo"));
    return show ? show(owner) : 0;
  }
  using Info = int (*)(Rs485State&, PrnWord);
  const char* entry = which == Rs485Info::kModel ? "Rs485Dialogs_ModelInfo" : "Rs485Dialogs_DriverInfo";
  const auto show = reinterpret_cast<Info>(DriverDialogsEntry(kRs485DialogsModule, entry));
  return show ? show(z, owner) : 0;
}
