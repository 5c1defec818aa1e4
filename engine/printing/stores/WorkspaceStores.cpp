#include "engine/printing/stores/WorkspaceStores.h"

#include "engine/core/util/OvnUtil.h"
#include "engine/core/workspace/Workspace.h"

namespace {
constexpr int kLegacyChars = 300;
}  // namespace

int OpenStores(CWorkspace& workspace, const std::u16string& configFolder) {
  auto printers = std::make_unique<clsPrinters>(&workspace.SqlEngine(), ovn::CombinePath(u"Ovn.dbc", configFolder));
  auto passwords = std::make_unique<clsPasswords>(&workspace.SqlEngine(), ovn::CombinePath(u"Ovn.psw", configFolder));
  clsPrinters* p = printers.get();
  clsPasswords* w = passwords.get();
  workspace.SetStores(std::move(printers), std::move(passwords));
  w->SetCodingKey(workspace.passwordCodingKey);
  if (!p->ValidateDatabase() || !p->LoadPrinters()) return 0;
  w->EnsureFileExist();
  if (!w->ReadPasswords()) {
    // An older installation kept two passwords in the printer definition store: they move
    // to the password file, and leave the printer store in the same transaction.
    char16_t change[kLegacyChars], exit[kLegacyChars];
    if (p->GetPasswords(change, kLegacyChars, exit, kLegacyChars) &&
        w->TakeOverLegacyPasswords(change, exit, ovn::CombinePath(u"Ovn.dbc", configFolder)))
      w->ReadPasswords();
  }
  return 1;
}

std::unique_ptr<clsDbLogging> MakeActionLog(CWorkspace& workspace, std::uint32_t callerId) {
  return std::make_unique<clsDbLogging>(&workspace.SqlEngine(), workspace.MainDataDir(), callerId,
                                        workspace.ActionLogLock());
}

// Only this floor hands stores to a workspace, but a test may give it stand-ins.
clsPrinters* PrintersOf(const CWorkspace& workspace) { return dynamic_cast<clsPrinters*>(workspace.Printers()); }
clsPasswords* PasswordsOf(const CWorkspace& workspace) { return dynamic_cast<clsPasswords*>(workspace.Passwords()); }
