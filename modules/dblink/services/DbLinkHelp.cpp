#include "modules/dblink/services/DbLinkHelp.h"

#include "platform/file/FileIO.h"
#include "platform/help/HelpPages.h"
#include "platform/text/Codepage.h"

namespace dblink {

int HelpMapId(int topicKind) {
  switch (topicKind) {
    case 1:
    case 6:
    case 7:
      return 3006;
    case 2:
      return 3003;
    case 3:
      return 3005;
    case 4:
      return 3004;
    case 5:
      return 3002;
    default:
      return 3001;
  }
}

std::vector<std::string> HelpCommand(const std::u16string& moduleFolder, int topicKind,
                                     const std::u16string& language) {
  return plat::HelpPageCommand(plat::PathFromWide(moduleFolder), plat::Utf16ToUtf8(language), HelpMapId(topicKind));
}

bool ShowDbLinkHelpTopic(const std::u16string& moduleFolder, void*, int topicKind, const std::u16string& language) {
  return plat::ShowHelpPage(plat::PathFromWide(moduleFolder), plat::Utf16ToUtf8(language), HelpMapId(topicKind));
}

}  // namespace dblink
