#include "engine/printing/stores/WorkspaceStores.h"

#include "engine/core/util/OvnUtil.h"
#include "engine/core/workspace/Workspace.h"

namespace {
constexpr int kLegacyChars = 300;
}  // namespace

void MakeStores(CWorkspace& workspace, const std::u16string& configFolder) {
  const std::u16string configFile = ovn::CombinePath(u"Ovn.dbc", configFolder);
  auto printers = std::make_unique<clsPrinters>(&workspace.SqlEngine(), configFile);
  auto passwords = std::make_unique<clsPasswords>(&workspace.SqlEngine(), ovn::CombinePath(u"Ovn.psw", configFolder));
  passwords->SetCodingKey(workspace.passwordCodingKey);
  workspace.SetStores(std::move(printers), std::move(passwords));
  workspace.SetLabelConfig(std::make_unique<CLabelConfig>(&workspace.SqlEngine(), configFile));
}

int ReadStorePasswords(CWorkspace& workspace, const std::u16string& configFolder) {
  clsPrinters* p = PrintersOf(workspace);
  clsPasswords* w = PasswordsOf(workspace);
  if (!p || !w) return 0;
  const std::u16string configFile = ovn::CombinePath(u"Ovn.dbc", configFolder);
  // Reversible values leave both files in one transaction: the older form of the password
  // file when it is rehashed, and the two passwords an older installation kept in the
  // printer definition store (taken over when the password file has none, else dropped).
  char16_t change[kLegacyChars], exit[kLegacyChars];
  const bool legacy = p->GetPasswords(change, kLegacyChars, exit, kLegacyChars) != 0;
  const std::u16string legacyFile = legacy ? configFile : std::u16string();
  if (w->ReadPasswords(legacyFile)) {
    char16_t c[kLegacyChars], e[kLegacyChars];
    if (legacy && !w->HasOlderValues() && p->GetPasswords(c, kLegacyChars, e, kLegacyChars))
      w->WritePasswordsRemovingLegacy(configFile);
    return 1;
  }
  return legacy && w->TakeOverLegacyPasswords(change, exit, configFile) && w->ReadPasswords() ? 1 : 0;
}

int OpenStores(CWorkspace& workspace, const std::u16string& configFolder) {
  MakeStores(workspace, configFolder);
  clsPrinters* p = PrintersOf(workspace);
  if (!p->ValidateDatabase() || !p->LoadPrinters()) return 0;
  PasswordsOf(workspace)->EnsureFileExist();
  ReadStorePasswords(workspace, configFolder);
  return 1;
}

std::unique_ptr<clsDbLogging> MakeActionLog(CWorkspace& workspace, std::uint32_t callerId) {
  return std::make_unique<clsDbLogging>(&workspace.SqlEngine(), workspace.MainDataDir(), callerId,
                                        workspace.ActionLogLock());
}

// Only this floor hands stores to a workspace, but a test may give it stand-ins.
clsPrinters* PrintersOf(const CWorkspace& workspace) { return dynamic_cast<clsPrinters*>(workspace.Printers()); }
clsPasswords* PasswordsOf(const CWorkspace& workspace) { return dynamic_cast<clsPasswords*>(workspace.Passwords()); }
