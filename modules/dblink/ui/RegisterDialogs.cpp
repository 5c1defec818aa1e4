// Built into the module alone: once it is loaded, DbCon_StartWizard opens the connection
// list. (Tests register it themselves, so that entry-point tests without a display keep
// the answer "no dialog built in".)
#include "modules/dblink/ui/ConnectionListDialog.h"

namespace {
const bool kRegistered = (dblink::RegisterConnectionListDialog(), true);
}
