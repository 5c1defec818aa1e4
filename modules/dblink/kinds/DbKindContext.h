// What a database kind asks of the rest of the module: the session (to open a data
// source by name) and the connection's open database (for schema and owner look-ups).
// The session and the database classes implement these; the kinds stay free of ODBC
// handles.
#pragma once
#include <optional>
#include <string>
#include <string_view>

class DbKindSessionIF {
 public:
  virtual ~DbKindSessionIF() = default;
  // Opens the data source by name (not exclusive, not read-only, no cursor library) and
  // returns the driver manager's completed connection string; nothing when it did not
  // open or raised a database error.
  virtual std::optional<std::u16string> OpenDataSourceForCompletion(std::u16string_view dataSource) = 0;
  // How long the SQLite driver waits for a file that another program has locked, in
  // milliseconds.
  virtual int SqliteBusyTimeout() const { return kDefaultSqliteBusyTimeout; }

  static constexpr int kDefaultSqliteBusyTimeout = 5000;
};

// The answer of a one-value query.
struct DbKindQueryResult {
  bool failed = false;   // a database error was raised (message in `error`)
  bool hasRow = false;   // the result had a first row
  std::u16string value;  // its first column as text
  std::u16string error;
};

class DbKindDatabaseIF {
 public:
  virtual ~DbKindDatabaseIF() = default;
  // The current database name as the driver reports it.
  virtual std::u16string CurrentDatabaseName() = 0;
  // Runs a statement as a read-only snapshot and reads the first column of its first row.
  virtual DbKindQueryResult QueryFirstValue(std::u16string_view statement) = 0;
};
