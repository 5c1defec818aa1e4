// Run-time binding of the SQLite library: one engine serves every database of a process.
// The library is loaded by path and its nineteen entry points bound by name; a library
// that lacks any of them is refused whole. Each wrapper behaves as a library failure
// (code 1, empty text, null memory) while nothing is bound.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/sql/Sql3Api.h"

namespace plat {
class Module;
}
namespace sql3 {
class KeyCache;
}

class CSql3Engine {
 public:
  CSql3Engine();
  virtual ~CSql3Engine();
  CSql3Engine(const CSql3Engine&) = delete;
  CSql3Engine& operator=(const CSql3Engine&) = delete;

  // 1 when the library loaded and all nineteen entry points are bound, else 0.
  int SQL3_OpenDatabaseEngine(const char16_t* libraryPath, int keepLoaded);
  // 0 when nothing is loaded; else releases the library (unless kept loaded) and returns 1.
  int SQL3_CloseDatabaseEngine();
  void ClearSqliteFunctionPointers();
  bool IsBound() const { return open_v2_ != nullptr; }

  // `oneThread`: only one thread at a time uses the connection, so the library need not
  // lock it on every call.
  int sql3_open(const char* utf8Path, sqlite3** db, int readOnly, int create, bool oneThread = false);
  int sql3_close(sqlite3* db);
  void* sql3_malloc(int bytes);
  void sql3_free(void* p);
  int sql3_exec(sqlite3* db, const char* sql, sql3::ExecCallback cb, void* arg, char** error);
  const char* sql3_errmsg(sqlite3* db);
  int sql3_blob_open(sqlite3* db, const char* database, const char* table, const char* column, sql3::Int64 row,
                     int flags, sqlite3_blob** blob);
  int sql3_blob_close(sqlite3_blob* blob);
  int sql3_blob_write(sqlite3_blob* blob, const void* data, int bytes, int offset);
  int sql3_blob_read(sqlite3_blob* blob, void* data, int bytes, int offset);
  int sql3_prepare_v2(sqlite3* db, const char* sql, int bytes, sqlite3_stmt** stmt, const char** tail);
  int sql3_step(sqlite3_stmt* stmt);
  int sql3_finalize(sqlite3_stmt* stmt);
  // Makes a stepped statement ready to run again, its parameters kept. Not among the
  // nineteen: without it (kError) a statement is prepared anew instead.
  int sql3_reset(sqlite3_stmt* stmt);
  // Unbinds every parameter of a statement; also not among the nineteen (kError without it).
  int sql3_clear_bindings(sqlite3_stmt* stmt);
  bool CanClearBindings() const { return clear_bindings_ != nullptr; }
  // Binds a whole number; also not among the nineteen (kError without it).
  int sql3_bind_int64(sqlite3_stmt* stmt, int index, sql3::Int64 value);
  bool CanBindIntegers() const { return bind_int64_ != nullptr; }
  // Sets one of a connection's limits; the value before, or -1 without the entry point
  // (also not among the nineteen).
  int sql3_limit(sqlite3* db, int id, int value);
  int sql3_bind_blob(sqlite3_stmt* stmt, int index, const void* data, int bytes, sql3::BlobDestructor destructor);
  int sql3_bind_text(sqlite3_stmt* stmt, int index, const char* text, int bytes, sql3::BlobDestructor destructor);
  int sql3_column_count(sqlite3_stmt* stmt);
  const char* sql3_column_name(sqlite3_stmt* stmt, int column);
  // The column's value as UTF-8 and its length in bytes; null for SQL NULL.
  const char* sql3_column_text(sqlite3_stmt* stmt, int column, int* bytes);

  // The key used by databases opened without one of their own. Never logged or shown.
  void _SetDefaultPassword(const char16_t* key);
  // Copies the default key (size counts the terminator); returns the characters copied.
  int GetDefaultPassword(char16_t* buffer, int size) const;

  // Derived keys of keyed databases opened through this engine, or null while the loaded
  // library gives no way to derive them here or derives otherwise (files then open with
  // their passphrase). Reads the library's parameters on first use.
  sql3::KeyCache* ReadyKeyCache();
  // The cache in whatever state (tests, benchmarks).
  sql3::KeyCache& KeyCache() { return *keys_; }
  // The first value a statement gives on a connection; empty when none or on failure.
  std::string FirstValue(sqlite3* db, const char* statement);

  // How long a statement waits for another connection's lock before it fails as busy;
  // bounded, so that a stuck writer cannot hang a caller for ever.
  static constexpr int kDefaultBusyTimeoutMs = 5000;
  static constexpr int kMaxBusyTimeoutMs = 60000;
  void SetBusyTimeout(int milliseconds);
  int BusyTimeout() const { return busyTimeoutMs_; }
  // `SqliteBusyTimeout` (milliseconds) in section `Orvane` of the root settings file, or
  // the default.
  static int BusyTimeoutFromRootFile(const std::u16string& rootIniFile);

  // Row callback handed to sqlite3_exec: passes each row to the CSql3If in `arg`.
  static int SqliteRowCallback(void* arg, int columns, char** values, char** names);

  // The library this build loads unless a setting names another (the SQLCipher build
  // of the system, so that keyed databases open).
  static std::u16string DefaultLibraryPath();
  // The library named by `SqliteLibrary` in section `Orvane` of the root settings file, or
  // the default. A bare file name is taken from the default library's folder, never from
  // a data folder.
  static std::u16string LibraryPathFromRootFile(const std::u16string& rootIniFile);

 private:
  std::u16string defaultKey_;
  std::unique_ptr<plat::Module> module_;
  int keepLoaded_ = 0;
  int busyTimeoutMs_ = kDefaultBusyTimeoutMs;
  std::unique_ptr<sql3::KeyCache> keys_;

  sql3::FnOpenV2 open_v2_ = nullptr;
  sql3::FnClose close_ = nullptr;
  sql3::FnMalloc malloc_ = nullptr;
  sql3::FnFree free_ = nullptr;
  sql3::FnExec exec_ = nullptr;
  sql3::FnErrmsg errmsg_ = nullptr;
  sql3::FnBlobOpen blob_open_ = nullptr;
  sql3::FnBlobClose blob_close_ = nullptr;
  sql3::FnBlobWrite blob_write_ = nullptr;
  sql3::FnBlobRead blob_read_ = nullptr;
  sql3::FnPrepareV2 prepare_v2_ = nullptr;
  sql3::FnStep step_ = nullptr;
  sql3::FnFinalize finalize_ = nullptr;
  sql3::FnReset reset_ = nullptr;
  sql3::FnClearBindings clear_bindings_ = nullptr;
  sql3::FnBindInt64 bind_int64_ = nullptr;
  sql3::FnBindBlob bind_blob_ = nullptr;
  sql3::FnBindText bind_text_ = nullptr;
  sql3::FnColumnCount column_count_ = nullptr;
  sql3::FnColumnName column_name_ = nullptr;
  sql3::FnColumnText column_text_ = nullptr;
  sql3::FnColumnBytes column_bytes_ = nullptr;
  sql3::FnLimit limit_ = nullptr;
};
