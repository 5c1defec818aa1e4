// The kinds whose names depend on a look-up in the open database (SQL Server schemas,
// Oracle owners), and the ODBC data source kind that borrows them.
#include "modules/dblink/kinds/DbKindRegistry.h"
#include "modules/dblink/kinds/DbType.h"
#include "engine/core/dbtext/ConnectionText.h"
#include "modules/dblink/services/OdbcConfig.h"
#include "modules/dblink/settings/ConnectionSettings.h"
#include "modules/dblink/settings/DbModel.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Trace.h"

using namespace ovn::dbtext;

namespace {

void TraceLine(std::string_view text) { plat::Trace("DbLink", text); }
void TraceLine(std::string_view head, std::u16string_view text) {
  plat::Trace("DbLink", std::string(head) + plat::Utf16ToUtf8(text));
}

// A value inside '...' of a statement: every apostrophe doubled, so it stays one literal.
std::u16string Literal(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : text) {
    out += c;
    if (c == u'\'') out += u'\'';
  }
  return out;
}

std::u16string Fill(std::u16string_view pattern, std::u16string_view value) {
  std::u16string out(pattern);
  std::size_t at = out.find(u"%s");
  if (at != std::u16string::npos) out.replace(at, 2, Literal(value));
  return out;
}

// The first column of the first row; nothing on a database error or without a row.
std::optional<std::u16string> LookUp(DbKindDatabaseIF* database, std::u16string_view statement) {
  DbKindQueryResult r = database->QueryFirstValue(statement);
  if (r.failed) {
    TraceLine("DB CATCH error");
    TraceLine("DB ERROR msg: ", r.error);
    return std::nullopt;
  }
  if (!r.hasRow) return std::nullopt;
  return r.value;
}

bool IsView(DbKindDatabaseIF* database, std::u16string_view statement) {
  DbKindQueryResult r = database->QueryFirstValue(statement);
  if (r.failed) {
    TraceLine("DB CATCH VIEW REQUEST error");
    TraceLine("DB ERROR msg: ", r.error);
    return false;
  }
  return r.hasRow && r.value == u"1";
}

bool DbTypeLookupIsSystemSchema(std::u16string_view schema) {
  return ovn::dbtext::EqualNoCase(schema, u"sys") || ovn::dbtext::EqualNoCase(schema, u"INFORMATION_SCHEMA");
}

void ApplyOracle(CCls_DBtype_IF& kind) {
  const DbKindEntry& e = OracleKindEntry();
  kind.flags = e.flags;
  kind.driverNameKeyword = e.driverNameKeyword;
  kind.limit = e.limit;
}

}  // namespace

// ---- SQL Server ----

bool CCls_DBtype_MSSQL::IsSqlServerView(std::u16string_view name, DbKindDatabaseIF* database) {
  if (!database) return false;
  return IsView(database, Fill(u"SELECT 1 as result FROM sys.views WHERE name = '%s' union select  0 order by "
                               u"result desc",
                               name));
}

std::u16string CCls_DBtype_MSSQL::QuoteTableName(std::u16string_view table, DbKindDatabaseIF* database) {
  if (!database) return BracketName(table);
  bool view = IsSqlServerView(table, database);
  std::u16string databaseName = database->CurrentDatabaseName();
  std::u16string statement = Fill(view ? u"SELECT SCHEMA_NAME(schema_id) FROM sys.views where name = '%s'"
                                       : u"SELECT SCHEMA_NAME(schema_id) FROM sys.tables where name = '%s'",
                                  table);
  TraceLine("", statement);
  auto schema = LookUp(database, statement);
  if (!schema) return BracketName(table);
  return BracketName(databaseName) + u"." + BracketName(*schema) + u"." + BracketName(table);
}

// ---- Oracle ----

CCls_DBtype_Oracle::CCls_DBtype_Oracle(DbKindSessionIF* session) : CCls_DBtype_None(session) {
  ApplyOracle(*this);
  displayName.clear();
}

bool CCls_DBtype_Oracle::IsOracleView(std::u16string_view name, DbKindDatabaseIF* database) {
  if (!database) return false;
  bool view = IsView(database, Fill(u"SELECT 1 as result FROM all_views WHERE view_name = '%s' union select  0 "
                                    u"from all_views order by result desc",
                                    name));
  if (view) TraceLine("Is View");
  TraceLine("Return Here");
  return view;
}

std::u16string CCls_DBtype_Oracle::QuoteTableName(std::u16string_view table, DbKindDatabaseIF* database) {
  if (!database) return BracketName(table);
  TraceLine("Oracle start 1");
  bool view = IsOracleView(table, database);
  TraceLine("Oracle start 2");
  TraceLine(view ? "Oracle view 1" : "Oracle table 1");
  std::u16string statement = Fill(view ? u"SELECT owner from all_views where view_name = '%s'"
                                       : u"SELECT owner from all_tables where table_name = '%s'",
                                  table);
  TraceLine("Oracle query :");
  TraceLine("", statement);
  auto owner = LookUp(database, statement);
  if (!owner) return BracketName(table);
  TraceLine("Oracle done :");
  return BracketName(*owner) + u"." + BracketName(table);
}

bool CCls_DBtype_Oracle::FilterTable(const Cls_DBTable& table, int& include) const {
  bool tableOrView = ovn::dbtext::EqualNoCase(table.type, u"TABLE") || ovn::dbtext::EqualNoCase(table.type, u"VIEW");
  include = tableOrView && !DbTypeLookupIsSystemSchema(table.schema) ? 1 : 0;
  return true;
}

// ---- ODBC data source ----

CCls_DBtype_ODBC::CCls_DBtype_ODBC(DbKindSessionIF* session) : CCls_DBtype_None(session) {
  const DbKindEntry& e = DbKindEntryForCode(kDbKindOdbc);
  flags = e.flags;
  displayName = e.displayName;
  limit = e.limit;
}

std::u16string CCls_DBtype_ODBC::GetDisplayName() const { return displayName; }

bool CCls_DBtype_ODBC::GetConnectionString(std::u16string& out, ConnectionSettings& s) {
  std::u16string text = s.OdbcConnectionString;
  if (text.empty()) {
    std::optional<std::u16string> completed;
    if (session_ && !s.DSN.empty()) completed = session_->OpenDataSourceForCompletion(s.DSN);
    if (completed && !completed->empty()) {
      s.SetOdbcConnectionString(ovn::dbtext::RemovePasswordEntries(*completed));
      text = *completed;
    } else if (!s.DSN.empty()) {
      // The data source name alone is no connection string: name it as one.
      text = u"DSN=" + ovn::dbtext::QuoteOdbcValue(s.DSN) + u";";
    }
  }
  std::size_t dsnAt = text.find(u"DSN=");
  if (dsnAt != std::u16string::npos) {
    std::size_t semicolon = text.find(u';', dsnAt + 4);
    if (semicolon != std::u16string::npos && semicolon > dsnAt + 4) {
      std::u16string dsn = ovn::dbtext::UnquoteOdbcValue(text.substr(dsnAt + 4, semicolon - dsnAt - 4));
      std::u16string settings = ovn::ToUpper(dblink::ReadOdbcDataSourceValues(dsn, true));
      if (SettingsNameSqlServerDriver(settings))
        sqlServerFlag = 1;
      else if (SettingsNameOracleDriver(settings))
        oracleFlag = 1;
    }
  }
  if (oracleFlag) limit = OracleKindEntry().limit;
  std::size_t odbc = text.find(u"ODBC;");
  if (odbc != std::u16string::npos) text = text.substr(odbc + 5);
  out = text;
  return true;
}

std::u16string CCls_DBtype_ODBC::QuoteTableName(std::u16string_view table, DbKindDatabaseIF* database) {
  if (oracleFlag) return CCls_DBtype_Oracle(session_).QuoteTableName(table, database);
  if (sqlServerFlag) return CCls_DBtype_MSSQL(session_).QuoteTableName(table, database);
  return BracketName(table);
}

bool CCls_DBtype_ODBC::FilterTable(const Cls_DBTable& table, int& include) const {
  std::u16string schema = ovn::ToUpper(table.schema);
  include = (schema == u"SYS" || schema == u"INFORMATION_SCHEMA") ? 0 : 1;
  return true;
}
