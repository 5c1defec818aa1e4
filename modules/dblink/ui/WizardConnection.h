// The connection a wizard run edits, with the lists its pages share: the tables read when
// the first page is left and the columns of the table chosen on the second. The pages
// reach the database only through this class, so that no page source includes the ODBC
// headers next to the list controls.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modules/dblink/settings/ConnectionSettings.h"

class DatabaseConnection;
class DbConSession;

namespace dblink {

// What a kind shows on the first page.
struct KindFields {
  bool file = false;
  bool server = false;
  bool database = false;
  bool windowsAuthentication = false;
  bool username = false;
  bool password = false;
  bool dataSource = false;
  std::vector<std::u16string> filePatterns;  // upper case, such as "*.XLSX"; empty: any file
};

// One entry of the kind list.
struct KindEntry {
  int code = 0;
  std::u16string name;
  std::u16string description;
  std::u16string driver;  // empty: the kind cannot be used on this computer
  int picture = 0;
};

// One table of the database listing.
struct TableEntry {
  std::u16string name;
  bool isView = false;
  bool isOther = false;
};

// One column of a table listing, with the catalogue values the property list shows.
struct FieldEntry {
  std::u16string name, catalog, schema, typeName, remarks, defaultValue, isNullable;
  int sqlType = 0;
  int columnSize = 0;
};

// The kind list of the first page, in its order, described with the session's texts.
std::vector<KindEntry> BuildKindEntries(DbConSession& session);

// The file-type rule of a kind: true when the file name fits one of its patterns (or it
// has none).
bool FileFitsKind(std::u16string_view fileName, const std::vector<std::u16string>& patterns);

// The table name stored for a chosen entry: a sheet name listed in apostrophes loses them.
std::u16string StoredTableName(std::u16string_view listedName);

// One entry of the columns list of the second page, in list order.
struct ListedColumn {
  std::u16string name;
  bool selected = false;
  int sqlType = 0;
};

// Brings the column definitions in line with the chosen columns: definitions of columns
// that are not listed or not chosen go (the others keep their place and settings); each
// chosen column without one gets a new definition after the chosen column above it, else
// before the chosen column below it, else in front of the last definition. Returns how
// many definitions went because their column is no longer listed.
int StoreChosenColumns(ColumnDefList& defs, const std::vector<ListedColumn>& listed,
                       const std::function<std::u16string(int sqlType)>& defaultFormat);

class WizardConnection {
 public:
  explicit WizardConnection(DbConSession& session);
  ~WizardConnection();
  WizardConnection(const WizardConnection&) = delete;
  WizardConnection& operator=(const WizardConnection&) = delete;

  DbConSession& Session() const { return session_; }
  ConnectionSettings& Settings();
  DatabaseConnection& Connection() { return *connection_; }

  // Loads the named connection and gives it the kind of its DatabaseType.
  void Load(std::u16string_view name);
  // 1 when saved (the file is then private to this user).
  int Save();

  void SetKind(int code);
  int KindCode() const;
  KindFields AskedFields() const;
  // The kind's file dialog filter in Qt's form ("Name (*.a *.b);;All files (*)").
  std::u16string FileFilter() const;

  // Builds the kind's connection string, opens it once without any prompt and keeps the
  // completed string (without its password). 0 on success; 1 no kind, 2 no string, 3 the
  // database did not open.
  int TestConnection();
  // Reads the tables and views into the table list; their number.
  int ReadTables();
  const std::vector<TableEntry>& Tables() const { return tables_; }
  // Reads a table's columns into the field list and makes it the chosen table.
  const std::vector<FieldEntry>& ReadFields(const std::u16string& table);
  const std::vector<FieldEntry>& FieldList() const { return fields_; }
  const std::u16string& ChosenTable() const { return chosenTable_; }

  // The kind's display form of a stored table text.
  std::u16string DisplayTableName(std::u16string_view stored) const;
  // A table name ready for a SELECT typed by the user: quoted by the kind, then with the
  // driver's own identifier quote character; in brackets when the database cannot open.
  std::u16string QuoteTableName(const std::u16string& table);
  // A column name quoted with the driver's identifier quote character (quotes inside
  // doubled); in brackets when the database cannot open.
  std::u16string QuoteColumnName(const std::u16string& column);
  // The kind's default format for a column's SQL type.
  std::u16string DefaultFormat(int sqlType) const;
  void CloseDatabase();

  // The columns of the typed query, read by opening it for at most two records; false
  // when it does not open.
  bool QueryColumns(std::vector<std::pair<std::u16string, int>>& columns);

 private:
  DbConSession& session_;
  std::unique_ptr<DatabaseConnection> connection_;
  std::vector<TableEntry> tables_;
  std::vector<FieldEntry> fields_;
  std::u16string chosenTable_;
};

}  // namespace dblink
