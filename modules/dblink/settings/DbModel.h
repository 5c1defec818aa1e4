// The model lists of a connection that the settings and the database kinds share: the
// column definitions of a connection's record and the tables of its database.
#pragma once
#include <memory>
#include <string>
#include <vector>

// One column of the connection's record.
struct Cls_ColumnDef {
  std::u16string Name;    // the database column name
  std::u16string Alias;   // the name shown to users
  std::u16string Format;  // formatting rule applied to each value
  std::u16string Custom;  // name of the custom column setting this column fulfils
  int NoDecimals = -1;    // -1: not set
};
using ColumnDefList = std::vector<std::unique_ptr<Cls_ColumnDef>>;

void DeleteColumnDefs(ColumnDefList& list);

// One table or view of the open database, from one row of the ODBC table catalogue.
class Cls_DBTable {
 public:
  // Catalogue fields longer than the catalogue's 128 characters are cut. The view and
  // other-object flags are decided for every kind code but 0 and 4 (Excel).
  Cls_DBTable(std::u16string_view catalog, std::u16string_view schema, std::u16string_view name,
              std::u16string_view type, std::u16string_view remarks, int databaseType);

  std::u16string catalog;
  std::u16string schema;
  std::u16string name;
  std::u16string type;
  std::u16string remarks;
  int isView = 0;         // type "VIEW"
  int isOtherObject = 0;  // neither "VIEW" nor "TABLE"
};
using DbTableList = std::vector<std::unique_ptr<Cls_DBTable>>;

// Deletes every entry; the list is empty.
void DeleteDbTables(DbTableList& list);
// Deletes every entry and frees the list's own storage; the list object stays.
void DestroyDbTableList(DbTableList& list);
