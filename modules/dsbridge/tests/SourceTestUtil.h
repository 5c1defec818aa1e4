// Shared by the data source tests: rows as the module reads them and as pyodbc reads them,
// and a session core whose trace goes to a file.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "modules/dsbridge/core/DbIfCore.h"
#include "modules/dsbridge/source/DBSource.h"
#include "testsupport/TempFolder.h"

namespace dsbridge::test {

using Rows = std::vector<std::vector<std::string>>;

// A text value longer than any buffer a driver describes.
inline const std::string kLongText(20000, 'L');

// Every row of a query through Query and FetchRow, each value through GetColumnText.
Rows SourceRows(CDBSource& source, const std::u16string& sql);
// The same rows through pyodbc; the connect string without its "ODBC;".
Rows PyodbcRows(const std::string& connect, const std::string& sql);

// A core with its trace switched on into a file of a temporary folder.
struct TracedCore {
  testsupport::TempFolder folder;
  std::filesystem::path file = folder / "trace.log";
  CDbIfCore core;
  TracedCore();
  std::string Text() const;
};

// The sections and keys of an ini file as Python's configparser reads them: "[name]" lines,
// then "key=" and the value's Python repr, in file order.
std::string ConfigParser(const std::filesystem::path& file);

// "ODBC;Driver={SQLite3 ODBC Driver};Database=<file>;"
std::u16string SqliteConnect(const std::filesystem::path& file);

}  // namespace dsbridge::test
