// One catalogue session: the folders and settings it found, its read-only connection to
// "Ovn.dbc", and the 100 definitions as last read.
#pragma once
#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/sql/Sql3Engine.h"
#include "engine/core/sql/Sql3If.h"
#include "engine/printing/stores/PrinterConfig.h"

class CPrnCatalogApp {
 public:
  static constexpr int kSlots = 100;

  // moduleFolder: where "OvnRoot.ini" is looked for.
  explicit CPrnCatalogApp(std::filesystem::path moduleFolder);
  ~CPrnCatalogApp();
  CPrnCatalogApp(const CPrnCatalogApp&) = delete;
  CPrnCatalogApp& operator=(const CPrnCatalogApp&) = delete;

  // Folders from "OvnRoot.ini" and "Ovn.ini", the SQLite library, the database opened
  // read-only without a key, and its table "Printers"; false when any is missing.
  bool Open();
  // Re-reads every slot from the database.
  void ReadAll();
  // Null for an index outside 0-99.
  const clsPrinterConfig* Slot(int index) const;

  const std::filesystem::path& SetupFolder() const { return setupFolder_; }
  const std::filesystem::path& DatabasePath() const { return database_; }

 private:
  std::filesystem::path moduleFolder_;
  std::filesystem::path setupFolder_;
  std::filesystem::path configFolder_;
  std::filesystem::path database_;
  CSql3Engine engine_;
  CSql3If db_;
  std::array<clsPrinterConfig, kSlots> printers_;
};

