// The kinds that build their connection strings from a file or a server.
#include <filesystem>

#include "modules/dblink/kinds/DbKindRegistry.h"
#include "modules/dblink/kinds/DbType.h"
#include "engine/core/dbtext/ConnectionText.h"
#include "modules/dblink/settings/ConnectionSettings.h"
#include "modules/dblink/settings/DbModel.h"
#include "platform/file/FileIO.h"

using namespace ovn::dbtext;

using ovn::dbtext::BraceOdbcValue;
using ovn::dbtext::EqualNoCase;
using ovn::dbtext::QuoteOdbcValue;

namespace {

void ApplyEntry(CCls_DBtype_IF& kind, const DbKindEntry& e) {
  kind.flags = e.flags;
  kind.displayName = e.displayName;
  kind.driverKeywords.clear();
  for (std::u16string_view k : e.driverKeywords)
    if (!k.empty()) kind.driverKeywords.emplace_back(k);
  kind.driverNameKeyword = e.driverNameKeyword;
  kind.secondDriverKeyword = e.secondDriverKeyword;
  kind.filePatterns.clear();
  if (!e.filePatterns[0].empty()) kind.filePatterns.emplace_back(e.filePatterns[0]);
  kind.limit = e.limit;
}

// The newer file patterns of a kind join when a driver for them is installed.
void AddNewerPatterns(CCls_DBtype_IF& kind, const DbKindEntry& e) {
  std::u16string driver;
  if (e.newerDriverProbe && kind.FindOdbcDriverName(driver, e.newerDriverProbe))
    for (std::size_t i = 1; i < std::size(e.filePatterns); ++i)
      if (!e.filePatterns[i].empty()) kind.filePatterns.emplace_back(e.filePatterns[i]);
}

// "Uid =%s; Pwd =%s;" and kin, with both values quoted.
std::u16string Login(std::u16string_view form, const ConnectionSettings& s) {
  if (form == u"UID") return u"UID=" + QuoteOdbcValue(s.Username) + u";PWD=" + QuoteOdbcValue(s.Password) + u";";
  return u"Uid =" + QuoteOdbcValue(s.Username) + u"; Pwd =" + QuoteOdbcValue(s.Password) + u";";
}

bool IsSystemSchema(std::u16string_view schema) {
  return ovn::dbtext::EqualNoCase(schema, u"sys") || ovn::dbtext::EqualNoCase(schema, u"INFORMATION_SCHEMA");
}

bool IsTableOrView(std::u16string_view type) {
  return ovn::dbtext::EqualNoCase(type, u"TABLE") || ovn::dbtext::EqualNoCase(type, u"VIEW");
}

}  // namespace

// ---- None: builds nothing, decides nothing ----

CCls_DBtype_None::CCls_DBtype_None(DbKindSessionIF* session) : session_(session) {
  ApplyEntry(*this, DbKindEntryForCode(-1));
}
std::u16string CCls_DBtype_None::GetDisplayName() const { return displayName; }
bool CCls_DBtype_None::GetConnectionString(std::u16string& out, ConnectionSettings&) {
  out.clear();
  return false;
}
bool CCls_DBtype_None::GetRequiredDriver(std::u16string&, std::u16string&) const { return false; }
void CCls_DBtype_None::AdjustTableName(std::u16string&) const {}
bool CCls_DBtype_None::FilterTable(const Cls_DBTable&, int&) const { return false; }

// ---- Access ----

CCls_DBtype_Access::CCls_DBtype_Access(DbKindSessionIF* session) : CCls_DBtype_None(session) {
  const DbKindEntry& e = DbKindEntryForCode(kDbKindAccess);
  ApplyEntry(*this, e);
  AddNewerPatterns(*this, e);
  DetectDriverPatterns();
}

bool CCls_DBtype_Access::GetConnectionString(std::u16string& out, ConnectionSettings& s) {
  out.clear();
  std::u16string driver;
  if (!FindOdbcDriverName(driver, s.Filename)) return false;
  out = u"Driver=" + BraceOdbcValue(driver) + u";Dbq=" + QuoteOdbcValue(s.Filename) + u";";
  if (!s.Username.empty() || !s.Password.empty()) out += Login(u"Uid", s);
  return true;
}

bool CCls_DBtype_Access::GetRequiredDriver(std::u16string& filePattern, std::u16string& driverName) const {
  filePattern = u"*.accdb";
  driverName = u"Microsoft Access Driver (*.mdb,*.accdb)";
  return true;
}

bool CCls_DBtype_Access::FilterTable(const Cls_DBTable& table, int& include) const {
  include = ovn::ToUpper(table.name).rfind(u"MSYS", 0) == 0 ? 0 : 1;
  return true;
}

// ---- Excel ----

CCls_DBtype_Excel::CCls_DBtype_Excel(DbKindSessionIF* session) : CCls_DBtype_None(session) {
  const DbKindEntry& e = DbKindEntryForCode(kDbKindExcel);
  ApplyEntry(*this, e);
  AddNewerPatterns(*this, e);
  DetectDriverPatterns();
}

std::u16string CCls_DBtype_Excel::DefaultColumnFormat(int sqlType) const {
  return sqlType == 8 ? u"N%U0.0" : u"";  // SQL_DOUBLE
}

bool CCls_DBtype_Excel::GetConnectionString(std::u16string& out, ConnectionSettings& s) {
  out.clear();
  std::u16string driver;
  if (!FindOdbcDriverName(driver, s.Filename)) return false;
  if (!s.Username.empty() || !s.Password.empty())
    out = u"Driver=" + BraceOdbcValue(driver) + u";File=" + QuoteOdbcValue(s.Filename) + u";" + Login(u"Uid", s);
  else
    out = u"Driver=" + BraceOdbcValue(driver) + u";Dbq=" + QuoteOdbcValue(s.Filename) + u";";
  return true;
}

void CCls_DBtype_Excel::AdjustTableName(std::u16string& table) const {
  if (table.size() > 1 && table.back() == u'_') table.pop_back();
}

bool CCls_DBtype_Excel::FilterTable(const Cls_DBTable& table, int& include) const {
  include = table.name.find(u"$_", 1) == std::u16string::npos ? 1 : 0;
  return true;
}

// ---- SQL Server ----

CCls_DBtype_MSSQL::CCls_DBtype_MSSQL(DbKindSessionIF* session) : CCls_DBtype_None(session) {
  ApplyEntry(*this, DbKindEntryForCode(kDbKindSqlServer));
}

bool CCls_DBtype_MSSQL::GetConnectionString(std::u16string& out, ConnectionSettings& s) {
  out.clear();
  std::u16string driver;
  if (!FindOdbcDriverName(driver, u"")) return false;
  std::u16string login = s.WindowsAuthentication ? u"Trusted_Connection=Yes;" : Login(u"UID", s);
  out = u"DRIVER=" + QuoteOdbcValue(driver) + u";SERVER=" + QuoteOdbcValue(s.Server) + u";DATABASE=" +
        QuoteOdbcValue(s.DatabaseName) + u";" + login;
  return true;
}

bool CCls_DBtype_MSSQL::FilterTable(const Cls_DBTable& table, int& include) const {
  include = IsTableOrView(table.type) && !IsSystemSchema(table.schema) ? 1 : 0;
  return true;
}

// ---- MySQL ----

CCls_DBtype_MySQL::CCls_DBtype_MySQL(DbKindSessionIF* session) : CCls_DBtype_None(session) {
  ApplyEntry(*this, DbKindEntryForCode(kDbKindMySql));
}

bool CCls_DBtype_MySQL::GetConnectionString(std::u16string& out, ConnectionSettings& s) {
  out.clear();
  std::u16string driver;
  if (!FindOdbcDriverName(driver, u"")) return false;
  if (s.Username.empty() && s.Password.empty()) return false;
  std::u16string login = s.WindowsAuthentication ? u"Trusted_Connection=Yes;" : Login(u"Uid", s);
  out = u"Driver=" + BraceOdbcValue(driver) + u";Server=" + QuoteOdbcValue(s.Server) + u";Database=" +
        QuoteOdbcValue(s.DatabaseName) + u";" + login;
  return true;
}

// ---- SQLite ----

CCls_DBtype_SQLite::CCls_DBtype_SQLite(DbKindSessionIF* session) : CCls_DBtype_None(session) {
  ApplyEntry(*this, DbKindEntryForCode(kDbKindSqlite));
}

namespace {

std::u16string DoubleQuoted(std::u16string_view name) {
  if (name.find(u'"') != std::u16string_view::npos) return std::u16string(name);
  return u"\"" + std::u16string(name) + u"\"";
}

}  // namespace

std::u16string CCls_DBtype_SQLite::QuoteTableName(std::u16string_view table, DbKindDatabaseIF*) {
  return DoubleQuoted(table);
}

std::u16string CCls_DBtype_SQLite::QuoteColumnName(std::u16string_view column) const { return DoubleQuoted(column); }

bool CCls_DBtype_SQLite::GetConnectionString(std::u16string& out, ConnectionSettings& s) {
  out.clear();
  // The SQLite driver reads its values up to the next ';' and knows no braces: a file
  // name that would need them cannot be handed over safely, so none is built.
  if (s.Filename.empty() || !ovn::dbtext::IsPlainOdbcValue(s.Filename)) return false;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(plat::PathFromWide(s.Filename), ec)) return false;
  std::u16string driver;
  if (!FindOdbcDriverName(driver, s.Filename)) driver = kFixedDriver;
  // An empty timeout lets the driver wait 100 seconds for a locked file; the session's
  // bounded one makes the open fail with the driver's message instead.
  int timeout = session_ ? session_->SqliteBusyTimeout() : DbKindSessionIF::kDefaultSqliteBusyTimeout;
  std::u16string wait;
  for (char c : std::to_string(timeout)) wait += char16_t(c);
  out = u"Driver=" + QuoteOdbcValue(driver) + u";Database=" + s.Filename + u";StepAPI=0;SyncPragma=;NoTXN=0;Timeout=" +
        wait + u";ShortNames=0;LongNames=0;NoCreat=0;NoWCHAR=0;LoadExt=;";
  return true;
}

std::unique_ptr<CCls_DBtype_IF> CreateDbKind(int code, DbKindSessionIF* session) {
  switch (code) {
    case kDbKindOdbc:
      return std::make_unique<CCls_DBtype_ODBC>(session);
    case kDbKindAccess:
      return std::make_unique<CCls_DBtype_Access>(session);
    case kDbKindExcel:
      return std::make_unique<CCls_DBtype_Excel>(session);
    case kDbKindSqlServer:
      return std::make_unique<CCls_DBtype_MSSQL>(session);
    case kDbKindSqlite:
      return std::make_unique<CCls_DBtype_SQLite>(session);
    case kDbKindMySql:
      return std::make_unique<CCls_DBtype_MySQL>(session);
    default:
      return std::make_unique<CCls_DBtype_None>(session);
  }
}
