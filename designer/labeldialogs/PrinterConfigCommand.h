// The designer's printer configuration command: the printer list set-up dialog over the
// workspace's printer store, the printer model catalogue of the setup folder, and a label of
// its own for each wizard run's driver.
#pragma once
#include <functional>

namespace designer {

struct DesignerStartup;

// Runs the dialog modally on the designer's thread.
std::function<void()> MakePrinterConfigDialog(DesignerStartup& state);

}  // namespace designer
