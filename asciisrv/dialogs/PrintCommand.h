// What Print runs in the main window: the print set-up with the designer's printers of the
// current kind, for selected records the viewer, then the print the two chose. A cancel
// at either step prints nothing.
#pragma once
#include <string>

#include "asciisrv/core/DesignerChannel.h"
#include "asciisrv/core/DialogServices.h"
#include "asciisrv/dialogs/MainWindow.h"

namespace asciisrv {

void RunPrintSetup(MainWindow& window, ServerSetup& setup, DesignerChannel& channel,
                   const std::u16string& programSettingsFile, const TextSource& text);

}  // namespace asciisrv
