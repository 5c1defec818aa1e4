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
  const std::u16string configFile = ovn::CombinePath(u"Ovn.dbc", configFolder);
  workspace.SetLabelConfig(std::make_unique<CLabelConfig>(&workspace.SqlEngine(), configFile));
  w->SetCodingKey(workspace.passwordCodingKey);
  if (!p->ValidateDatabase() || !p->LoadPrinters()) return 0;
  w->EnsureFileExist();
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
  } else if (legacy && w->TakeOverLegacyPasswords(change, exit, configFile)) {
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
