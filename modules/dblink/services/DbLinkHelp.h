// The module's help: the topic number for a dialog's topic kind, and its HTML page opened
// through the shared help helper.
#pragma once
#include <string>
#include <vector>

namespace dblink {

// 1, 6, 7 → 3006; 2 → 3003; 3 → 3005; 4 → 3004; 5 → 3002; any other → 3001.
int HelpMapId(int topicKind);

// The program and arguments that show the topic: the desktop's opener on
// "<module folder>/help/<language>/<topic>.html". Each argument stays one argument
// whatever the folder's path holds.
std::vector<std::string> HelpCommand(const std::u16string& moduleFolder, int topicKind,
                                     const std::u16string& language = u"ENG");

// Starts the opener on the topic's page. A missing page or opener is not reported to the
// user; the result tells whether the opener was started.
bool ShowDbLinkHelpTopic(const std::u16string& moduleFolder, void* dialog, int topicKind,
                         const std::u16string& language = u"ENG");

}  // namespace dblink
