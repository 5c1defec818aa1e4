// The end of the start-up once the window exists: the password question, the command line's
// label file and the hidden window of a remote start.
#include <filesystem>

#include "designer/shell/DesignerStartup.h"
#include "designer/shell/LabelFileKind.h"
#include "platform/file/Paths.h"
#include "engine/printing/stores/Passwords.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "platform/file/FileIO.h"

namespace designer {
namespace {

void AskStartPassword(DesignerStartup& s) {
  clsPasswords* passwords = PasswordsOf(s.workspace);
  if (!passwords || (!passwords->HasPassword() && !passwords->HasEditPassword())) return;
  switch (s.askPassword ? s.askPassword() : kPasswordRefused) {
    case kPasswordFull:
      s.editLock = false;
      break;
    case kPasswordPrintOnly:
      // print only also locks editing: the second restriction alone left every editing
      // command enabled
      s.editLock = true;
      s.secondRestriction = true;
      break;
    case kPasswordReadOnly:
      s.editLock = true;
      break;
    case kPasswordReadOnlyResetPrompts:
      s.editLock = true;
      if (!passwords->HasPrintPassword()) {
        passwords->SetOpenPrompt(0);
        passwords->SetPrintPrompt(0);
      }
      break;
    default:
      s.closedByPassword = true;
      break;
  }
}

// Taken once: it is cleared whether it opens or not. A template opens as a new label from
// it; a file of no label kind is not opened.
void OpenCommandLineLabel(DesignerStartup& s) {
  const std::u16string path = LabelFileInLabelFolder(s);
  s.switches.labelFile.clear();
  if (path.empty() || s.closedByPassword) return;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(plat::PathFromWide(path), ec)) return;
  int kind = GetLabelFileKind(path, s.workspace.SqlEngine());
  if (kind == kKindRefused) return;
  if (kind == kKindTemplate) kind = kKindNewFromTemplate;
  if (s.openLabel && s.openLabel(path, kind)) s.openedLabel = path;
}

}  // namespace

std::u16string LabelFileInLabelFolder(const DesignerStartup& s) {
  const std::u16string& name = s.switches.labelFile;
  if (name.empty() || name.find(u'/') != std::u16string::npos) return name;
  return ovn::CombinePath(name, s.setup.Data().LabelDirectory);
}

void FinishStartup(DesignerStartup& state) {
  if (!state.startupDone || state.started) return;
  state.started = true;
  OpenCommandPipe(state);
  AskStartPassword(state);
  OpenCommandLineLabel(state);
  state.hideWindow = state.switches.remoteStart;
}

}  // namespace designer
