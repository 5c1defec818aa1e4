// The designer's printer configuration command: the printer list set-up dialog over the
// workspace's printer store, the printer model catalogue of the setup folder, and a label of
// its own for each wizard run's driver.
#pragma once
#include <functional>

namespace designer {

class CPS_PrinterSetupSheet;
class DialogHost;
struct DesignerStartup;

// Readies a set-up wizard of the dialog before it runs.
using PrepareWizard = std::function<void(CPS_PrinterSetupSheet& wizard, const DialogHost& host)>;

// The designer's help in a set-up wizard: F1 opens its page's topic, and the information
// button of the parameter page shows the manufacturer's help the main window has for the
// chosen manufacturer ID (the driver's own without one).
void ConnectWizardHelp(CPS_PrinterSetupSheet& wizard, DesignerStartup& state);

// Runs the dialog modally on the designer's thread.
std::function<void()> MakePrinterConfigDialog(DesignerStartup& state, PrepareWizard prepare = {});

}  // namespace designer
