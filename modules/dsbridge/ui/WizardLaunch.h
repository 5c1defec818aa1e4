// The session's dialogs, run modally on the caller's thread. Without an application that
// shows widgets they answer failure at once.
#pragma once
#include <string>

namespace dsbridge {

class CDbIfSession;

// The alias wizard (alias mode, on the alias named) or the connection wizard: 1 with the
// alias and source names, or 0 with both emptied.
int RunDataSourceWizard(CDbIfSession& session, bool aliasMode, std::u16string& aliasName, std::u16string& sourceName);

// The data source selection dialog: 1 with the chosen name, else 0 with the name empty.
int RunDataSourceSelection(CDbIfSession& session, std::u16string& sourceName);

}  // namespace dsbridge
