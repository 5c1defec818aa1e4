// The module's connection to one ODBC data source and its open result sets: connecting
// and closing, running statements, fetching rows, column values as text, binary values,
// and lists of tables, columns and data source names. Each step writes trace lines
// through the owning core.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modules/dsbridge/core/DbIfCore.h"
#include "modules/dsbridge/source/DBColumn.h"
#include "modules/dsbridge/source/Parameters.h"
#include "platform/odbc/OdbcApi.h"

namespace dsbridge {

class CDbIfCore;

// The definition texts a source carries for the data-source core.
struct SourceDefinition {
  std::u16string loadedSelectList;
  int unicode = 0;
  std::u16string tables;
  std::u16string selectList;
  std::u16string filterInForce;
  std::u16string storedFilter;
  std::u16string sessionFilter;
  std::u16string decimalsList;
  std::u16string columnAliases;
  std::u16string columnFormats;
  std::u16string customColumnSettings;
};

class CDBSource {
 public:
  explicit CDBSource(CDbIfCore* core, int role = kMarkMainRole) : core_(core), role_(role) {}
  virtual ~CDBSource();
  CDBSource(const CDBSource&) = delete;
  CDBSource& operator=(const CDBSource&) = delete;

  static constexpr int kMarkMainRole = 0;
  static constexpr int kSecondRole = 2;

  // Connection.
  int InitEnvironment();
  int Connect(std::u16string* error = nullptr);
  int OpenSource(std::u16string* error = nullptr);
  int EnsureConnected(bool connectWhenClosed);
  virtual void Close();
  void Reset();
  int SetCursorTypeOverride(int type);
  bool IsConnected() const { return static_cast<bool>(dbc_); }

  // Statements.
  int ExecuteQuery(std::u16string& text, bool bindColumns, bool standalone, int cursorType);
  int Query(const std::u16string& text);
  int ExecuteStatement(std::u16string& text);
  // A statement whose "?" marks take the parameters in order; it writes, so it is never
  // sent again after a broken link.
  int ExecuteWithParameters(std::u16string text, std::vector<BoundParameter> params);
  // The SQL types of the result columns of a query, described on the standalone statement
  // (empty when it fails).
  std::vector<int> DescribeResultTypes(std::u16string text);
  int OpenBinaryColumn(const std::u16string& text, std::u16string_view tableName, std::size_t maxLength,
                       std::vector<BoundParameter> params = {});
  std::size_t CopyBinaryValue(void* buffer, std::size_t size) const;
  // The value is parameter 1; `params` follow it.
  int WriteBinaryParameter(const std::u16string& text, const void* data, std::size_t length,
                           std::vector<BoundParameter> params = {});
  void FreeQuery();
  void FreeStandaloneQuery();
  void FreeBinaryQuery();
  // The stored filter (trailing blanks removed) and the session filter joined by AND.
  std::u16string GetEffectiveFilter();
  // The statement with the driver's identifier quotes for the bracketed names (literals
  // are left alone); on "DriverId=27" connections the table qualifiers of the select
  // list and the FROM part go first.
  void QuoteIdentifiers(std::u16string& text) const;

  // Rows.
  int FetchFirst();
  int FetchRow(SQLSMALLINT direction);
  int FetchStandaloneRow(SQLSMALLINT direction);
  int CountRows();
  int IsQueryOpen() const { return queryOpen_; }

  // Columns of the main result set.
  int GetColumnCount() const { return mainColumnCount_; }
  std::u16string GetColumnName(int index);
  int GetColumnType(int index) const;
  int FindColumnType(std::u16string_view name) const;
  std::u16string GetColumnText(int index) const;
  std::u16string GetColumnFormat(int index) const;
  int GetColumnDecimals(int index) const;
  std::u16string GetStandaloneColumnText(int index) const;
  int GetStandaloneColumnCount() const { return static_cast<int>(standaloneColumns_.size()); }

  // Catalog.
  // `type`, when given, receives the catalog's table type ("TABLE", "SYSTEM TABLE", ...).
  int EnumTablesFirst(std::u16string& name, bool withOwner, std::u16string* type = nullptr);
  int EnumTablesNext(std::u16string& name, bool withOwner, std::u16string* type = nullptr);
  void EndTables() { tablesStmt_.Reset(); tablesOpen_ = 0; }
  int EnumColumnsFirst(std::u16string_view table, std::u16string& name, int& type);
  int EnumColumnsNext(std::u16string& name, int& type);
  int EnumDataSourcesFirst(std::u16string& name);
  int EnumDataSourcesNext(std::u16string& name);

  // Settings the owner and the session set.
  int readOnly = 0;
  std::u16string aliasName;
  std::u16string sourceName;
  std::u16string connectString = u"ODBC;";
  int configured = 0;
  int dynamicCursorAllowed = 1;
  int fetchFallBackAllowed = 1;
  SourceDefinition definition;

  const std::u16string& LastErrorText() const { return lastError_; }
  const std::u16string& LastQuery() const { return lastQuery_; }
  void ClearLastQuery() { lastQuery_.clear(); }
  // The connect string as the caller gave it, not as a driver completed it.
  std::u16string GivenConnectString() const {
    return connectString == completedConnect_ && !givenConnect_.empty() ? givenConnect_ : connectString;
  }
  bool HasColumns() const { return !mainColumns_.empty(); }
  SQLHDBC hdbc() const { return dbc_.get(); }
  void SetRole(int role) { role_ = role; }
  // Text-file sources ("DriverId=27") keep dotted table names whole; spreadsheet sources
  // ("DriverId=790" or "DriverId=1046") list sheets and named areas.
  bool IsTextFileSource() const { return ConnectHas(u"DriverId=27"); }
  bool IsSpreadsheetSource() const { return ConnectHas(u"DriverId=790") || ConnectHas(u"DriverId=1046"); }

 private:
  enum class Slot { Main, Standalone };
  int RunStatement(std::u16string& text, Slot slot, bool quote, int cursorType, int marker,
                   std::size_t binaryLength = 0, std::vector<BoundParameter>* params = nullptr);
  int TryStatement(const std::u16string& text, plat::odbc::OdbcHandle& stmt, int cursorType, int marker,
                   std::size_t binaryLength, plat::odbc::OdbcDiag& diag, std::vector<BoundParameter>* params);
  bool Reconnect();
  bool ConnectionDead() const;
  int AllocEnvironment();
  int NextDataSource(std::u16string& name, SQLUSMALLINT direction);
  std::vector<std::unique_ptr<CDBColumn>> DescribeColumns(SQLHSTMT stmt, bool fromSelectList);
  void ReadMainRow();
  void ClearMainRow();
  void Trace(TraceEvent event, SQLHANDLE stmt, int marker, std::u16string_view text) const;
  void TraceNext() const;
  std::u16string Redacted(std::u16string_view connect) const;
  // Whether the connect string as given or as the driver completed it holds a key: drivers
  // drop the keys they do not know from the completed one.
  bool ConnectHas(std::u16string_view key) const;

  CDbIfCore* core_;
  int role_;
  std::u16string givenConnect_;      // as the caller set it
  std::u16string completedConnect_;  // as the last connect completed it
  std::u16string lastError_;
  std::u16string lastQuery_;
  plat::odbc::OdbcHandle env_;
  plat::odbc::OdbcHandle dbc_;
  plat::odbc::OdbcHandle mainStmt_;
  plat::odbc::OdbcHandle tablesStmt_;
  plat::odbc::OdbcHandle columnsStmt_;
  plat::odbc::OdbcHandle standaloneStmt_;
  plat::odbc::OdbcHandle sourcesEnv_;
  int mainColumnCount_ = 0;
  std::vector<std::unique_ptr<CDBColumn>> mainColumns_;
  std::unique_ptr<CDBColumn> binaryColumn_;
  std::size_t binaryMaxLength_ = 0;
  std::vector<std::unique_ptr<CDBColumn>> standaloneColumns_;
  int fetched_ = 0;
  int queryOpen_ = 0;
  int tablesOpen_ = 0;
  int columnsOpen_ = 0;
  int dataFound_ = 0;
  int executed_ = 0;
  SQLRETURN lastFetch_ = SQL_SUCCESS;
  int cursorTypeOverride_ = -1;
  SQLLEN binaryIndicator_ = 0;  // read by the driver until the value is sent
  std::vector<BoundParameter> params_;  // bound to the main statement until the next one
};

}  // namespace dsbridge
