// The designer's messages as dialogs without an owner, and the stand-in language choice.
// With the environment variable OVN_AUTO_ANSWER naming a file, nothing is shown: each
// message is appended to that file as one line and answered with its first button, and
// the language choice takes the first language file of the program folder; tests of real
// starts read the file.
#pragma once
#include <filesystem>

#include "designer/shell/DesignerLanguage.h"
#include "designer/shell/TaskMessage.h"

namespace designer {

TaskMessageFunction MakeQtTaskMessage();
DesignerLanguage::Chooser MakeLanguageChooser(const std::filesystem::path& programFolder);

}  // namespace designer
