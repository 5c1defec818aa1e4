// The start-up's message when the designer cannot be reached, shown in a window: an error
// box with the reason; for a TCP link the options dialog follows, so that the address can be
// put right for the next start.
#pragma once
#include <functional>
#include <string>

#include "asciisrv/core/DialogServices.h"
#include "asciisrv/core/SetupBlock.h"

namespace asciisrv {

void ShowDesignerUnreachable(ServerSetup& block, const std::u16string& message, const std::u16string& settingsFile,
                             const TextSource& text, std::function<void(const std::u16string&)> setupFolder = {});

}  // namespace asciisrv
