#include "modules/dsbridge/source/DBSource.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwctype>

#include "engine/core/dbtext/ConnectionText.h"
#include "engine/core/dbtext/SqlRewrite.h"
#include "platform/text/WideStrings.h"
#include "modules/dsbridge/core/DbIfCore.h"
#include "modules/dsbridge/source/ColumnSettings.h"
#include "platform/odbc/OdbcRead.h"
#include "platform/text/Codepage.h"

namespace dsbridge {

namespace odbc = plat::odbc;
using odbc::Succeeded;

namespace {

constexpr SQLULEN kQueryTimeoutSeconds = 30;
constexpr SQLULEN kLoginTimeoutSeconds = 3;
constexpr std::u16string_view kOdbcPrefix = u"ODBC;";
constexpr std::u16string_view kStandalonePrefix = u"::STANDALONE ";

std::u16string Printf(const char* format, long long value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, value);
  return plat::Utf8ToUtf16(buf);
}

// Link failures after which one reconnect is tried. HY010 is the ODBC 3 name of S1010,
// the name the driver manager gives an ODBC 3 application.
bool IsReconnectState(std::u16string_view state) {
  return state == u"08S01" || state == u"S1010" || state == u"HY010" || state == u"01000";
}

std::uint32_t HandleValue(SQLHANDLE h) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(h)); }

}  // namespace

CDBSource::~CDBSource() { Reset(); }

void CDBSource::Trace(TraceEvent event, SQLHANDLE stmt, int marker, std::u16string_view text) const {
  if (core_) core_->Trace(event, HandleValue(stmt), marker, text);
}

void CDBSource::TraceNext() const {
  if (core_) core_->NextTraceNumber();
}

bool CDBSource::ConnectHas(std::u16string_view key) const {
  return ovn::dbtext::ContainsAfterFirst(connectString, key) || ovn::dbtext::ContainsAfterFirst(givenConnect_, key);
}

std::u16string CDBSource::Redacted(std::u16string_view connect) const {
  return ovn::dbtext::RemovePasswordEntries(connect);
}

int CDBSource::InitEnvironment() {
  Reset();
  return AllocEnvironment();
}

int CDBSource::AllocEnvironment() {
  SQLHENV env = SQL_NULL_HENV;
  if (!Succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
    lastError_ = u"SQLAllocHandle failed";
    return 0;
  }
  env_ = odbc::OdbcHandle(SQL_HANDLE_ENV, env);
  if (!Succeeded(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0))) {
    lastError_ = u"SQLSetEnvAttr failed to set ODBC version";
    env_.Reset();
    return 0;
  }
  return 1;
}

int CDBSource::Connect(std::u16string* error) {
  Trace(TraceEvent::OpenDB, nullptr, role_, sourceName + u" [" + Redacted(connectString) + u"]");
  // A driver's completed string may not open again (SQLite's names no driver): while the
  // member still holds it, a reconnect uses the string the caller gave.
  std::u16string rest =
      connectString == completedConnect_ && !givenConnect_.empty() ? givenConnect_ : connectString;
  if (rest.compare(0, kOdbcPrefix.size(), kOdbcPrefix) == 0) rest.erase(0, kOdbcPrefix.size());
  // There is no prompt dialog here: a source name alone is opened as a data source, and
  // with neither the connection fails with a clear message.
  if (rest.empty() && !sourceName.empty()) rest = u"DSN=" + ovn::dbtext::QuoteOdbcValue(sourceName) + u";";
  std::u16string message;
  if (rest.empty()) {
    message = u"No data source is named: the connect string has nothing after \"ODBC;\".";
  } else {
    if (!env_ && !AllocEnvironment()) message = lastError_;
  }
  if (message.empty()) {
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!Succeeded(SQLAllocHandle(SQL_HANDLE_DBC, env_.get(), &dbc))) {
      message = odbc::AllDiagMessages(SQL_HANDLE_ENV, env_.get());
    } else {
      odbc::OdbcHandle holder(SQL_HANDLE_DBC, dbc);
      SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(kLoginTimeoutSeconds), 0);
      if (readOnly)
        SQLSetConnectAttr(dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
      std::u16string out(4096, u'\0');
      SQLSMALLINT outLen = 0;
      SQLRETURN rc = SQLDriverConnectW(dbc, nullptr, odbc::W(rest), static_cast<SQLSMALLINT>(rest.size()),
                                       odbc::W(out), static_cast<SQLSMALLINT>(out.size() - 1), &outLen,
                                       SQL_DRIVER_NOPROMPT);
      if (Succeeded(rc)) {
        std::u16string complete = odbc::FromW(odbc::W(out), std::min<std::size_t>(outLen > 0 ? outLen : 0, 4095));
        if (connectString != completedConnect_) givenConnect_ = connectString;
        connectString = std::u16string(kOdbcPrefix) + (complete.empty() ? rest : complete);
        completedConnect_ = connectString;
        dbc_ = std::move(holder);
        Trace(TraceEvent::Result, nullptr, kMarkMain, u"OK - " + Redacted(connectString));
        return 1;
      }
      message = odbc::AllDiagMessages(SQL_HANDLE_DBC, dbc);
    }
  }
  Trace(TraceEvent::Result, nullptr, kMarkMain, u"Failed");
  if (error) *error = u"DSBRIDGE Error:\r\n" + message + u"  ";
  return 0;
}

int CDBSource::OpenSource(std::u16string* error) {
  int ok = 0;
  if (configured) {
    if (IsConnected()) Close();
    ok = Connect(error);
  }
  TraceNext();
  return ok;
}

int CDBSource::EnsureConnected(bool connectWhenClosed) {
  if (IsConnected()) return 1;
  return connectWhenClosed ? Connect() : 0;
}

void CDBSource::Close() {
  if (!IsConnected()) return;
  columnsStmt_.Reset();
  tablesStmt_.Reset();
  columnsOpen_ = tablesOpen_ = 0;
  FreeQuery();
  FreeStandaloneQuery();
  SQLDisconnect(dbc_.get());
  dbc_.Reset();
  Trace(TraceEvent::CloseDB, nullptr, role_, u"OK");
  TraceNext();
}

void CDBSource::Reset() {
  Close();
  sourcesEnv_.Reset();
  env_.Reset();
  aliasName.clear();
  sourceName.clear();
  lastError_.clear();
  lastQuery_.clear();
  definition.tables.clear();
  definition.selectList.clear();
  definition.filterInForce.clear();
  connectString = kOdbcPrefix;
  givenConnect_.clear();
  completedConnect_.clear();
  configured = 0;
  queryOpen_ = 0;
}

int CDBSource::SetCursorTypeOverride(int type) {
  if (type != -1 && type != SQL_CURSOR_FORWARD_ONLY && type != SQL_CURSOR_DYNAMIC && type != SQL_CURSOR_STATIC)
    return 0;
  cursorTypeOverride_ = type;
  return 1;
}

void CDBSource::QuoteIdentifiers(std::u16string& text) const {
  if (text.empty()) return;
  if (ConnectHas(u"DriverId=27")) text = ovn::dbtext::RemoveTablePrefixes(text);
  text = ovn::dbtext::QuoteBracketedNames(text, odbc::IdentifierQuoteChar(dbc_.get()));
}

int CDBSource::TryStatement(const std::u16string& text, odbc::OdbcHandle& stmt, int cursorType, int marker,
                            std::size_t binaryLength, odbc::OdbcDiag& diag, std::vector<BoundParameter>* params) {
  stmt = odbc::AllocStatement(dbc_.get());
  if (!stmt) {
    diag = odbc::FirstDiag(SQL_HANDLE_DBC, dbc_.get());
    return -1;
  }
  SQLHSTMT h = stmt.get();
  SQLSetStmtAttr(h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(kQueryTimeoutSeconds), 0);
  SQLULEN cursor = cursorTypeOverride_ != -1 ? static_cast<SQLULEN>(cursorTypeOverride_)
                   : cursorType > 0          ? static_cast<SQLULEN>(cursorType)
                   : dynamicCursorAllowed    ? SQL_CURSOR_DYNAMIC
                                             : SQL_CURSOR_STATIC;
  SQLSetStmtAttr(h, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(cursor), 0);
  std::u16string prepared = text;
  SQLRETURN rc = SQLPrepareW(h, odbc::W(prepared), static_cast<SQLINTEGER>(prepared.size()));
  Trace(TraceEvent::Query, h, marker, text);
  Trace(TraceEvent::Fields, h, marker, definition.selectList);
  if (Succeeded(rc) && params && !params->empty())
    rc = BindParameters(h, *params, static_cast<SQLUSMALLINT>(binaryLength ? 2 : 1));
  if (Succeeded(rc)) {
    if (!binaryLength) {
      rc = SQLExecute(h);
      // A write that touches no row answers SQL_NO_DATA, which is no failure.
      if (Succeeded(rc) || rc == SQL_NO_DATA) {
        Trace(TraceEvent::Result, h, marker, u"OK");
        return 1;
      }
    } else {
      // Data at execution with its length: without it the SQLite driver stores an empty value.
      binaryIndicator_ = SQL_LEN_DATA_AT_EXEC(static_cast<SQLLEN>(binaryLength));
      rc = SQLBindParameter(h, 1, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY, binaryLength, 0,
                            reinterpret_cast<SQLPOINTER>(1), 0, &binaryIndicator_);
      if (Succeeded(rc)) rc = SQLExecute(h);
      if (rc == SQL_NEED_DATA) {
        Trace(TraceEvent::Result, h, marker, u"OK");
        return 1;
      }
      Trace(TraceEvent::Fields, h, marker, u"Failed Binary SQLExecute");
    }
  }
  diag = odbc::FirstDiag(SQL_HANDLE_STMT, h);
  return 0;
}

// A driver may pass on the server's own state for a link the server ended (PostgreSQL's
// 57P01); the driver knows the connection is gone.
bool CDBSource::ConnectionDead() const {
  SQLUINTEGER dead = SQL_CD_FALSE;
  return Succeeded(SQLGetConnectAttr(dbc_.get(), SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) && dead == SQL_CD_TRUE;
}

bool CDBSource::Reconnect() {
  FreeQuery();
  Close();
  return Connect() != 0;
}

int CDBSource::RunStatement(std::u16string& text, Slot slot, bool quote, int cursorType, int marker,
                            std::size_t binaryLength, std::vector<BoundParameter>* params) {
  FreeQuery();
  if (!IsConnected()) {
    Close();
    if (!Connect()) return 0;
  }
  // Not every driver keeps a connection read-only (SQLite's ignores the request): a
  // read-only source runs reads only.
  if (readOnly && !ovn::dbtext::IsReadStatement(text)) {
    Trace(TraceEvent::Result, nullptr, marker, u"Failed - the source is read-only");
    return 0;
  }
  if (!binaryLength && quote) QuoteIdentifiers(text);
  odbc::OdbcHandle& stmt = slot == Slot::Main ? mainStmt_ : standaloneStmt_;
  for (int attempt = 0;; ++attempt) {
    odbc::OdbcDiag diag;
    const int r = TryStatement(text, stmt, cursorType, marker, binaryLength, diag, params);
    if (r > 0) return 1;
    if (r < 0 || attempt > 0) return 0;
    Trace(TraceEvent::Result, stmt.get(), marker, u"Failed - " + diag.state + u":" + diag.message);
    if (!IsReconnectState(diag.state) && !ConnectionDead()) return 0;
    stmt.Reset();
    if (!Reconnect()) return 0;
    // A write may have reached the database before the link broke: it is not sent again,
    // but the next statement finds the connection whole.
    if (!ovn::dbtext::IsReadStatement(text) || binaryLength) return 0;
  }
}

std::vector<std::unique_ptr<CDBColumn>> CDBSource::DescribeColumns(SQLHSTMT stmt, bool fromSelectList) {
  std::vector<std::unique_ptr<CDBColumn>> columns;
  SQLSMALLINT count = 0;
  if (!Succeeded(SQLNumResultCols(stmt, &count))) count = 0;
  if (fromSelectList) Trace(TraceEvent::Result, stmt, kMarkMain, Printf("SQLNumResultCols = %lld", count));
  if (count <= 0) return columns;
  Trace(TraceEvent::GetData, stmt, fromSelectList ? kMarkMain : kMarkStandalone, u"Ascii");
  for (SQLSMALLINT i = 1; i <= count; ++i) {
    auto col = std::make_unique<CDBColumn>(core_);
    if (fromSelectList) col->tableName = SelectListTable(definition.selectList, i - 1);
    col->Describe(stmt, static_cast<SQLUSMALLINT>(i), connectString + givenConnect_);
    if (fromSelectList) {
      char msg[64];
      std::snprintf(msg, sizeof msg, ", type=%d, precision=%u", col->sqlType, col->columnSize);
      Trace(TraceEvent::GetData, stmt, kMarkMain,
            u"SQLDescribeCol: Name=" + col->columnName + plat::Utf8ToUtf16(msg));
      col->decimals = ColumnDecimals(definition.loadedSelectList, definition.decimalsList, col->columnName);
      col->formatText = ColumnFormatText(definition.loadedSelectList, definition.columnFormats, col->columnName);
    }
    col->MarkTextAsWide();
    columns.push_back(std::move(col));
  }
  return columns;
}

int CDBSource::ExecuteQuery(std::u16string& text, bool bindColumns, bool standalone, int cursorType) {
  if (standalone) {
    const int ok = RunStatement(text, Slot::Standalone, bindColumns, cursorType, kMarkStandalone);
    if (ok && bindColumns) {
      standaloneColumns_ = DescribeColumns(standaloneStmt_.get(), false);
    } else if (!bindColumns) {
      FreeStandaloneQuery();
    }
    TraceNext();
    return ok;
  }
  const std::u16string original = text;
  queryOpen_ = RunStatement(text, Slot::Main, bindColumns, cursorType, kMarkMain);
  Trace(TraceEvent::Result, mainStmt_.get(), kMarkBinary, u"Execute query done");
  if (queryOpen_ && bindColumns) {
    lastQuery_ = original;
    mainColumns_ = DescribeColumns(mainStmt_.get(), true);
    mainColumnCount_ = static_cast<int>(mainColumns_.size());
  }
  executed_ = queryOpen_;
  TraceNext();
  return queryOpen_;
}

int CDBSource::ExecuteWithParameters(std::u16string text, std::vector<BoundParameter> params) {
  params_ = std::move(params);
  queryOpen_ = RunStatement(text, Slot::Main, true, 0, kMarkMain, 0, &params_);
  executed_ = queryOpen_;
  TraceNext();
  return queryOpen_;
}

std::vector<int> CDBSource::DescribeResultTypes(std::u16string text) {
  std::vector<int> types;
  if (ExecuteQuery(text, true, true, SQL_CURSOR_FORWARD_ONLY))
    for (const auto& c : standaloneColumns_) types.push_back(c->sqlType);
  FreeStandaloneQuery();
  return types;
}

int CDBSource::Query(const std::u16string& text) {
  std::u16string t = text;
  return ExecuteQuery(t, true, false, 0);
}

int CDBSource::ExecuteStatement(std::u16string& text) {
  const bool standalone = text.compare(0, kStandalonePrefix.size(), kStandalonePrefix) == 0;
  if (standalone) text.erase(0, kStandalonePrefix.size());
  return ExecuteQuery(text, false, standalone, 0);
}

void CDBSource::FreeQuery() {
  executed_ = 0;
  fetched_ = 0;
  if (mainStmt_) {
    SQLFreeStmt(mainStmt_.get(), SQL_CLOSE);
    SQLFreeStmt(mainStmt_.get(), SQL_UNBIND);
    SQLFreeStmt(mainStmt_.get(), SQL_RESET_PARAMS);
  }
  mainStmt_.Reset();
  mainColumns_.clear();
  binaryColumn_.reset();
}

void CDBSource::FreeStandaloneQuery() {
  standaloneColumns_.clear();
  standaloneStmt_.Reset();
}

void CDBSource::FreeBinaryQuery() {
  binaryColumn_.reset();
  mainStmt_.Reset();
  executed_ = 0;
  fetched_ = 0;
}

std::u16string CDBSource::GetEffectiveFilter() {
  std::u16string& stored = definition.storedFilter;
  while (!stored.empty() && stored.back() == u' ') stored.pop_back();
  if (stored.empty()) return definition.sessionFilter;
  if (definition.sessionFilter.empty()) return stored;
  return stored + u" AND (" + definition.sessionFilter + u")";
}

void CDBSource::ReadMainRow() {
  if (binaryColumn_) {
    binaryColumn_->ReadBytes(mainStmt_.get(), 1, binaryMaxLength_);
    return;
  }
  for (std::size_t i = 0; i < mainColumns_.size(); ++i)
    mainColumns_[i]->Read(mainStmt_.get(), static_cast<SQLUSMALLINT>(i + 1));
}

void CDBSource::ClearMainRow() {
  if (binaryColumn_) binaryColumn_->Clear();
  for (auto& c : mainColumns_) c->Clear();
}

int CDBSource::FetchFirst() {
  if (fetched_ || !executed_) {
    FreeQuery();
    Trace(TraceEvent::Result, nullptr, kMarkMain, u"FetchFirst: Making new query");
    Query(lastQuery_);
  }
  if (!queryOpen_) return 0;
  lastFetch_ = SQLFetch(mainStmt_.get());
  Trace(TraceEvent::Result, mainStmt_.get(), kMarkMain, Printf("FetchFirst: Result of ::SQLFetch = %lld", lastFetch_));
  dataFound_ = Succeeded(lastFetch_) ? 1 : 0;
  fetched_ = 1;
  if (dataFound_)
    ReadMainRow();
  else
    ClearMainRow();
  return dataFound_;
}

int CDBSource::FetchRow(SQLSMALLINT direction) {
  dataFound_ = 0;
  if (!executed_) {
    Trace(TraceEvent::Result, nullptr, kMarkMain, u"Calling FetchFirst");
    const int r = FetchFirst();
    Trace(TraceEvent::Result, nullptr, kMarkMain, Printf("Result of FetchFirst: %lld", r));
    return r;
  }
  if (!queryOpen_) return 0;
  SQLHSTMT h = mainStmt_.get();
  SQLRETURN rc = SQLFetchScroll(h, direction, 0);
  if (rc == SQL_ERROR) {
    Trace(TraceEvent::Result, h, kMarkMain, u"SQLFetchScroll failed. Trying SQLFetch");
    if (direction == SQL_FETCH_FIRST && !fetchFallBackAllowed) return 0;
    rc = SQLFetch(h);
  }
  if (rc == SQL_ERROR) {
    const odbc::OdbcDiag d = odbc::FirstDiag(SQL_HANDLE_STMT, h);
    Trace(TraceEvent::Result, h, kMarkMain,
          u"SQLFetchScroll Returned Error: " + d.message + Printf(" (%lld)", d.native));
  }
  lastFetch_ = rc;
  if (Succeeded(rc)) {
    dataFound_ = 1;
    Trace(TraceEvent::Result, h, kMarkMain, u"Data found");
    ReadMainRow();
  } else {
    ClearMainRow();
  }
  fetched_ = 1;
  return dataFound_;
}

int CDBSource::FetchStandaloneRow(SQLSMALLINT direction) {
  if (!standaloneStmt_) return 0;
  SQLRETURN rc = SQLFetchScroll(standaloneStmt_.get(), direction, 0);
  if (!Succeeded(rc)) {
    for (auto& c : standaloneColumns_) c->Clear();
    return 0;
  }
  for (std::size_t i = 0; i < standaloneColumns_.size(); ++i)
    standaloneColumns_[i]->Read(standaloneStmt_.get(), static_cast<SQLUSMALLINT>(i + 1));
  return 1;
}

int CDBSource::CountRows() {
  if (!queryOpen_) return 0;
  int n = 0;
  for (int more = FetchRow(SQL_FETCH_FIRST); more; more = FetchRow(SQL_FETCH_NEXT)) ++n;
  return n;
}

std::u16string CDBSource::GetColumnName(int index) {
  if (!executed_) Query(lastQuery_);
  if (index < 0 || static_cast<std::size_t>(index) >= mainColumns_.size()) return {};
  return mainColumns_[static_cast<std::size_t>(index)]->columnName;
}

int CDBSource::GetColumnType(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= mainColumns_.size()) return 0;
  return mainColumns_[static_cast<std::size_t>(index)]->sqlType;
}

int CDBSource::FindColumnType(std::u16string_view name) const {
  if (name.empty() || mainColumns_.empty()) return 0;
  std::u16string plain;
  for (char16_t c : name)
    if (c != u'[' && c != u']') plain += c;
  const std::size_t dot = plain.find(u'.');
  const std::u16string table = ovn::Trim(std::u16string_view(plain).substr(0, dot));
  const std::u16string column =
      dot == std::u16string::npos ? std::u16string() : ovn::Trim(std::u16string_view(plain).substr(dot + 1));
  for (const auto& c : mainColumns_) {
    if (ovn::Trim(c->tableName) == table && ovn::Trim(c->columnName) == column) return c->sqlType;
  }
  return 0;
}

std::u16string CDBSource::GetColumnText(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= mainColumns_.size()) return {};
  return mainColumns_[static_cast<std::size_t>(index)]->GetValueText();
}

std::u16string CDBSource::GetColumnFormat(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= mainColumns_.size()) return {};
  return mainColumns_[static_cast<std::size_t>(index)]->formatText;
}

int CDBSource::GetColumnDecimals(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= mainColumns_.size()) return -1;
  return mainColumns_[static_cast<std::size_t>(index)]->decimals;
}

std::u16string CDBSource::GetStandaloneColumnText(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= standaloneColumns_.size()) return {};
  return standaloneColumns_[static_cast<std::size_t>(index)]->GetValueText();
}

int CDBSource::OpenBinaryColumn(const std::u16string& text, std::u16string_view tableName, std::size_t maxLength,
                                std::vector<BoundParameter> params) {
  std::u16string t = text;
  params_ = std::move(params);
  queryOpen_ = RunStatement(t, Slot::Main, true, SQL_CURSOR_STATIC, kMarkBinary, 0, &params_);
  if (queryOpen_) {
    Trace(TraceEvent::Result, mainStmt_.get(), kMarkBinary, u"OK");
    Trace(TraceEvent::GetData, mainStmt_.get(), kMarkBinary, u"Binary");
    lastQuery_ = text;
    SQLSMALLINT count = 0;
    SQLNumResultCols(mainStmt_.get(), &count);
    mainColumnCount_ = count;
    binaryColumn_ = std::make_unique<CDBColumn>(core_);
    binaryColumn_->tableName = tableName;
    binaryColumn_->Describe(mainStmt_.get(), 1, connectString + givenConnect_);
    binaryMaxLength_ = maxLength;
    fetched_ = 0;
    executed_ = 1;
  } else {
    Trace(TraceEvent::Result, mainStmt_.get(), kMarkBinary, u"Failed");
  }
  TraceNext();
  return queryOpen_;
}

std::size_t CDBSource::CopyBinaryValue(void* buffer, std::size_t size) const {
  if (!binaryColumn_ || !buffer) return 0;
  const auto& bytes = binaryColumn_->Bytes();
  const std::size_t n = std::min(size, bytes.size());
  if (n) std::memcpy(buffer, bytes.data(), n);
  return n;
}

int CDBSource::WriteBinaryParameter(const std::u16string& text, const void* data, std::size_t length,
                                    std::vector<BoundParameter> params) {
  std::u16string t = text;
  params_ = std::move(params);
  if (!length || !RunStatement(t, Slot::Main, false, SQL_CURSOR_DYNAMIC, kMarkBinary, length, &params_)) {
    queryOpen_ = 0;
    TraceNext();
    return 0;
  }
  SQLHSTMT h = mainStmt_.get();
  Trace(TraceEvent::PutData, h, kMarkBinary, u"Binary");
  int sent = 0;
  SQLPOINTER token = nullptr;
  SQLRETURN rc = SQLParamData(h, &token);
  while (rc == SQL_NEED_DATA) {
    if (!Succeeded(SQLPutData(h, const_cast<void*>(data), static_cast<SQLLEN>(length)))) {
      Trace(TraceEvent::Result, h, kMarkBinary, u"Failed SQLPutData - " + odbc::FirstDiag(SQL_HANDLE_STMT, h).message);
      // A driver that asks again after a failed send would never end: give up.
      SQLCancel(h);
      sent = 0;
      rc = SQL_ERROR;
      break;
    }
    ++sent;
    rc = SQLParamData(h, &token);
  }
  if (rc == SQL_ERROR && sent) {
    const odbc::OdbcDiag d = odbc::FirstDiag(SQL_HANDLE_STMT, h);
    Trace(TraceEvent::Result, h, kMarkBinary, u"Failed SQLParamData - " + d.message + u" [" + d.state + u"]");
  }
  // The value counts as written only when the statement itself completed.
  const bool ok = sent > 0 && (Succeeded(rc) || rc == SQL_NO_DATA);
  Trace(TraceEvent::Result, h, kMarkBinary, ok ? u"OK" : u"Failed");
  queryOpen_ = ok ? 1 : 0;
  if (ok) {
    fetched_ = 0;
    executed_ = 1;
  }
  TraceNext();
  return queryOpen_;
}

int CDBSource::EnumTablesFirst(std::u16string& name, bool withOwner, std::u16string* type) {
  name.clear();
  tablesStmt_.Reset();
  if (!EnsureConnected(true)) return 0;
  tablesStmt_ = odbc::AllocStatement(dbc_.get());
  if (!tablesStmt_) return 0;
  std::u16string types = ConnectHas(u"DriverId=790") || ConnectHas(u"DriverId=1046")
                             ? u"TABLE,VIEW, 'SYSTEM TABLE'"
                             : u"TABLE,VIEW";
  SQLRETURN rc = SQLTablesW(tablesStmt_.get(), nullptr, 0, nullptr, 0, nullptr, 0, odbc::W(types),
                            static_cast<SQLSMALLINT>(types.size()));
  if (!Succeeded(rc)) {
    tablesOpen_ = 0;
    return 0;
  }
  tablesOpen_ = 1;
  return EnumTablesNext(name, withOwner, type);
}

int CDBSource::EnumTablesNext(std::u16string& name, bool withOwner, std::u16string* type) {
  name.clear();
  if (type) type->clear();
  if (!tablesStmt_ || !Succeeded(SQLFetch(tablesStmt_.get()))) {
    tablesOpen_ = 0;
    return 0;
  }
  std::u16string schema, table;
  bool schemaNull = true, tableNull = true;
  odbc::ReadTextData(tablesStmt_.get(), 2, schema, schemaNull);
  odbc::ReadTextData(tablesStmt_.get(), 3, table, tableNull);
  if (!schemaNull && withOwner) name = schema + u".";
  if (!tableNull) name += table;
  bool typeNull = true;
  if (type) odbc::ReadTextData(tablesStmt_.get(), 4, *type, typeNull);
  return 1;
}

int CDBSource::EnumColumnsFirst(std::u16string_view table, std::u16string& name, int& type) {
  name.clear();
  columnsStmt_.Reset();
  if (!EnsureConnected(true)) return 0;
  std::u16string owner;
  std::u16string tableName(table);
  const std::size_t dot = tableName.find(u'.');
  if (dot != std::u16string::npos && !ConnectHas(u"DriverId=27")) {
    owner = tableName.substr(0, dot);
    tableName.erase(0, dot + 1);
  }
  columnsStmt_ = odbc::AllocStatement(dbc_.get());
  if (!columnsStmt_) return 0;
  SQLRETURN rc = SQLColumnsW(columnsStmt_.get(), nullptr, 0, owner.empty() ? nullptr : odbc::W(owner),
                             static_cast<SQLSMALLINT>(owner.size()), odbc::W(tableName),
                             static_cast<SQLSMALLINT>(tableName.size()), nullptr, 0);
  if (rc != SQL_SUCCESS) {
    columnsOpen_ = 0;
    return 0;
  }
  columnsOpen_ = 1;
  return EnumColumnsNext(name, type);
}

int CDBSource::EnumColumnsNext(std::u16string& name, int& type) {
  name.clear();
  if (!columnsStmt_ || !Succeeded(SQLFetch(columnsStmt_.get()))) {
    columnsOpen_ = 0;
    return 0;
  }
  bool isNull = true;
  odbc::ReadTextData(columnsStmt_.get(), 4, name, isNull);
  if (isNull) return 1;
  SQLSMALLINT dataType = 0;
  SQLLEN ind = 0;
  if (Succeeded(SQLGetData(columnsStmt_.get(), 5, SQL_C_SSHORT, &dataType, sizeof dataType, &ind)) &&
      ind != SQL_NULL_DATA)
    type = odbc::Odbc2TypeCode(dataType);
  return 1;
}

int CDBSource::EnumDataSourcesFirst(std::u16string& name) {
  sourcesEnv_.Reset();
  SQLHENV env = SQL_NULL_HENV;
  if (!Succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
    name.clear();
    return 0;
  }
  sourcesEnv_ = odbc::OdbcHandle(SQL_HANDLE_ENV, env);
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  return NextDataSource(name, SQL_FETCH_FIRST);
}

int CDBSource::EnumDataSourcesNext(std::u16string& name) { return NextDataSource(name, SQL_FETCH_NEXT); }

int CDBSource::NextDataSource(std::u16string& name, SQLUSMALLINT direction) {
  name.clear();
  if (!sourcesEnv_) return 0;
  SQLWCHAR dsn[257] = {};
  SQLWCHAR description[1025] = {};
  SQLSMALLINT dsnLen = 0, descLen = 0;
  SQLRETURN rc = SQLDataSourcesW(sourcesEnv_.get(), direction, dsn, 257, &dsnLen, description, 1025, &descLen);
  if (!Succeeded(rc)) {
    sourcesEnv_.Reset();
    return 0;
  }
  name = odbc::FromW(dsn, 256);
  return 1;
}

}  // namespace dsbridge
