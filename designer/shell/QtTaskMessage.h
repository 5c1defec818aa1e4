// The designer's messages as dialogs without an owner, and the stand-in language choice.
// With the environment variable OVN_AUTO_ANSWER naming a file, nothing is shown: each
// message is appended to that file as one line and answered with its first button, and
// the language choice takes the first language file of the program folder, the password
// question is cancelled and no splash shows; tests of real starts read the file.
#pragma once
#include <filesystem>

#include "designer/shell/DesignerLanguage.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/TaskMessage.h"

namespace designer {

TaskMessageFunction MakeQtTaskMessage();
DesignerLanguage::Chooser MakeLanguageChooser(const std::filesystem::path& programFolder);
// Until the password dialog comes: the program or edit password gives full access, the
// print password print only; anything else, or a cancel, refuses.
std::function<int()> MakePasswordQuestion(const DesignerStartup& state);
// Until the printer configuration dialog comes: the defined printers, read only.
std::function<void()> MakePrinterConfiguration(const DesignerStartup& state);
// A small window with the program title and the loading text while the start-up runs.
SplashHooks MakeSplash();

}  // namespace designer
