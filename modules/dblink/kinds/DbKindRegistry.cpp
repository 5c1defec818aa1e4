#include "modules/dblink/kinds/DbKindRegistry.h"

#include "engine/core/dbtext/ConnectionText.h"

using namespace ovn::dbtext;

namespace {

constexpr DbKindSettingFlags kFileFlags{.usesPassword = 1, .usesUsername = 1, .usesFile = 1};
constexpr DbKindSettingFlags kServerFlags{
    .usesPassword = 1, .usesUsername = 1, .usesDatabaseName = 1, .usesServer = 1, .offersWindowsAuthentication = 1};

const DbRowLimit kTopBlank{.keyword = u"TOP", .character = u' ', .end = u" ", .beforeColumns = 1};

const DbKindEntry kKinds[] = {
    {.code = kDbKindOdbc,
     .displayName = u"ODBC Data Source",
     .flags = {.usesDataSource = 1},
     .driverKeywords = {},
     .driverNameKeyword = u"",
     .secondDriverKeyword = u"",
     .filePatterns = {},
     .newerDriverProbe = nullptr,
     .limit = {},
     .detectPatterns = false},
    {.code = kDbKindAccess,
     .displayName = u"Microsoft Access Database",
     .flags = {.usesPassword = 1, .usesUsername = 1, .usesFile = 1},
     .driverKeywords = {u"MICROSOFT", u"ACCESS"},
     .driverNameKeyword = u"MICROSOFT ACCESS DRIVER",
     .secondDriverKeyword = u"ACCDB",
     .filePatterns = {u"*.MDB", u"*.ACCDB"},
     .newerDriverProbe = u"x.accdb",
     .limit = kTopBlank,
     .detectPatterns = true},
    {.code = kDbKindExcel,
     .displayName = u"Microsoft Excel Workbook",
     .flags = {.usesFile = 1},
     .driverKeywords = {u"MICROSOFT", u"EXCEL"},
     .driverNameKeyword = u"MICROSOFT EXCEL DRIVER",
     .secondDriverKeyword = u"XLSX",
     .filePatterns = {u"*.XLS", u"*.XLSX", u"*.XLSM", u"*.XLSB"},
     .newerDriverProbe = u"x.xlsx",
     .limit = kTopBlank,
     .detectPatterns = true},
    {.code = kDbKindSqlServer,
     .displayName = u"Microsoft SQL Server Database",
     .flags = kServerFlags,
     .driverKeywords = {},
     .driverNameKeyword = u"SQL SERVER",
     .secondDriverKeyword = u"",
     .filePatterns = {},
     .newerDriverProbe = nullptr,
     .limit = {},
     .detectPatterns = false},
    // Only SQLite 3 drivers can open the files: the older SQLite 2 driver that Linux
    // systems install beside it must not be chosen.
    {.code = kDbKindSqlite,
     .displayName = u"SQLite 3 Database",
     .flags = kFileFlags,
     .driverKeywords = {u"SQLITE3"},
     .driverNameKeyword = u"SQLITE3",
     .secondDriverKeyword = u"",
     .filePatterns = {},
     .newerDriverProbe = nullptr,
     .limit = {},
     .detectPatterns = false},
    {.code = kDbKindMySql,
     .displayName = u"MySQL Database",
     .flags = {.usesPassword = 1, .usesUsername = 1, .usesDatabaseName = 1, .usesServer = 1},
     .driverKeywords = {u"MYSQL", u"ODBC", u"DRIVER"},
     .driverNameKeyword = u"",
     .secondDriverKeyword = u"",
     .filePatterns = {},
     .newerDriverProbe = nullptr,
     .limit = {.keyword = u"LIMIT", .character = u' ', .end = u" ", .beforeColumns = 0},
     .detectPatterns = false},
    {.code = -1,
     .displayName = u"Unknown",
     .flags = {},
     .driverKeywords = {},
     .driverNameKeyword = u"",
     .secondDriverKeyword = u"",
     .filePatterns = {},
     .newerDriverProbe = nullptr,
     .limit = {},
     .detectPatterns = false},
};

const DbKindEntry kOracle{
    .code = 0,
    .displayName = u"",
    .flags = kServerFlags,
    .driverKeywords = {},
    .driverNameKeyword = u"ORACLE",
    .secondDriverKeyword = u"",
    .filePatterns = {},
    .newerDriverProbe = nullptr,
    .limit = {.keyword = u"FETCH NEXT", .character = u' ', .end = u" ROWS ONLY", .beforeColumns = 0},
    .detectPatterns = false};

// Debian's driver registrations (odbcinst.ini section names) and the Windows driver
// names they stand for. PostgreSQL has no kind of its own: it is reached as an ODBC data
// source.
const LinuxDriverAlias kAliases[] = {
    {u"MDBTOOLS", u"MICROSOFT ACCESS DRIVER (*.MDB, *.ACCDB)"},
    {u"FREETDS", u"SQL SERVER"},
    {u"MARIADB", u"MYSQL ODBC DRIVER"},
};

}  // namespace

std::span<const DbKindEntry> DbKindEntries() { return kKinds; }

const DbKindEntry& DbKindEntryForCode(int code) {
  for (const DbKindEntry& e : kKinds)
    if (e.code == code && code > 0) return e;
  return kKinds[std::size(kKinds) - 1];
}

const DbKindEntry& OracleKindEntry() { return kOracle; }

std::span<const LinuxDriverAlias> LinuxDriverAliases() { return kAliases; }

std::u16string DriverMatchText(std::u16string_view driverName) {
  std::u16string text = ovn::ToUpper(driverName);
  std::u16string upper = text;
  for (const LinuxDriverAlias& a : kAliases)
    if (upper.find(a.contains) != std::u16string::npos) {
      text += u' ';
      text += a.countsAs;
    }
  return text;
}

std::optional<DbRowLimit> RowLimitForDbms(std::u16string_view dbmsName) {
  std::u16string upper = ovn::ToUpper(dbmsName);
  auto has = [&](std::u16string_view key) { return upper.find(key) != std::u16string::npos; };
  if (has(u"POSTGRESQL") || has(u"MYSQL") || has(u"MARIADB") || has(u"SQLITE"))
    return DbKindEntryForCode(kDbKindMySql).limit;
  if (has(u"ORACLE")) return OracleKindEntry().limit;
  return std::nullopt;
}

bool SettingsNameSqlServerDriver(std::u16string_view upper) {
  // The Windows driver file, FreeTDS, and the vendor's own Linux driver.
  for (std::u16string_view key : {u"SQLSRV", u"TDSODBC", u"FREETDS", u"MSODBCSQL"})
    if (upper.find(key) != std::u16string_view::npos) return true;
  return false;
}

bool SettingsNameOracleDriver(std::u16string_view upper) {
  for (std::u16string_view key : {u"SQORA32.", u"LIBSQORA"})
    if (upper.find(key) != std::u16string_view::npos) return true;
  return false;
}
