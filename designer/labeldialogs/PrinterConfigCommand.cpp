#include "designer/labeldialogs/PrinterConfigCommand.h"

#include <optional>

#include "designer/datadialogs/DialogHost.h"
#include "designer/labeldialogs/PrinterConfigDialog.h"
#include "designer/labeldialogs/PrinterModelCatalogue.h"
#include "designer/labeldialogs/PrinterParamPage.h"
#include "designer/labeldialogs/PrinterSetupWizard.h"
#include "designer/labeldialogs/PrinterSetupDriver.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/PrinterCatalogue.h"
#include "engine/printing/stores/WorkspaceStores.h"

namespace designer {

void ConnectWizardHelp(CPS_PrinterSetupSheet& wizard, DesignerStartup& state) {
  wizard.onHelp = [&state](int dialogId) { DialogHost(state).ShowDialogHelp(dialogId); };
  wizard.ParamPage().manufacturerHelp = [&state](const std::u16string& id) {
    return state.manufacturerHelp && state.manufacturerHelp(-1, id) != 0;
  };
}

std::function<void()> MakePrinterConfigDialog(DesignerStartup& state, PrepareWizard prepare) {
  return [&state, prepare] {
    const DialogHost host(state);
    clsPrinters* printers = PrintersOf(state.workspace);
    if (!printers) return;
    // opened for the dialog alone unless the main window has it open
    std::optional<PrinterCatalogue> opened;
    if (!state.workspace.PrinterCatalog().IsOpen()) opened.emplace(state.workspace, state.setupFolder).Open(false);
    PrinterModelCatalogue catalogue(state.workspace.PrinterCatalog());
    CDlgPrinterConfig::Services services;
    services.textOf = [&host](int id) { return host.Text(id); };
    services.catalogue = state.workspace.PrinterCatalog().IsOpen() ? &catalogue : nullptr;
    services.driver = [&state]() -> std::unique_ptr<IPrinterSetupDriver> {
      return std::make_unique<OwnLabelSetupDriver>(&state.workspace, &state.setup);
    };
    services.error = [&host](const std::u16string& text) { host.Error(text, nullptr); };
    services.prepareWizard = [&prepare, &host, &state](CPS_PrinterSetupSheet& wizard) {
      ConnectWizardHelp(wizard, state);
      if (prepare) prepare(wizard, host);
    };
    services.help = [&host](int dialogId) { host.ShowDialogHelp(dialogId); };
    services.configurationOnly = state.switches.printerConfigOnly;
    CDlgPrinterConfig dialog(*printers, state.setup, state.settingsFile, std::move(services));
    dialog.exec();
  };
}

}  // namespace designer
