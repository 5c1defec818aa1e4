#include "engine/core/sql/Sql3If.h"

#include <algorithm>

#include "engine/core/sql/Sql3Engine.h"
#include "engine/core/sql/Sql3KeyCache.h"
#include "engine/core/sql/Sql3Text.h"
#include "engine/core/util/WideText.h"
#include "platform/WinTypes.h"
#include "platform/gdi/Clipboard.h"
#include "platform/text/Codepage.h"

namespace {
constexpr std::size_t kLastErrorBytes = 10000;
constexpr int kLastErrorChars = 998;
constexpr int kDefaultKeyChars = 300;

std::string Cut(std::string text, std::size_t bytes) {
  if (text.size() >= bytes) text.resize(bytes - 1);
  return text;
}
}  // namespace

CSql3If::CSql3If() = default;

CSql3If::~CSql3If() {
  if (engine_ && db_) SQL3_CloseDatabase();
}

void CSql3If::ClearResults() {
  names_.clear();
  values_.clear();
  rowCount_ = 0;
}

void CSql3If::CloseHandleOnly() {
  if (db_ && engine_) engine_->sql3_close(db_);
  db_ = nullptr;
}

int CSql3If::SQL3_OpenDatabase(CSql3Engine* engine, const char16_t* path, int readOnly, int create, const char16_t* key,
                               int useDefaultKey) {
  if (!engine || db_) return 0;
  engine_ = engine;
  path_ = openPath_ = path ? path : u"";
  std::string utf8 = plat::Utf16ToUtf8(path_);
  if (utf8.size() + 1 > static_cast<std::size_t>(OVN_MAX_PATH)) return 0;
  if (!OpenHandle(utf8, readOnly, create)) return 0;

  std::u16string useKey = key ? key : u"";
  if (useKey.empty() && useDefaultKey) {
    char16_t buffer[kDefaultKeyChars + 1] = {};
    engine_->GetDefaultPassword(buffer, kDefaultKeyChars + 1);
    useKey = buffer;
    sql3::Wipe(buffer, sizeof buffer);
  }
  std::string passphrase = plat::Utf16ToUtf8(useKey);
  // The key must not linger in the object's buffers.
  sql3::Wipe(useKey.data(), useKey.capacity() * sizeof(char16_t));
  int ok = OpenKeyed(utf8, readOnly, create, passphrase);
  sql3::Wipe(passphrase);
  if (ok) SQL3_ExecuteQuery(u"PRAGMA cache_size = 15000;");
  return ok;
}

int CSql3If::OpenHandle(const std::string& utf8Path, int readOnly, int create) {
  int rc = engine_->sql3_open(utf8Path.c_str(), &db_, readOnly, create, oneThread_);
  // a library that cannot keep triggers from running opens no such connection
  if (rc == sql3::kOk && noTriggers_ && engine_->sql3_limit(db_, sql3::kLimitTriggerDepth, 0) < 0) rc = sql3::kError;
  if (rc == sql3::kOk) return 1;
  lastErrorCode_ = rc;
  lastError_ = Cut("Can't open database: " + utf8Path + ". Error = " + (db_ ? engine_->sql3_errmsg(db_) : "") + "\n",
                   kLastErrorBytes);
  CloseHandleOnly();
  return 0;
}

int CSql3If::CheckReadable() {
  // Other connections may be writing: wait for their locks (bounded) rather than fail.
  std::string timeout = std::to_string(engine_->BusyTimeout());
  SQL3_ExecuteQuery(u"PRAGMA busy_timeout = " + std::u16string(timeout.begin(), timeout.end()) + u";");
  if (SQL3_ExecuteQuery(u"SELECT COUNT(*) AS THECOUNT FROM sqlite_master;")) return 1;
  // A lock still held when the wait ran out is reported as such, not as a bad file.
  if (lastErrorCode_ != sql3::kBusy && lastErrorCode_ != sql3::kLocked) lastErrorCode_ = sql3::kNotADatabase;
  return 0;
}

int CSql3If::SQL3_CloseDatabase() {
  if (!engine_ || !db_) return 0;
  CloseHandleOnly();
  openPath_.clear();
  return 1;
}

int CSql3If::SQL3_ExecuteQuery(std::u16string_view statement) {
  if (!engine_) return 0;
  ClearResults();
  return Exec(plat::Utf16ToUtf8(statement).c_str(), &CSql3Engine::SqliteRowCallback, this);
}

namespace {
struct Utf8Sink {
  std::vector<std::string>* values;
  int columns;
};

int Utf8RowCallback(void* arg, int columns, char** values, char**) {
  auto* sink = static_cast<Utf8Sink*>(arg);
  sink->columns = columns;
  if (sink->values && values)
    for (int i = 0; i < columns; ++i) sink->values->emplace_back(values[i] ? values[i] : "");
  return 0;
}
}  // namespace

int CSql3If::SQL3_ExecuteUtf8(const std::string& statement, std::vector<std::string>* values, int* columns) {
  if (!engine_) return 0;
  ClearResults();
  Utf8Sink sink{values, 0};
  int ok = Exec(statement.c_str(), values || columns ? &Utf8RowCallback : nullptr, &sink);
  if (columns) *columns = sink.columns;
  return ok;
}

int CSql3If::Exec(const char* utf8, sql3::ExecCallback callback, void* arg) {
  if (!db_) {
    lastErrorCode_ = sql3::kError;
    lastError_ = "database is not open";
    return 0;
  }
  char* error = nullptr;
  int rc = engine_->sql3_exec(db_, utf8, callback, arg, &error);
  lastErrorCode_ = rc;
  if (rc == sql3::kOk) return 1;
  if (error) {
    lastError_ = Cut(error, kLastErrorBytes);
    engine_->sql3_free(error);
  } else {
    lastError_.clear();
  }
  return 0;
}

int CSql3If::ExecuteBound(std::u16string_view statement, const StringList& parameters) {
  if (!engine_) return 0;
  ClearResults();
  if (!db_) {
    lastErrorCode_ = sql3::kError;
    lastError_ = "database is not open";
    return 0;
  }
  const std::string utf8 = plat::Utf16ToUtf8(statement);
  sqlite3_stmt* stmt = nullptr;
  int rc = engine_->sql3_prepare_v2(db_, utf8.c_str(), static_cast<int>(utf8.size() + 1), &stmt, nullptr);
  for (std::size_t i = 0; rc == sql3::kOk && stmt && i < parameters.size(); ++i) {
    const std::string value = plat::Utf16ToUtf8(parameters[i]);
    rc = engine_->sql3_bind_text(stmt, static_cast<int>(i + 1), value.data(), static_cast<int>(value.size()),
                                 sql3::TransientDestructor());
  }
  std::vector<char*> row;
  std::vector<std::string> texts, names;
  while (rc == sql3::kOk && stmt) {
    const int step = engine_->sql3_step(stmt);
    if (step == sql3::kDone) break;
    if (step != sql3::kRow) {
      rc = step;
      break;
    }
    const int columns = engine_->sql3_column_count(stmt);
    texts.assign(columns, {});
    names.assign(columns, {});
    row.assign(columns, nullptr);
    std::vector<char*> nameWords(columns, nullptr);
    for (int c = 0; c < columns; ++c) {
      int bytes = 0;
      if (const char* text = engine_->sql3_column_text(stmt, c, &bytes)) {
        texts[c].assign(text, static_cast<std::size_t>(bytes));
        row[c] = texts[c].data();
      }
      const char* name = engine_->sql3_column_name(stmt, c);
      names[c] = name ? name : "";
      nameWords[c] = names[c].data();
    }
    DbCallback(columns, row.data(), nameWords.data());
  }
  lastErrorCode_ = rc;
  if (rc != sql3::kOk) {
    const char* error = engine_->sql3_errmsg(db_);
    lastError_ = Cut(error ? error : "", kLastErrorBytes);
  }
  if (stmt) engine_->sql3_finalize(stmt);
  return rc == sql3::kOk ? 1 : 0;
}

CSql3If::Repeated::Repeated(CSql3If& db, std::string statement) : db_(db), statement_(std::move(statement)) {}

CSql3If::Repeated::~Repeated() {
  if (stmt_ && db_.engine_) db_.engine_->sql3_finalize(stmt_);
}

bool CSql3If::Repeated::Prepare() {
  if (!db_.engine_ || !db_.db_) {
    db_.lastErrorCode_ = sql3::kError;
    db_.lastError_ = "database is not open";
    return false;
  }
  const int rc = db_.engine_->sql3_prepare_v2(db_.db_, statement_.c_str(), static_cast<int>(statement_.size() + 1),
                                              &stmt_, nullptr);
  if (rc == sql3::kOk && stmt_) return true;
  if (stmt_) db_.engine_->sql3_finalize(stmt_);
  stmt_ = nullptr;
  db_.lastErrorCode_ = rc == sql3::kOk ? sql3::kError : rc;
  const char* error = db_.engine_->sql3_errmsg(db_.db_);
  db_.lastError_ = Cut(error ? error : "", kLastErrorBytes);
  return false;
}

namespace {
// A whole number in the form the library would store from the text: an optional "-", no
// leading zero, at most 18 digits (no overflow).
bool PlainInteger(std::string_view t, sql3::Int64* value) {
  const bool minus = !t.empty() && t.front() == '-';
  if (minus) t.remove_prefix(1);
  if (t.empty() || t.size() > 18 || (t.front() == '0' && (t.size() > 1 || minus))) return false;
  sql3::Int64 n = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  *value = minus ? -n : n;
  return true;
}
}  // namespace

int CSql3If::Repeated::Run(const std::string_view* texts, std::size_t count) { return Run(texts, count, nullptr); }

int CSql3If::Repeated::Run(const std::string_view* texts, std::size_t count, const bool* integer) {
  if (!stmt_ && !Prepare()) return 0;
  CSql3Engine& engine = *db_.engine_;
  int rc = sql3::kOk;
  int index = 0;
  // The library reads the caller's texts in place when it can unbind them before this
  // returns (no parameter is left pointing at a freed text); else it copies each one.
  const bool inPlace = engine.CanClearBindings();
  if (!engine.CanBindIntegers()) integer = nullptr;
  for (std::size_t i = 0; i < count && rc == sql3::kOk; ++i) {
    const std::string_view text = texts[i];
    sql3::Int64 number = 0;
    if (integer && integer[i] && PlainInteger(text, &number)) {
      rc = engine.sql3_bind_int64(stmt_, ++index, number);
      continue;
    }
    rc = engine.sql3_bind_text(stmt_, ++index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                               inPlace ? sql3::StaticDestructor() : sql3::TransientDestructor());
  }
  if (rc == sql3::kOk) {
    int step = engine.sql3_step(stmt_);
    while (step == sql3::kRow) step = engine.sql3_step(stmt_);
    rc = step == sql3::kDone ? sql3::kOk : step;
  }
  db_.lastErrorCode_ = rc;
  if (rc != sql3::kOk) {
    const char* error = engine.sql3_errmsg(db_.db_);
    db_.lastError_ = Cut(error ? error : "", kLastErrorBytes);
  }
  const bool reset = engine.sql3_reset(stmt_) == sql3::kOk;
  const bool unbound = !inPlace || engine.sql3_clear_bindings(stmt_) == sql3::kOk;
  // Ready for the next row; a library without reset prepares it again.
  if (!reset || !unbound || rc != sql3::kOk) {
    engine.sql3_finalize(stmt_);
    stmt_ = nullptr;
  }
  return rc == sql3::kOk ? 1 : 0;
}

void CSql3If::DbCallback(int columns, char** values, char** names) {
  if (rowCount_ == 0 && columns > 0 && names)
    for (int i = 0; i < columns; ++i) names_.push_back(plat::Utf8ToUtf16(names[i] ? names[i] : ""));
  if (columns > 0 && values)
    for (int i = 0; i < columns; ++i) values_.push_back(plat::Utf8ToUtf16(values[i] ? values[i] : ""));
  ++rowCount_;
}

int CSql3If::SQL3_GetQueryData(StringList& names, StringList& values) const {
  names.clear();
  values.clear();
  if (!engine_) return 0;
  names = names_;
  values = values_;
  return rowCount_;
}

int CSql3If::SQL3_GetColumnNamesInTable(std::u16string_view table, StringList& names) {
  if (!SQL3_ExecuteQuery(u"SELECT * FROM " + sqltext::QuoteIdentifier(table) + u" LIMIT 1")) return 0;
  names.insert(names.end(), names_.begin(), names_.end());
  int n = static_cast<int>(names_.size());
  names_.clear();
  values_.clear();
  return n;
}

int CSql3If::SQL3_GetLastError(char16_t* buffer, int size) {
  if (!engine_) return 0;
  std::u16string text = plat::Utf8ToUtf16(lastError_);
  if (text.size() > static_cast<std::size_t>(kLastErrorChars)) text.resize(kLastErrorChars);
  int code = lastErrorCode_;
  lastErrorCode_ = 0;
  lastError_.clear();
  ovn::CopyStringW(buffer, text.c_str(), size);
  return code;
}

int CSql3If::SQL3_CheckIfTableExists(std::u16string_view table) {
  rowCount_ = 0;
  if (!SQL3_ExecuteQuery(u"SELECT COUNT(*) AS THECOUNT FROM sqlite_master WHERE type = 'table' AND name = '" +
                         DecorateSQLite3Data(table) + u"';"))
    return 0;
  if (names_.empty() || values_.empty()) return 0;
  int digits = 0;
  int n = sqltext::ParseInt(values_[0], &digits);
  return digits > 0 && n == 1 ? 1 : 0;
}

int CSql3If::SQL3_StartTransaction() { return SQL3_ExecuteQuery(u"BEGIN;"); }
int CSql3If::SQL3_CommitTransaction() { return SQL3_ExecuteQuery(u"COMMIT;"); }
int CSql3If::SQL3_RollbackTransaction() { return SQL3_ExecuteQuery(u"ROLLBACK;"); }

int CSql3If::SQL3_CreateTable(std::u16string_view table, std::u16string_view second, const StringList& keyColumns,
                              const StringList&, const StringList& dataColumns, const StringList& dataDefaults) {
  SQL3_TableDefinition definition(table, second);
  for (const auto& name : keyColumns) definition.AddColumn(SQL3_ColumnDefinition::kText, 1, 0, name, u"");
  for (std::size_t i = 0; i < dataColumns.size(); ++i)
    definition.AddColumn(SQL3_ColumnDefinition::kText, 1, 1, dataColumns[i],
                         i < dataDefaults.size() ? std::u16string_view(dataDefaults[i]) : std::u16string_view());
  return SQL3_CreateTable(definition);
}

int CSql3If::SQL3_CreateTable(const SQL3_TableDefinition& definition) {
  if (!engine_) return 0;
  // No DROP first: creating over an existing table fails and keeps its rows.
  return SQL3_ExecuteQuery(definition.CreateStatement());
}

bool CSql3If::SQL3_ValidateTable(const SQL3_TableDefinition& definition) {
  StringList names;
  for (const auto& column : definition.Columns()) names.push_back(column->Name());
  return SQL3_ValidateColumns(definition.TableName(), names);
}

bool CSql3If::SQL3_ValidateColumns(std::u16string_view table, const StringList& columns) {
  if (columns.empty()) return false;
  StringList row, names;
  SQL3_SelectionHandle h =
      SQL3_ReadFirstRecordFree(row, names, u"PRAGMA table_info(" + sqltext::QuoteIdentifier(table) + u");");
  std::size_t found = 0;
  while (h) {
    if (row.size() >= 2 && std::find(columns.begin(), columns.end(), row[1]) != columns.end()) ++found;
    if (found >= columns.size()) {
      SQL3_CloseSelectionHandle(h);
      return true;
    }
    h = SQL3_ReadNextRecord(h, row);
  }
  return false;
}

std::u16string CSql3If::DecorateSQLite3Data(std::u16string_view text) { return sqltext::DecorateSQLite3Data(text); }

void CSql3If::PadWithSpaces(std::u16string& text, std::size_t width) {
  text.append(text.size() < width ? width - text.size() : 1, u' ');
}

std::u16string CSql3If::strIndent(int level) { return std::u16string(level > 0 ? 4 * level : 0, u' '); }

int CSql3If::ToClipboard(std::u16string_view text) { return plat::gdi::SetClipboardText(text) ? 1 : 0; }
