// The module's help: the help file's map identifier for a dialog's topic kind, and the
// viewer started on it.
#pragma once
#include <string>
#include <vector>

namespace dblink {

// 1, 6, 7 → 3006; 2 → 3003; 3 → 3005; 4 → 3004; 5 → 3002; any other → 3001.
int HelpMapId(int topicKind);

// The program and arguments that show the topic: a CHM viewer that takes a context
// identifier when one is installed, else the desktop's opener on the file. Each argument
// stays one argument whatever the file's path holds.
std::vector<std::string> HelpCommand(const std::u16string& moduleFolder, int topicKind);

// Starts the help viewer on "DbLinkEng.chm" in the module folder. A missing file or
// viewer is not reported to the user; the result tells whether a viewer was started.
bool ShowDbLinkHelpTopic(const std::u16string& moduleFolder, void* dialog, int topicKind);

}  // namespace dblink
