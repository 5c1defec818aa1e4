// The connection dialogs as a module of their own, beside DbLink.so.
#pragma once
#include <string>

class DbConSession;

namespace dblink {

inline constexpr const char* kDialogsModule = "DbLinkDialogs.so";
inline constexpr const char* kConnectionListEntry = "DbLinkDialogs_ConnectionList";
// The connection list for DbCon_StartWizard: 1 after OK (with the chosen name), else 0.
using ConnectionListEntry = int (*)(DbConSession* session, void* parent, std::u16string* name);

}  // namespace dblink
