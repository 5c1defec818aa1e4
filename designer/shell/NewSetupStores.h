// The databases a new setup folder starts with: the printer definitions "Ovn.dbc", the
// password file "Ovn.psw" with its rows (no password set) and an empty printer model
// catalogue "OvnPrinters.dta". Files that exist are left as they are.
#pragma once
#include <filesystem>

namespace designer {

// True when all three files exist afterwards.
bool MakeNewSetupStores(const std::filesystem::path& setupFolder);

}  // namespace designer
