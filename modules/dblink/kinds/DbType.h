// The database kinds: everything in the module that depends on the kind of database.
// A kind knows which connection settings it uses, which installed ODBC driver serves it,
// how it builds the connection string, how it quotes names and limits rows, which
// catalogue objects the table list shows and which files the file dialog offers.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "modules/dblink/kinds/DbKindContext.h"

class ConnectionSettings;
class Cls_DBTable;

// Kind codes of the settings' DatabaseType; any other code is the kind None.
enum DbKindCode : int {
  kDbKindOdbc = 1,
  kDbKindAccess = 2,
  kDbKindExcel = 4,
  kDbKindSqlServer = 8,
  kDbKindSqlite = 16,
  kDbKindMySql = 32,
};

// Which connection settings a kind uses; the connection wizard shows only those.
struct DbKindSettingFlags {
  int usesPassword = 0;
  int usesUsername = 0;
  int usesDatabaseName = 0;
  int reserved = 0;  // no kind sets it
  int usesServer = 0;
  int usesFile = 0;  // Filename; also switches on driver pattern detection and the file filter
  int offersWindowsAuthentication = 0;
  int usesDataSource = 0;  // DSN and OdbcConnectionString
};

// Where and how a SELECT limits its rows: "%s %c%d%s" of keyword, character, count, end.
struct DbRowLimit {
  std::u16string keyword = u"TOP";
  char16_t character = u'(';
  std::u16string end = u")";
  int beforeColumns = 1;  // else after the table name
};

class CCls_DBtype_IF {
 public:
  // Kind objects are deleted through this interface.
  virtual ~CCls_DBtype_IF();

  virtual std::u16string StripBrackets(std::u16string_view name) const;
  virtual std::u16string QuoteTableName(std::u16string_view table, DbKindDatabaseIF* database);
  virtual std::u16string QuoteColumnName(std::u16string_view column) const;
  virtual std::u16string DefaultColumnFormat(int sqlType) const;
  virtual std::u16string GetDisplayName() const = 0;
  // True when a string was built. Values are quoted by the ODBC rules.
  virtual bool GetConnectionString(std::u16string& out, ConnectionSettings& settings) = 0;
  virtual bool GetRequiredDriver(std::u16string& filePattern, std::u16string& driverName) const = 0;
  virtual void AdjustTableName(std::u16string& table) const = 0;
  // True when the kind decides; `include` then says whether the entry is listed.
  virtual bool FilterTable(const Cls_DBTable& table, int& include) const = 0;

  // The best installed driver for the kind and the file (see the scoring in the source).
  bool FindOdbcDriverName(std::u16string& driverName, std::u16string_view fileName) const;
  void DetectDriverPatterns();
  bool MatchesAllKeywords(std::u16string_view upperDriverName) const;
  bool AddSupportedPatterns(std::u16string_view driverName);
  // True when the filter falls back to "all files".
  bool BuildFileFilterText(std::u16string& filter) const;
  // The row limit text for n rows ("TOP (2)"); empty for n below 1.
  std::u16string LimitText(int rows) const { return LimitText(limit, rows); }
  static std::u16string LimitText(const DbRowLimit& limit, int rows);

  static std::u16string BracketName(std::u16string_view name);

  DbKindSettingFlags flags;
  std::vector<std::u16string> driverKeywords;     // upper case; a driver fits when it has all
  std::vector<std::u16string> filePatterns;       // upper case, such as "*.MDB"
  std::vector<std::u16string> supportedPatterns;  // patterns some installed driver lists
  std::u16string displayName;
  DbRowLimit limit;
  std::u16string driverNameKeyword;    // upper case: the preferred driver's name has it
  std::u16string secondDriverKeyword;  // upper case: the newest driver's name also has it

 protected:
  CCls_DBtype_IF() = default;
};

class CCls_DBtype_None : public CCls_DBtype_IF {
 public:
  explicit CCls_DBtype_None(DbKindSessionIF* session);
  std::u16string GetDisplayName() const override;
  bool GetConnectionString(std::u16string& out, ConnectionSettings& settings) override;
  bool GetRequiredDriver(std::u16string& filePattern, std::u16string& driverName) const override;
  void AdjustTableName(std::u16string& table) const override;
  bool FilterTable(const Cls_DBTable& table, int& include) const override;

 protected:
  DbKindSessionIF* session_;
};

class CCls_DBtype_Access : public CCls_DBtype_None {
 public:
  explicit CCls_DBtype_Access(DbKindSessionIF* session);
  bool GetConnectionString(std::u16string& out, ConnectionSettings& settings) override;
  bool GetRequiredDriver(std::u16string& filePattern, std::u16string& driverName) const override;
  bool FilterTable(const Cls_DBTable& table, int& include) const override;
};

class CCls_DBtype_Excel : public CCls_DBtype_None {
 public:
  explicit CCls_DBtype_Excel(DbKindSessionIF* session);
  std::u16string DefaultColumnFormat(int sqlType) const override;
  bool GetConnectionString(std::u16string& out, ConnectionSettings& settings) override;
  void AdjustTableName(std::u16string& table) const override;
  bool FilterTable(const Cls_DBTable& table, int& include) const override;
};

class CCls_DBtype_MSSQL : public CCls_DBtype_None {
 public:
  explicit CCls_DBtype_MSSQL(DbKindSessionIF* session);
  std::u16string QuoteTableName(std::u16string_view table, DbKindDatabaseIF* database) override;
  bool GetConnectionString(std::u16string& out, ConnectionSettings& settings) override;
  bool FilterTable(const Cls_DBTable& table, int& include) const override;

  static bool IsSqlServerView(std::u16string_view name, DbKindDatabaseIF* database);
};

class CCls_DBtype_MySQL : public CCls_DBtype_None {
 public:
  explicit CCls_DBtype_MySQL(DbKindSessionIF* session);
  bool GetConnectionString(std::u16string& out, ConnectionSettings& settings) override;
};

class CCls_DBtype_SQLite : public CCls_DBtype_None {
 public:
  explicit CCls_DBtype_SQLite(DbKindSessionIF* session);
  std::u16string QuoteTableName(std::u16string_view table, DbKindDatabaseIF* database) override;
  std::u16string QuoteColumnName(std::u16string_view column) const override;
  bool GetConnectionString(std::u16string& out, ConnectionSettings& settings) override;

  // The driver name used when no installed SQLite 3 driver is found.
  static constexpr const char16_t* kFixedDriver = u"SQLite3 ODBC Driver";
};

class CCls_DBtype_Oracle : public CCls_DBtype_None {
 public:
  explicit CCls_DBtype_Oracle(DbKindSessionIF* session);
  std::u16string QuoteTableName(std::u16string_view table, DbKindDatabaseIF* database) override;
  bool FilterTable(const Cls_DBTable& table, int& include) const override;

  static bool IsOracleView(std::u16string_view name, DbKindDatabaseIF* database);
};

class CCls_DBtype_ODBC : public CCls_DBtype_None {
 public:
  explicit CCls_DBtype_ODBC(DbKindSessionIF* session);
  std::u16string GetDisplayName() const override;
  std::u16string QuoteTableName(std::u16string_view table, DbKindDatabaseIF* database) override;
  bool GetConnectionString(std::u16string& out, ConnectionSettings& settings) override;
  bool FilterTable(const Cls_DBTable& table, int& include) const override;

  int sqlServerFlag = 0;
  int oracleFlag = 0;
};

// The kind object for a code (1, 2, 4, 8, 16, 32; any other code gives the kind None).
std::unique_ptr<CCls_DBtype_IF> CreateDbKind(int code, DbKindSessionIF* session);
