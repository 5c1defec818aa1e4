// The reader of the legacy alias database: the table "AliasList", whose first six columns
// (by position) hold name, source name, connect string, tables, columns and filter. It is
// read through ODBC, the Access file through the MDB Tools driver.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "modules/dsbridge/alias/AliasFile.h"

namespace dsbridge {

class CDBSource;

// "Driver={MDBTools};DBQ=<file>;"
std::u16string LegacyConnectString(const std::filesystem::path& file);

class CAliasDatabase {
 public:
  CAliasDatabase();
  ~CAliasDatabase();
  // Connects; false when the database cannot be opened.
  bool Open(const std::u16string& connectString);
  // Every row of the table: empty when it is not open or the table cannot be read.
  std::vector<AliasDefinition> ReadAll();
  void Close();

 private:
  std::unique_ptr<CDBSource> source_;
  bool opened_ = false;
};

}  // namespace dsbridge
