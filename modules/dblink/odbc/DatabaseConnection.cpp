#include "modules/dblink/odbc/DatabaseConnection.h"

#include "platform/text/WideStrings.h"
#include "modules/dblink/kinds/DbKindRegistry.h"
#include "modules/dblink/odbc/SelectBuilder.h"
#include "engine/core/dbtext/SqlRewrite.h"
#include "engine/core/dbtext/ConnectionText.h"
#include "modules/dblink/services/DbConLog.h"
#include "modules/dblink/services/OdbcConfig.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Trace.h"

using namespace ovn::dbtext;

using dblink::odbc::CMyRecordset;
using dblink::odbc::CountQuery;

namespace {

constexpr std::size_t kErrorTextLimit = 9999;

void Trace(const std::string& text) { plat::Trace("DbLink", text); }

std::u16string Cut(std::u16string text) {
  if (text.size() > kErrorTextLimit) text.resize(kErrorTextLimit);
  return text;
}

}  // namespace

ColumnDefList CopyColumnDefList(const ColumnDefList& source) {
  ColumnDefList copy;
  copy.reserve(source.size());
  for (const auto& d : source) {
    auto c = std::make_unique<Cls_ColumnDef>();
    c->Name = d->Name;
    c->Alias = d->Alias;
    c->Format = d->Format;
    c->Custom = d->Custom;
    copy.push_back(std::move(c));
  }
  return copy;
}

DatabaseConnection::DatabaseConnection(DbConnectionHost& session) : session_(session) {
  settings.InitConnectionSettings(session.SettingOwner());
}

DatabaseConnection::~DatabaseConnection() {
  database.Close();
  kind.reset();
  settings.FreeConnectionSettings();
}

void DatabaseConnection::Log(const char* format, const std::u16string& text) {
  if (dblink::DbConLog* log = session_.ActiveLog()) log->WriteDbConLog(format, dblink::LogText(text).c_str());
}

void DatabaseConnection::SetConnectionDatabaseKind(int code) {
  if (code == settings.DatabaseType && kind) return;
  kind.reset();
  kind = CreateDbKind(code, &session_);
  if (code != settings.DatabaseType) {
    settings.DatabaseType = code;
    settings.changed = 1;
  }
}

int DatabaseConnection::GetKindConnectionString(std::u16string& out) {
  out.clear();
  if (!kind) return 1;
  return kind->GetConnectionString(out, settings) ? 0 : 2;
}

int DatabaseConnection::OpenOdbcDatabase(const std::u16string* connect) {
  status = kConnectionOk;
  if (database.IsOpen()) return 1;
  std::u16string text;
  if (connect) {
    text = *connect;
    if (auto p = text.find(u"ODBC;"); p != std::u16string::npos) text.erase(0, p + 5);
  } else {
    int r = GetKindConnectionString(text);
    if (r == 1 || r == 2) {
      status = r;
      return 2;
    }
  }
  Log("Opening database. Connection string: %s", ovn::dbtext::RemovePasswordEntries(text));
  std::u16string error;
  openError.clear();
  bool opened = database.Open(text, true, &error);
  if (dblink::DbConLog* log = session_.ActiveLog()) log->WriteDbConLog("Result of open: %d", opened ? 1 : 0);
  if (!opened) {
    status = kConnectionDatabaseError;
    openError = plat::Utf8ToUtf16(ovn::dbtext::RedactPasswords(plat::Utf16ToUtf8(error)));
    Trace("Open failed: " + plat::Utf16ToUtf8(openError));
    return 2;
  }
  return 0;
}

int DatabaseConnection::CompleteOdbcConnectionString() {
  std::u16string text;
  int r = GetKindConnectionString(text);
  if (r == 1 || r == 2) return r;
  dblink::odbc::OdbcDatabase temp;
  if (!temp.Open(text, true)) return 3;
  // The password stays in its own setting: the stored string never carries it.
  settings.SetOdbcConnectionString(ovn::dbtext::RemovePasswordEntries(temp.GetConnect()));
  temp.Close();
  return 0;
}

int DatabaseConnection::ListTablesAndViews(DbTableList& list) {
  int opened = OpenOdbcDatabase();
  if (opened == 2) return static_cast<int>(list.size());
  CCls_DBtype_IF* k = kind.get();
  dblink::TableFilter filter = [k](const Cls_DBTable& t, int* include) { return k && k->FilterTable(t, *include); };
  int n = dblink::FillTableList(database, settings.DatabaseType, filter, list);
  if (opened == 0) database.Close();
  return n;
}

int DatabaseConnection::ListTableFields(const std::u16string& table, dblink::DbFieldList& list) {
  list.clear();
  int opened = OpenOdbcDatabase();
  if (opened == 2) return 0;
  std::u16string name = table;
  if (kind) kind->AdjustTableName(name);
  dblink::FillFieldList(database, name, list);
  if (opened == 0) database.Close();
  return 0;
}

bool DatabaseConnection::DirectModeWanted() {
  if (settings.DatabaseType == kDbKindSqlite) return true;
  if (settings.DatabaseType != kDbKindOdbc) return false;
  std::u16string values = dblink::ReadOdbcDataSourceValues(settings.DSN, true);
  if (values.empty()) values = dblink::ReadOdbcDataSourceValues(settings.DSN, false);
  return ovn::ToUpper(values).find(u"SQLITE3") != std::u16string::npos;
}

std::unique_ptr<CMyRecordset> DatabaseConnection::NewRecordset() {
  CountQuery count;
  if (!settings.SelectQuery.empty()) {
    count = {settings.SelectQuery, true};
  } else if (!settings.Tables.empty()) {
    std::u16string table =
        kind ? kind->QuoteTableName(settings.Tables, this) : CCls_DBtype_IF::BracketName(settings.Tables);
    count = {u"select count(*) from " + table, false};
  }
  return std::make_unique<CMyRecordset>(database, DirectModeWanted(), std::move(count));
}

std::u16string DatabaseConnection::SelectStatementText(int rowLimit) {
  DbRowLimit rows = kind ? kind->limit : DbRowLimit{};
  // The database's own name for itself decides the form where it is known: a data
  // source may reach any database, and PostgreSQL, MariaDB and SQLite refuse "TOP (n)".
  if (rowLimit >= 1 && database.IsOpen())
    if (auto known = RowLimitForDbms(database.DbmsName())) rows = *known;
  std::u16string limit = CCls_DBtype_IF::LimitText(rows, rowLimit);
  bool before = rows.beforeColumns != 0;
  if (!settings.SelectQuery.empty()) return dblink::BuildSelectText(settings.SelectQuery, u"", {}, limit, before);
  std::u16string table = settings.Tables;
  std::vector<std::u16string> columns;
  if (kind) {
    kind->AdjustTableName(table);
    table = kind->QuoteTableName(table, this);
    for (const auto& c : settings.columns) columns.push_back(kind->QuoteColumnName(c->Name));
  } else {
    table = CCls_DBtype_IF::BracketName(table);
    for (const auto& c : settings.columns) columns.push_back(CCls_DBtype_IF::BracketName(c->Name));
  }
  std::u16string sql = dblink::BuildSelectText(u"", table, columns, limit, before);
  Trace("Select statement: " + plat::Utf16ToUtf8(sql));
  return sql;
}

std::unique_ptr<CMyRecordset> DatabaseConnection::BuildSelectStatement(int rowLimit, std::u16string* failure) {
  if (OpenOdbcDatabase() == 2) {
    if (failure) *failure = u"The database cannot be opened" + (openError.empty() ? u"" : u": " + openError);
    return nullptr;
  }
  std::u16string sql = SelectStatementText(rowLimit);
  auto rs = NewRecordset();
  Log("Opening Record Set. SQL statement: %s", sql);
  std::u16string error;
  if (!rs->Open(sql, &error)) {
    status = kConnectionDatabaseError;
    Trace("recset->Open catch: " + plat::Utf16ToUtf8(error));
    if (failure) *failure = Cut(error);
    return nullptr;
  }
  return rs;
}

std::unique_ptr<CMyRecordset> DatabaseConnection::OpenStatementRecordset(const std::u16string& statement,
                                                                         std::u16string& error) {
  error.clear();
  if (OpenOdbcDatabase() == 2) {
    error = u"The database cannot be opened";
    return nullptr;
  }
  auto rs = NewRecordset();
  if (!rs->Open(statement, &error)) {
    status = kConnectionDatabaseError;
    error = Cut(error);
    return nullptr;
  }
  return rs;
}

int DatabaseConnection::ExecuteSqlStatement(const std::u16string& statement, std::u16string& error) {
  error.clear();
  if (OpenOdbcDatabase() == 2) {
    error = u"The database cannot be opened";
    return 0;
  }
  // The caller's own statement goes to the driver as it stands: brackets are rewritten
  // only in the statements the module builds (in PostgreSQL "a[1]" is an array element).
  if (!database.ExecuteSql(statement, &error)) {
    status = kConnectionDatabaseError;
    error = Cut(error);
    return 0;
  }
  return 1;
}

std::u16string DatabaseConnection::CurrentDatabaseName() { return database.DatabaseName(); }

DbKindQueryResult DatabaseConnection::QueryFirstValue(std::u16string_view statement) {
  DbKindQueryResult result;
  CMyRecordset rs(database, false, {});
  std::u16string error;
  if (!rs.Open(std::u16string(statement), &error)) {
    result.failed = true;
    result.error = Cut(error);
    return result;
  }
  if (rs.AtEnd()) return result;
  result.hasRow = true;
  if (!rs.GetFieldValue(0, result.value)) {
    result.failed = true;
    result.error = u"The value cannot be read";
  }
  return result;
}
