// What Setup > Label runs in the main window: the label set-up, after a label edit the
// window's look, texts and caption taken up again, and the label's records read again
// when it was accepted.
#pragma once
#include <functional>
#include <string>

#include "asciisrv/core/DesignerChannel.h"
#include "asciisrv/dialogs/MainWindow.h"

namespace asciisrv {

// `reloadLanguage` loads the program's language again and tells whether it changed.
void RunLabelSetup(MainWindow& window, ServerSetup& setup, const std::u16string& setupFile, DesignerChannel& channel,
                   const TextSource& text, const std::function<bool()>& reloadLanguage);

}  // namespace asciisrv
