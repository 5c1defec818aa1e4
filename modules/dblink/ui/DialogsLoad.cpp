// Built into the module alone: DbCon_StartWizard opens the connection list from the
// dialogs module, loaded on the first call. (Tests register the dialog themselves, so that
// entry-point tests without a display keep the answer "no dialog built in".)
#include <string>

#include "modules/dblink/entry/DbConSession.h"
#include "modules/dblink/services/ModuleFolder.h"
#include "modules/dblink/ui/DialogsModule.h"
#include "platform/file/FileIO.h"
#include "platform/module/Module.h"

namespace {

int RunConnectionList(DbConSession& session, void* parent, std::u16string& name) {
  static const auto dialogs = plat::OpenWithSymbols(
      plat::PathFromWide(dblink::DbLinkModuleFolder()) / dblink::kDialogsModule, {dblink::kConnectionListEntry});
  if (!dialogs) return 0;
  return reinterpret_cast<dblink::ConnectionListEntry>(dialogs->symbols[0])(&session, parent, &name);
}

const bool kRegistered = (SetDbConConnectionDialog(&RunConnectionList), true);

}  // namespace
