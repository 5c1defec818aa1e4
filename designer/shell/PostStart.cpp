// The end of the start-up once the window exists: the password question, the command line's
// label file and the hidden window of a remote start.
#include <filesystem>

#include "designer/shell/DesignerStartup.h"
#include "engine/core/util/Paths.h"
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

// Taken once: it is cleared whether it opens or not.
void OpenCommandLineLabel(DesignerStartup& s) {
  const std::u16string path = LabelFileInLabelFolder(s);
  s.switches.labelFile.clear();
  if (path.empty() || s.closedByPassword) return;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(plat::PathFromWide(path), ec)) return;
  if (s.openLabel && s.openLabel(path)) s.openedLabel = path;
}

}  // namespace

bool IsTemplateFile(std::u16string_view path) {
  if (path.size() < 5) return false;
  std::u16string ext(path.substr(path.size() - 5));
  for (char16_t& c : ext)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return ext == u".lbtd" || ext == u".lbtu";
}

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
