#include "modules/dblink/services/DbLinkHelp.h"

#include "platform/file/FileIO.h"
#include "platform/process/StartProgram.h"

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

std::vector<std::string> HelpCommand(const std::u16string& moduleFolder, int topicKind) {
  std::string file = (plat::PathFromWide(moduleFolder) / "DbLinkEng.chm").string();
  if (!plat::FindProgramInPath("xchm").empty())
    return {"xchm", "--contextid=" + std::to_string(HelpMapId(topicKind)), file};
  return {"xdg-open", file};
}

bool ShowDbLinkHelpTopic(const std::u16string& moduleFolder, void*, int topicKind) {
  return plat::StartProgramDetached(HelpCommand(moduleFolder, topicKind));
}

}  // namespace dblink
