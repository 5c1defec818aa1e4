// The module of the connection dialogs (DbLinkDialogs.so): DbLink.so loads it from its own
// folder when a dialog is first asked for, so that a program that never shows one does not
// map Qt Widgets. It holds its own copy of the module's classes; the session it is handed
// stays DbLink.so's.
#include "modules/dblink/ui/ConnectionListDialog.h"
#include "modules/dblink/ui/DialogsModule.h"
#include "platform/module/EntryGuard.h"
#include "platform/module/Export.h"

OVN_EXPORT int DbLinkDialogs_ConnectionList(DbConSession* session, void* parent, std::u16string* name) {
  return plat::GuardEntry("DbLinkDialogs", __func__, 0, [&] {
    return session && name ? dblink::RunConnectionListDialog(*session, parent, *name) : 0;
  });
}
