#include "modules/drivertools/prncatalog/CatalogApp.h"

#include "engine/printing/stores/Printers.h"
#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"

CPrnCatalogApp::CPrnCatalogApp(std::filesystem::path moduleFolder) : moduleFolder_(std::move(moduleFolder)) {
  for (auto& p : printers_) p.SetIndex(-1);
}

CPrnCatalogApp::~CPrnCatalogApp() {
  db_.SQL3_CloseDatabase();
  engine_.SQL3_CloseDatabaseEngine();
}

bool CPrnCatalogApp::Open() {
  const std::filesystem::path root = moduleFolder_ / "OvnRoot.ini";
  const std::string setup = plat::ini::Get(root.string(), "Orvane", "SetupFiles");
  setupFolder_ = setup.empty() ? moduleFolder_ : std::filesystem::path(setup);
  const std::string config = plat::ini::Get((setupFolder_ / "Ovn.ini").string(), "DIRECTORIES", "ConfigFileDirectory");
  configFolder_ = config.empty() ? setupFolder_ : std::filesystem::path(config);
  database_ = configFolder_ / "Ovn.dbc";

  // The SQLite layer is linked; it loads the system's library from its fixed place, never
  // from the module folder.
  if (!engine_.SQL3_OpenDatabaseEngine(CSql3Engine::LibraryPathFromRootFile(plat::WideFromPath(root)).c_str(), 0))
    return false;
  // A missing file is never created: read-only, without creating, without a key.
  const std::u16string path = plat::WideFromPath(database_);
  if (db_.SQL3_OpenDatabase(&engine_, path.c_str(), 1, 0, u"", 0) != 1) return false;
  if (db_.SQL3_CheckIfTableExists(u"Printers") != 1) {
    db_.SQL3_CloseDatabase();
    return false;
  }
  return true;
}

void CPrnCatalogApp::ReadAll() {
  for (int i = 0; i < kSlots; ++i) {
    printers_[i].SetIndex(i);
    clsPrinters::ReadSettingsFrom(db_, printers_[i]);
  }
}

const clsPrinterConfig* CPrnCatalogApp::Slot(int index) const {
  if (index < 0 || index >= kSlots) return nullptr;
  return &printers_[index];
}
