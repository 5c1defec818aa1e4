// One entry per database kind with everything that tells the kinds apart, and the table
// of Linux driver names that stand for the drivers the kinds look for.
#pragma once
#include <optional>
#include <span>
#include <string_view>

#include "modules/dblink/kinds/DbType.h"

struct DbKindEntry {
  int code;  // DatabaseType; 0 for the Oracle kind, which only the ODBC kind uses
  const char16_t* displayName;
  DbKindSettingFlags flags;
  std::u16string_view driverKeywords[3];
  const char16_t* driverNameKeyword;
  const char16_t* secondDriverKeyword;
  std::u16string_view filePatterns[4];  // the first always; the others when a newer driver is found
  const char16_t* newerDriverProbe;     // file name that finds the newer driver
  DbRowLimit limit;
  bool detectPatterns;
};

// Every kind, the kind None last.
std::span<const DbKindEntry> DbKindEntries();
// The entry of a code; the kind None for any code without one.
const DbKindEntry& DbKindEntryForCode(int code);
const DbKindEntry& OracleKindEntry();

// The row limit a database understands, from the name its driver reports for it
// (SQL_DBMS_NAME); nothing for a database that takes the default form "TOP (n)" or that
// is not known.
std::optional<DbRowLimit> RowLimitForDbms(std::u16string_view dbmsName);

// Linux drivers do not carry the Windows names (nor the file patterns in them). A driver
// whose upper-cased name contains `contains` is matched as if its name also read
// `countsAs`.
struct LinuxDriverAlias {
  std::u16string_view contains;
  std::u16string_view countsAs;
};
std::span<const LinuxDriverAlias> LinuxDriverAliases();
// The upper-cased driver name followed by the names it counts as.
std::u16string DriverMatchText(std::u16string_view driverName);

// Texts in a data source's settings that tell its driver.
bool SettingsNameSqlServerDriver(std::u16string_view upperSettings);
bool SettingsNameOracleDriver(std::u16string_view upperSettings);
