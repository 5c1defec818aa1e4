// Blob access: one blob column of one row read into a buffer, and a statement run with
// one blob parameter.
#include <cstdio>

#include "engine/core/sql/Sql3Engine.h"
#include "engine/core/sql/Sql3If.h"
#include "engine/core/sql/Sql3Text.h"
#include "platform/text/Codepage.h"

namespace {
void Message(char* out, int size, const char* format, const char* text) {
  if (!out || size <= 0) return;
  std::snprintf(out, static_cast<std::size_t>(size), format, text ? text : "");
}
}  // namespace

int CSql3If::SQL3_ReadBlob(std::u16string_view rowId, const char* table, const char* column, int bytes, void* buffer,
                           char* message, int messageSize) {
  if (message && messageSize > 0) message[0] = 0;
  if (!engine_ || !db_) {
    Message(message, messageSize, "Error opening blob: %s\n", "database is not open");
    return 0;
  }
  sql3::Int64 row = 0;
  if (!sqltext::ParseRowId(rowId, &row) || !table || !column || bytes < 0 || (bytes > 0 && !buffer)) return 0;
  sqlite3_blob* blob = nullptr;
  if (engine_->sql3_blob_open(db_, "main", table, column, row, 0, &blob) != sql3::kOk) {
    Message(message, messageSize, "Error opening blob: %s\n", engine_->sql3_errmsg(db_));
    if (blob) engine_->sql3_blob_close(blob);
    return 0;
  }
  int ok = 1;
  if (engine_->sql3_blob_read(blob, buffer, bytes, 0) != sql3::kOk) {
    Message(message, messageSize, "SQL Error: %s\n", engine_->sql3_errmsg(db_));
    ok = 0;
  }
  engine_->sql3_blob_close(blob);
  return ok;
}

int CSql3If::SQL3_ExecuteBlobQuery(std::u16string_view statement, int bytes, const void* data, char* message,
                                   int messageSize) {
  if (message && messageSize > 0) message[0] = 0;
  if (!engine_ || !db_) {
    Message(message, messageSize, "sqlite3_prepare: Error: %s\n", "database is not open");
    return 0;
  }
  if (bytes < 0 || (bytes > 0 && !data)) return 0;
  // The whole statement is prepared; a statement cut to a fixed byte count would run
  // something other than what the caller wrote.
  std::string utf8 = plat::Utf16ToUtf8(statement);
  sqlite3_stmt* stmt = nullptr;
  if (engine_->sql3_prepare_v2(db_, utf8.c_str(), static_cast<int>(utf8.size() + 1), &stmt, nullptr) != sql3::kOk ||
      !stmt) {
    Message(message, messageSize, "sqlite3_prepare: Error: %s\n", engine_->sql3_errmsg(db_));
    if (stmt) engine_->sql3_finalize(stmt);
    return 0;
  }
  int ok = 0;
  if (engine_->sql3_bind_blob(stmt, 1, data, bytes, sql3::TransientDestructor()) != sql3::kOk)
    Message(message, messageSize, "sqlite3_bind_blob: Error: %s\n", engine_->sql3_errmsg(db_));
  else if (engine_->sql3_step(stmt) != sql3::kDone)
    Message(message, messageSize, "sqlite3_step: Error: %s\n", engine_->sql3_errmsg(db_));
  else
    ok = 1;
  engine_->sql3_finalize(stmt);
  return ok;
}
