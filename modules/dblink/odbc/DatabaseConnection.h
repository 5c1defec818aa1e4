// The open connection of a session: the ODBC database, the connection's settings and the
// object of its database kind, with everything done directly on them: opening, the
// catalogue lists, the connection's SELECT, statements and record sets.
#pragma once
#include <memory>
#include <string>

#include "modules/dblink/kinds/DbKindContext.h"
#include "modules/dblink/kinds/DbType.h"
#include "modules/dblink/odbc/CMyRecordset.h"
#include "modules/dblink/odbc/Catalog.h"
#include "modules/dblink/odbc/OdbcDatabase.h"
#include "modules/dblink/settings/ConnectionSettings.h"

namespace dblink {
class DbConLog;
}

// A new list with a copy of each definition's Name, Alias, Format and Custom; NoDecimals
// stays unset (-1) in every copy.
ColumnDefList CopyColumnDefList(const ColumnDefList& source);

// What a connection asks of its session.
class DbConnectionHost : public DbKindSessionIF {
 public:
  // The log when the session's log switch is on, else null.
  virtual dblink::DbConLog* ActiveLog() = 0;
  // The owner through which the settings are read and written.
  virtual DbSettingDispatch* SettingOwner() = 0;
};

enum DbConnectionStatus : int {
  kConnectionOk = 0,
  kConnectionNoKind = 1,
  kConnectionNoConnectionString = 2,
  kConnectionDatabaseError = 3,
};

class DatabaseConnection : public DbKindDatabaseIF {
 public:
  explicit DatabaseConnection(DbConnectionHost& session);
  ~DatabaseConnection() override;
  DatabaseConnection(const DatabaseConnection&) = delete;
  DatabaseConnection& operator=(const DatabaseConnection&) = delete;

  void SetConnectionDatabaseKind(int code);
  // 0 and the string; 1 without a kind object; 2 when the kind builds none.
  int GetKindConnectionString(std::u16string& out);
  // 0 opened now; 1 already open; 2 not opened (the status says why).
  int OpenOdbcDatabase(const std::u16string* connect = nullptr);
  // 0 when the kind's string opened a database (without any prompt) and the completed
  // string was stored without its password entries; 1 or 2 as GetKindConnectionString; 3
  // when the open failed.
  int CompleteOdbcConnectionString();

  int ListTablesAndViews(DbTableList& list);
  int ListTableFields(const std::u16string& table, dblink::DbFieldList& list);

  // The connection's query, opened; null when the database or the record set cannot be
  // opened (the driver's message then goes to *error). A row limit below 1 means none.
  std::unique_ptr<dblink::odbc::CMyRecordset> BuildSelectStatement(int rowLimit, std::u16string* error = nullptr);
  // The text of the connection's query (with the names quoted by the kind).
  std::u16string SelectStatementText(int rowLimit);
  std::unique_ptr<dblink::odbc::CMyRecordset> OpenStatementRecordset(const std::u16string& statement,
                                                                     std::u16string& error);
  int ExecuteSqlStatement(const std::u16string& statement, std::u16string& error);
  // A closed record set for this connection: direct mode for SQLite, counting the
  // connection's query.
  std::unique_ptr<dblink::odbc::CMyRecordset> NewRecordset();

  std::u16string CurrentDatabaseName() override;
  DbKindQueryResult QueryFirstValue(std::u16string_view statement) override;

  dblink::odbc::OdbcDatabase database;
  int status = kConnectionOk;
  // The driver's message of the last open that failed, without password entries.
  std::u16string openError;
  ConnectionSettings settings;
  std::unique_ptr<CCls_DBtype_IF> kind;

 private:
  bool DirectModeWanted();
  void Log(const char* format, const std::u16string& text);

  DbConnectionHost& session_;
};
