// Statements built from lists of names and values, selections and the record lock.
#include <cstdint>
#include <mutex>
#include <new>
#include <unordered_set>

#include "engine/core/sql/Sql3Engine.h"
#include "engine/core/sql/Sql3If.h"
#include "engine/core/sql/Sql3Text.h"
#include "platform/text/WideStrings.h"
#include "engine/core/util/WideText.h"

struct SQL3_Selection {
  static constexpr std::uint32_t kCheckWord = 0x55AA55AA;
  std::uint32_t check = kCheckWord;
  CSql3If::StringList values;
  int next = 0;
  int columns = 0;
  int rows = 0;
};

namespace {
using sqltext::QuoteIdentifier;

// Live selections of the process, so that a stale or forged handle is refused without
// reading memory that was already released.
std::mutex gLiveMutex;
std::unordered_set<const SQL3_Selection*>& Live() {
  static std::unordered_set<const SQL3_Selection*> live;
  return live;
}

bool IsLive(SQL3_SelectionHandle h) {
  if (!h) return false;
  std::lock_guard lock(gLiveMutex);
  return Live().count(h) && h->check == SQL3_Selection::kCheckWord;
}

std::u16string JoinNames(const CSql3If::StringList& names) {
  std::u16string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) out += u",";
    out += QuoteIdentifier(names[i]);
  }
  return out;
}

std::u16string JoinValues(const CSql3If::StringList& values, std::size_t count) {
  std::u16string out;
  for (std::size_t i = 0; i < count; ++i) {
    if (i) out += u",";
    out += u"'" + sqltext::DecorateSQLite3Data(values[i]) + u"'";
  }
  return out;
}

CSql3If::StringList Split(std::u16string_view text, char16_t separator) {
  CSql3If::StringList out;
  ovn::SplitString(out, text, separator);
  return out;
}

std::u16string Spaced(const std::u16string& where) { return where.empty() ? where : u" " + where; }

void CopyRow(const SQL3_Selection& s, int row, CSql3If::StringList& out) {
  out.clear();
  auto first = s.values.begin() + static_cast<std::ptrdiff_t>(row) * s.columns;
  out.assign(first, first + s.columns);
}
}  // namespace

bool CSql3If::MakeWhereStatement(const StringList& columns, const StringList& values, std::u16string& where) {
  where.clear();
  if (columns.size() != values.size()) return false;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    where += i ? u" AND " : u"WHERE ";
    where += QuoteIdentifier(columns[i]) + u"='" + sqltext::DecorateSQLite3Data(values[i]) + u"'";
  }
  return true;
}

int CSql3If::SQL3_UpdateRecord(std::u16string_view table, const StringList& columns, const StringList& values,
                               const StringList& whereColumns, const StringList& whereValues, bool allRows) {
  if (!engine_ || columns.empty() || values.size() < columns.size()) return 0;
  std::u16string where;
  if (!MakeWhereStatement(whereColumns, whereValues, where) || (where.empty() && !allRows)) return 0;
  std::u16string sql = u"UPDATE " + QuoteIdentifier(table) + u" SET ";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i) sql += u",";
    sql += QuoteIdentifier(columns[i]) + u"='" + sqltext::DecorateSQLite3Data(values[i]) + u"'";
  }
  return SQL3_ExecuteQuery(sql + Spaced(where) + u";");
}

int CSql3If::SQL3_DeleteRecords(std::u16string_view table, const StringList& whereColumns,
                                const StringList& whereValues, bool allRows) {
  if (!engine_) return 0;
  std::u16string where;
  if (!MakeWhereStatement(whereColumns, whereValues, where) || (where.empty() && !allRows)) return 0;
  return SQL3_ExecuteQuery(u"DELETE FROM " + QuoteIdentifier(table) + Spaced(where) + u";");
}

int CSql3If::SQL3_CountRecords(std::u16string_view table, const StringList& whereColumns,
                               const StringList& whereValues) {
  std::u16string where;
  if (!engine_ || !MakeWhereStatement(whereColumns, whereValues, where)) return 0;
  if (!SQL3_ExecuteQuery(u"SELECT COUNT(*) AS THECOUNT FROM " + QuoteIdentifier(table) + Spaced(where) + u";"))
    return 0;
  if (names_.size() != 1 || values_.empty()) return 0;
  int digits = 0;
  int n = sqltext::ParseInt(values_[0], &digits);
  return digits > 0 ? n : 0;
}

int CSql3If::SQL3_InsertOrUpdateRecord(std::u16string_view table, int updateAllowed, const StringList& keyColumns,
                                       const StringList& keyValues, const StringList& dataColumns,
                                       const StringList& dataValues, int dataOnly) {
  if (!engine_ || dataValues.size() < dataColumns.size()) return 0;
  if (!keyColumns.empty()) {
    std::u16string where;
    if (!MakeWhereStatement(keyColumns, keyValues, where)) return 0;
    // A lookup that fails (a damaged file) fails the write: an insert after it would add a
    // row the reader cannot reach, or a second row under the same key.
    if (!SQL3_ExecuteQuery(u"SELECT COUNT(*) AS THECOUNT FROM " + QuoteIdentifier(table) + u" " + where + u";"))
      return 0;
    if (!names_.empty() && !values_.empty()) {
      int digits = 0;
      if (sqltext::ParseInt(values_[0], &digits) >= 1 && digits > 0) {
        if (!updateAllowed || dataColumns.empty()) return 0;
        return SQL3_UpdateRecord(table, dataColumns, dataValues, keyColumns, keyValues) ? 2 : 0;
      }
    }
  }
  StringList columns, values;
  if (!dataOnly) {
    if (keyValues.size() < keyColumns.size()) return 0;
    columns = keyColumns;
    values.assign(keyValues.begin(), keyValues.begin() + static_cast<std::ptrdiff_t>(keyColumns.size()));
  }
  columns.insert(columns.end(), dataColumns.begin(), dataColumns.end());
  values.insert(values.end(), dataValues.begin(), dataValues.begin() + static_cast<std::ptrdiff_t>(dataColumns.size()));
  std::u16string sql = u"INSERT INTO " + QuoteIdentifier(table) + u" (" + JoinNames(columns) + u") VALUES (" +
                       JoinValues(values, values.size()) + u");";
  return SQL3_ExecuteQuery(sql) ? 1 : 0;
}

SQL3_SelectionHandle CSql3If::SQL3_ReadFirstRecordFree(StringList& values, StringList& names,
                                                       std::u16string_view statement) {
  values.clear();
  rowCount_ = 0;
  if (!engine_ || !SQL3_ExecuteQuery(statement)) return nullptr;
  return TakeSelection(values, names);
}

SQL3_SelectionHandle CSql3If::TakeSelection(StringList& values, StringList& names) {
  const bool callerNamesEmpty = names.empty();
  if (names_.empty()) return nullptr;

  void* memory = engine_->sql3_malloc(static_cast<int>(sizeof(SQL3_Selection)));
  if (!memory) return nullptr;
  auto* s = new (memory) SQL3_Selection;
  s->columns = static_cast<int>(names_.size());
  s->rows = rowCount_;
  s->values = std::move(values_);
  values_.clear();
  // A row without all its values (never from the library) would read past the list.
  s->rows = std::min<int>(s->rows, static_cast<int>(s->values.size()) / s->columns);
  {
    std::lock_guard lock(gLiveMutex);
    Live().insert(s);
  }
  if (s->rows > 0) CopyRow(*s, 0, values);
  if (callerNamesEmpty)
    names = names_;
  else
    names_.clear();
  s->next = 1;
  return s;
}

SQL3_SelectionHandle CSql3If::SQL3_ReadFirstRecord(StringList& values, std::u16string_view table,
                                                   const StringList& columns, const StringList& whereColumns,
                                                   const StringList& whereValues, int order) {
  return ReadFirstRecordNames(values, table, columns, whereColumns, whereValues, order, nullptr);
}

SQL3_SelectionHandle CSql3If::ReadFirstRecordNames(StringList& values, std::u16string_view table,
                                                   const StringList& columns, const StringList& whereColumns,
                                                   const StringList& whereValues, int order, StringList* resultNames) {
  values.clear();
  if (whereColumns.size() != whereValues.size()) return nullptr;
  if (order != 0 && columns.empty()) return nullptr;
  std::u16string sql = u"SELECT " + (columns.empty() ? std::u16string(u"*") : JoinNames(columns)) + u" FROM " +
                       QuoteIdentifier(table);
  // the compared values are bound, never part of the statement's text
  for (std::size_t i = 0; i < whereColumns.size(); ++i)
    sql += (i ? u" AND " : u" WHERE ") + QuoteIdentifier(whereColumns[i]) + u"=?";
  if (order != 0) sql += u" ORDER BY " + QuoteIdentifier(columns[0]) + (order > 0 ? u" ASC" : u" DESC");
  sql += u";";
  StringList names = columns;
  rowCount_ = 0;
  if (!engine_ || !ExecuteBound(sql, whereValues)) return nullptr;
  SQL3_SelectionHandle h = TakeSelection(values, names);
  if (h && resultNames) *resultNames = names;
  return h;
}

void CSql3If::ReleaseSelection(SQL3_SelectionHandle h) {
  {
    std::lock_guard lock(gLiveMutex);
    Live().erase(h);
  }
  h->check = 0;
  h->~SQL3_Selection();
  engine_->sql3_free(h);
}

SQL3_SelectionHandle CSql3If::SQL3_ReadNextRecord(SQL3_SelectionHandle handle, StringList& values) {
  if (!engine_ || !IsLive(handle)) return nullptr;
  values.clear();
  if (handle->next < handle->rows) {
    CopyRow(*handle, handle->next, values);
    ++handle->next;
    return handle;
  }
  ReleaseSelection(handle);
  return nullptr;
}

int CSql3If::SQL3_CloseSelectionHandle(SQL3_SelectionHandle handle) {
  if (!engine_ || !IsLive(handle)) return 0;
  ReleaseSelection(handle);
  return 1;
}

int CSql3If::SQL3_GetColumnValue(std::u16string_view table, std::u16string_view column, const StringList& whereColumns,
                                 const StringList& whereValues, char16_t* buffer, int size) {
  if (buffer && size > 0) buffer[0] = 0;
  StringList row;
  SQL3_SelectionHandle h =
      SQL3_ReadFirstRecord(row, table, StringList{std::u16string(column)}, whereColumns, whereValues, 0);
  if (!h) return 0;
  ovn::CopyStringW(buffer, row.empty() ? u"" : row[0].c_str(), size);
  SQL3_CloseSelectionHandle(h);
  return 1;
}

int CSql3If::SQL3_SetColumnValue(std::u16string_view table, std::u16string_view column, std::u16string_view value,
                                 const StringList& whereColumns, const StringList& whereValues, bool allRows) {
  if (!engine_) return 0;
  std::u16string where;
  if (!MakeWhereStatement(whereColumns, whereValues, where) || (where.empty() && !allRows)) return 0;
  return SQL3_ExecuteQuery(u"UPDATE " + QuoteIdentifier(table) + u" SET " + QuoteIdentifier(column) + u"='" +
                           sqltext::DecorateSQLite3Data(value) + u"'" + Spaced(where) + u";");
}

int CSql3If::LockStatement(std::u16string_view statement) {
  // The changed-row count comes from the same connection right after the UPDATE, so the
  // check and the write are one step for every other process.
  if (!SQL3_ExecuteQuery(std::u16string(statement) + u" SELECT changes() AS THECHANGES;")) return 0;
  if (names_.size() != 1 || values_.empty()) return 0;
  int digits = 0;
  return sqltext::ParseInt(values_[0], &digits) >= 1 && digits > 0 ? 1 : 0;
}

int CSql3If::SQL3_AllocateRecord(std::u16string_view table, std::u16string_view lockColumn,
                                 const StringList& whereColumns, const StringList& whereValues,
                                 std::u16string_view owner) {
  std::u16string where;
  if (!engine_ || !MakeWhereStatement(whereColumns, whereValues, where) || where.empty()) return 0;
  std::u16string lock = QuoteIdentifier(lockColumn);
  std::u16string name = u"'" + sqltext::DecorateSQLite3Data(owner) + u"'";
  return LockStatement(u"UPDATE " + QuoteIdentifier(table) + u" SET " + lock + u"=" + name + u" " + where + u" AND (" +
                       lock + u" IS NULL OR " + lock + u"='' OR lower(" + lock + u")=lower(" + name + u"));");
}

int CSql3If::SQL3_FreeRecord(std::u16string_view table, std::u16string_view lockColumn, const StringList& whereColumns,
                             const StringList& whereValues, std::u16string_view owner) {
  std::u16string where;
  if (!engine_ || !MakeWhereStatement(whereColumns, whereValues, where) || where.empty()) return 0;
  std::u16string lock = QuoteIdentifier(lockColumn);
  std::u16string name = u"'" + sqltext::DecorateSQLite3Data(owner) + u"'";
  return LockStatement(u"UPDATE " + QuoteIdentifier(table) + u" SET " + lock + u"='' " + where + u" AND lower(" + lock +
                       u")=lower(" + name + u");");
}

SQL3_SelectionHandle CSql3If::SQL3_FromExternal_ReadFirstRecord(char16_t* buffer, int size, char16_t separator,
                                                                std::u16string_view table, std::u16string_view columns,
                                                                std::u16string_view whereColumns,
                                                                std::u16string_view whereValues, int order) {
  if (buffer && size > 0) buffer[0] = 0;
  StringList row;
  SQL3_SelectionHandle h = SQL3_ReadFirstRecord(row, table, Split(columns, separator), Split(whereColumns, separator),
                                                Split(whereValues, separator), order);
  if (h) ovn::JoinStrings(buffer, size, row, separator);
  return h;
}

SQL3_SelectionHandle CSql3If::SQL3_FromExternal_ReadNextRecord(SQL3_SelectionHandle handle, char16_t* buffer, int size,
                                                               char16_t separator) {
  if (buffer && size > 0) buffer[0] = 0;
  StringList row;
  SQL3_SelectionHandle h = SQL3_ReadNextRecord(handle, row);
  if (h) ovn::JoinStrings(buffer, size, row, separator);
  return h;
}
