// One ODBC database connection in the manner of the class library's database object:
// open with a connection string, tell whether it is open, give the driver manager's
// completed connection string, run statements without a result, close.
#pragma once
#include <string>

#include "platform/odbc/OdbcApi.h"

namespace dblink::odbc {

class OdbcDatabase {
 public:
  OdbcDatabase() = default;
  ~OdbcDatabase() { Close(); }
  OdbcDatabase(const OdbcDatabase&) = delete;
  OdbcDatabase& operator=(const OdbcDatabase&) = delete;

  // Opens without ever letting the driver prompt. `readOnly` asks the driver for a
  // read-only connection (a hint that drivers may ignore). On failure the driver's
  // message goes to *error.
  bool Open(const std::u16string& connect, bool readOnly, std::u16string* error = nullptr);
  // Opens a data source by name, with no further connect text.
  bool OpenDataSource(const std::u16string& dsn, std::u16string* error = nullptr);
  bool IsOpen() const { return static_cast<bool>(dbc_); }
  void Close();

  // Runs a statement that returns no records.
  bool ExecuteSql(const std::u16string& sql, std::u16string* error = nullptr);

  // The connection string as the driver manager completed it.
  const std::u16string& GetConnect() const { return connect_; }
  // The current database (catalog) name the driver reports; empty when unknown.
  std::u16string DatabaseName() const;
  // The driver's identifier quote character; empty when it has none or does not say.
  std::u16string IdentifierQuoteChar() const;
  // The name of the database product the driver reaches ("PostgreSQL"); empty when unknown.
  std::u16string DbmsName() const;
  SQLHDBC hdbc() const { return dbc_.get(); }

 private:
  plat::odbc::OdbcHandle env_;
  plat::odbc::OdbcHandle dbc_;
  std::u16string connect_;
};

}  // namespace dblink::odbc
