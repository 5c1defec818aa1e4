#include "designer/shell/NewSetupStores.h"

#include "engine/core/sql/Sql3Engine.h"
#include "engine/core/sql/Sql3If.h"
#include "engine/printing/stores/Passwords.h"
#include "engine/printing/stores/Printers.h"
#include "platform/file/FileIO.h"

namespace designer {

bool MakeNewSetupStores(const std::filesystem::path& setupFolder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  CSql3Engine engine;
  if (!engine.SQL3_OpenDatabaseEngine(CSql3Engine::DefaultLibraryPath().c_str(), 0)) return false;
  const fs::path config = setupFolder / "Ovn.dbc";
  const fs::path passwords = setupFolder / "Ovn.psw";
  const fs::path catalogue = setupFolder / "OvnPrinters.dta";
  if (!fs::exists(config, ec)) {
    clsPrinters printers(&engine, plat::WideFromPath(config));
    printers.ValidateDatabase();
  }
  if (!fs::exists(passwords, ec)) {
    clsPasswords store(&engine, plat::WideFromPath(passwords));
    store.EnsureFileExist();
    store.WritePasswords();
  }
  if (!fs::exists(catalogue, ec)) {
    CSql3If db;
    if (db.SQL3_OpenDatabase(&engine, plat::WideFromPath(catalogue).c_str(), 0, 1, u"", 0)) {
      db.SQL3_ExecuteQuery(u"CREATE TABLE Models(Name TEXT);");
      db.SQL3_CloseDatabase();
    }
  }
  engine.SQL3_CloseDatabaseEngine();
  return fs::exists(config, ec) && fs::exists(passwords, ec) && fs::exists(catalogue, ec);
}

}  // namespace designer
