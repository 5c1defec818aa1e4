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

// Runs the dialog modally on the designer's thread.
std::function<void()> MakePrinterConfigDialog(DesignerStartup& state, PrepareWizard prepare = {});

}  // namespace designer
