#include "engine/core/sql/Sql3Engine.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <vector>

#include "engine/core/sql/Sql3If.h"
#include "engine/core/sql/Sql3KeyCache.h"
#include "engine/core/sql/Sql3Pbkdf2.h"
#include "engine/core/util/WideText.h"
#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"
#include "platform/module/Module.h"
#include "platform/text/Codepage.h"

#ifndef OVN_SQLITE_LIBRARY
#define OVN_SQLITE_LIBRARY "/usr/lib/x86_64-linux-gnu/libsqlcipher.so.0"
#endif

namespace {
// Libraries bound with the keep-loaded flag stay in the process until it ends.
void KeepLoaded(std::unique_ptr<plat::Module> module) {
  static std::mutex mutex;
  static std::vector<std::unique_ptr<plat::Module>> kept;
  std::lock_guard lock(mutex);
  kept.push_back(std::move(module));
}
}  // namespace

CSql3Engine::CSql3Engine() : keys_(std::make_unique<sql3::KeyCache>()) {}

CSql3Engine::~CSql3Engine() {
  if (module_) SQL3_CloseDatabaseEngine();
}

int CSql3Engine::SQL3_OpenDatabaseEngine(const char16_t* libraryPath, int keepLoaded) {
  if (!libraryPath || !*libraryPath) return 0;
  if (module_) SQL3_CloseDatabaseEngine();
  auto module = plat::Module::Open(plat::PathFromWide(libraryPath));
  if (!module) return 0;
  keepLoaded_ = keepLoaded;
  module_ = std::move(module);

  open_v2_ = module_->Get<sql3::FnOpenV2>("sqlite3_open_v2");
  close_ = module_->Get<sql3::FnClose>("sqlite3_close");
  free_ = module_->Get<sql3::FnFree>("sqlite3_free");
  exec_ = module_->Get<sql3::FnExec>("sqlite3_exec");
  errmsg_ = module_->Get<sql3::FnErrmsg>("sqlite3_errmsg");
  malloc_ = module_->Get<sql3::FnMalloc>("sqlite3_malloc");
  blob_open_ = module_->Get<sql3::FnBlobOpen>("sqlite3_blob_open");
  blob_close_ = module_->Get<sql3::FnBlobClose>("sqlite3_blob_close");
  blob_write_ = module_->Get<sql3::FnBlobWrite>("sqlite3_blob_write");
  blob_read_ = module_->Get<sql3::FnBlobRead>("sqlite3_blob_read");
  prepare_v2_ = module_->Get<sql3::FnPrepareV2>("sqlite3_prepare_v2");
  step_ = module_->Get<sql3::FnStep>("sqlite3_step");
  finalize_ = module_->Get<sql3::FnFinalize>("sqlite3_finalize");
  reset_ = module_->Get<sql3::FnReset>("sqlite3_reset");
  clear_bindings_ = module_->Get<sql3::FnClearBindings>("sqlite3_clear_bindings");
  limit_ = module_->Get<sql3::FnLimit>("sqlite3_limit");
  bind_int64_ = module_->Get<sql3::FnBindInt64>("sqlite3_bind_int64");
  bind_blob_ = module_->Get<sql3::FnBindBlob>("sqlite3_bind_blob");
  bind_text_ = module_->Get<sql3::FnBindText>("sqlite3_bind_text");
  column_count_ = module_->Get<sql3::FnColumnCount>("sqlite3_column_count");
  column_name_ = module_->Get<sql3::FnColumnName>("sqlite3_column_name");
  column_text_ = module_->Get<sql3::FnColumnText>("sqlite3_column_text");
  column_bytes_ = module_->Get<sql3::FnColumnBytes>("sqlite3_column_bytes");

  bool complete = open_v2_ && close_ && free_ && exec_ && errmsg_ && malloc_ && blob_open_ && blob_close_ &&
                  blob_write_ && blob_read_ && prepare_v2_ && step_ && finalize_ && bind_blob_ && bind_text_ &&
                  column_count_ && column_name_ && column_text_ && column_bytes_;
  if (complete) {
    // The library's own crypto library derives the keys it would derive; ours derives the
    // same keys faster on processors with SHA instructions, and stands in for it there once
    // it agrees with it.
    auto library =
        reinterpret_cast<sql3::KeyCache::Pbkdf2Sha1>(module_->SymbolWithDependencies("PKCS5_PBKDF2_HMAC_SHA1"));
    const bool ours = library && sql3::Pbkdf2Accelerated() && sql3::Pbkdf2Agrees(library);
    keys_->Bind(ours ? &sql3::Pbkdf2HmacSha1 : library);
    return 1;
  }
  ClearSqliteFunctionPointers();
  if (keepLoaded_) KeepLoaded(std::move(module_));
  module_.reset();
  return 0;
}

int CSql3Engine::SQL3_CloseDatabaseEngine() {
  if (!module_) return 0;
  ClearSqliteFunctionPointers();
  if (keepLoaded_) KeepLoaded(std::move(module_));
  module_.reset();
  return 1;
}

void CSql3Engine::ClearSqliteFunctionPointers() {
  keys_->Bind(nullptr);
  open_v2_ = nullptr;
  close_ = nullptr;
  malloc_ = nullptr;
  free_ = nullptr;
  exec_ = nullptr;
  errmsg_ = nullptr;
  blob_open_ = nullptr;
  blob_close_ = nullptr;
  blob_write_ = nullptr;
  blob_read_ = nullptr;
  prepare_v2_ = nullptr;
  step_ = nullptr;
  finalize_ = nullptr;
  reset_ = nullptr;
  clear_bindings_ = nullptr;
  limit_ = nullptr;
  bind_int64_ = nullptr;
  bind_blob_ = nullptr;
  bind_text_ = nullptr;
  column_count_ = nullptr;
  column_name_ = nullptr;
  column_text_ = nullptr;
  column_bytes_ = nullptr;
}

int CSql3Engine::sql3_open(const char* utf8Path, sqlite3** db, int readOnly, int create, bool oneThread) {
  if (!open_v2_) return sql3::kError;
  int flags =
      readOnly ? sql3::kOpenReadOnly : (sql3::kOpenReadWrite | sql3::kOpenExclusive | (create ? sql3::kOpenCreate : 0));
  if (oneThread) flags |= sql3::kOpenNoMutex;
  return open_v2_(utf8Path, db, flags, nullptr);
}

int CSql3Engine::sql3_close(sqlite3* db) { return close_ ? close_(db) : sql3::kError; }

void* CSql3Engine::sql3_malloc(int bytes) { return malloc_ ? malloc_(bytes) : nullptr; }

void CSql3Engine::sql3_free(void* p) {
  if (free_) free_(p);
}

int CSql3Engine::sql3_exec(sqlite3* db, const char* sql, sql3::ExecCallback cb, void* arg, char** error) {
  return exec_ ? exec_(db, sql, cb, arg, error) : sql3::kError;
}

const char* CSql3Engine::sql3_errmsg(sqlite3* db) {
  const char* e = errmsg_ ? errmsg_(db) : nullptr;
  return e ? e : "";
}

int CSql3Engine::sql3_blob_open(sqlite3* db, const char* database, const char* table, const char* column,
                                sql3::Int64 row, int flags, sqlite3_blob** blob) {
  return blob_open_ ? blob_open_(db, database, table, column, row, flags, blob) : sql3::kError;
}

int CSql3Engine::sql3_blob_close(sqlite3_blob* blob) { return blob_close_ ? blob_close_(blob) : sql3::kError; }

int CSql3Engine::sql3_blob_write(sqlite3_blob* blob, const void* data, int bytes, int offset) {
  return blob_write_ ? blob_write_(blob, data, bytes, offset) : sql3::kError;
}

int CSql3Engine::sql3_blob_read(sqlite3_blob* blob, void* data, int bytes, int offset) {
  return blob_read_ ? blob_read_(blob, data, bytes, offset) : sql3::kError;
}

int CSql3Engine::sql3_prepare_v2(sqlite3* db, const char* sql, int bytes, sqlite3_stmt** stmt, const char** tail) {
  return prepare_v2_ ? prepare_v2_(db, sql, bytes, stmt, tail) : sql3::kError;
}

int CSql3Engine::sql3_step(sqlite3_stmt* stmt) { return step_ ? step_(stmt) : sql3::kError; }

int CSql3Engine::sql3_finalize(sqlite3_stmt* stmt) { return finalize_ ? finalize_(stmt) : sql3::kError; }

int CSql3Engine::sql3_reset(sqlite3_stmt* stmt) { return reset_ ? reset_(stmt) : sql3::kError; }

int CSql3Engine::sql3_limit(sqlite3* db, int id, int value) { return limit_ ? limit_(db, id, value) : -1; }

int CSql3Engine::sql3_clear_bindings(sqlite3_stmt* stmt) {
  return clear_bindings_ ? clear_bindings_(stmt) : sql3::kError;
}

int CSql3Engine::sql3_bind_int64(sqlite3_stmt* stmt, int index, sql3::Int64 value) {
  return bind_int64_ ? bind_int64_(stmt, index, value) : sql3::kError;
}

int CSql3Engine::sql3_bind_blob(sqlite3_stmt* stmt, int index, const void* data, int bytes,
                                sql3::BlobDestructor destructor) {
  return bind_blob_ ? bind_blob_(stmt, index, data, bytes, destructor) : sql3::kError;
}

int CSql3Engine::sql3_bind_text(sqlite3_stmt* stmt, int index, const char* text, int bytes,
                                sql3::BlobDestructor destructor) {
  return bind_text_ ? bind_text_(stmt, index, text, bytes, destructor) : sql3::kError;
}

int CSql3Engine::sql3_column_count(sqlite3_stmt* stmt) { return column_count_ ? column_count_(stmt) : 0; }

const char* CSql3Engine::sql3_column_name(sqlite3_stmt* stmt, int column) {
  return column_name_ ? column_name_(stmt, column) : nullptr;
}

const char* CSql3Engine::sql3_column_text(sqlite3_stmt* stmt, int column, int* bytes) {
  *bytes = 0;
  if (!column_text_ || !column_bytes_) return nullptr;
  // the text first: converting the value may change its length
  const auto* text = reinterpret_cast<const char*>(column_text_(stmt, column));
  if (text) *bytes = column_bytes_(stmt, column);
  return text;
}

sql3::KeyCache* CSql3Engine::ReadyKeyCache() {
  if (!open_v2_ || !keys_->Bound()) return nullptr;
  if (keys_->ParamsState() == sql3::KeyCache::State::kUnknown) {
    // A keyed in-memory database tells the defaults without deriving anything.
    sqlite3* db = nullptr;
    sql3::CipherParams params;
    bool usable = open_v2_(":memory:", &db, sql3::kOpenReadWrite | sql3::kOpenCreate, nullptr) == sql3::kOk &&
                  exec_(db, "PRAGMA key = 'probe';", nullptr, nullptr, nullptr) == sql3::kOk &&
                  sql3::CipherParamsFrom([&](const char* s) { return FirstValue(db, s); }, params);
    if (db) close_(db);
    keys_->SetParams(usable ? &params : nullptr);
  }
  return keys_->ParamsState() == sql3::KeyCache::State::kUsable ? keys_.get() : nullptr;
}

std::string CSql3Engine::FirstValue(sqlite3* db, const char* statement) {
  std::string value;
  auto first = [](void* arg, int columns, char** values, char**) {
    auto* v = static_cast<std::string*>(arg);
    if (v->empty() && columns > 0 && values && values[0]) *v = values[0];
    return 0;
  };
  if (!exec_ || !db || exec_(db, statement, first, &value, nullptr) != sql3::kOk) return {};
  return value;
}

void CSql3Engine::_SetDefaultPassword(const char16_t* key) { defaultKey_ = key ? key : u""; }

int CSql3Engine::GetDefaultPassword(char16_t* buffer, int size) const {
  return ovn::CopyStringW(buffer, defaultKey_.c_str(), size);
}

int CSql3Engine::SqliteRowCallback(void* arg, int columns, char** values, char** names) {
  if (arg) static_cast<CSql3If*>(arg)->DbCallback(columns, values, names);
  return 0;
}

std::u16string CSql3Engine::DefaultLibraryPath() { return plat::Utf8ToUtf16(OVN_SQLITE_LIBRARY); }

void CSql3Engine::SetBusyTimeout(int milliseconds) { busyTimeoutMs_ = std::clamp(milliseconds, 0, kMaxBusyTimeoutMs); }

int CSql3Engine::BusyTimeoutFromRootFile(const std::u16string& rootIniFile) {
  int ms = plat::ini::GetInt(plat::Utf16ToUtf8(rootIniFile), "Orvane", "SqliteBusyTimeout", kDefaultBusyTimeoutMs);
  return std::clamp(ms, 0, kMaxBusyTimeoutMs);
}

std::u16string CSql3Engine::LibraryPathFromRootFile(const std::u16string& rootIniFile) {
  std::u16string name = plat::ini::GetW(rootIniFile, u"Orvane", u"SqliteLibrary");
  if (name.empty()) return DefaultLibraryPath();
  std::filesystem::path p = plat::PathFromWide(name);
  if (p.has_parent_path()) return name;
  return plat::WideFromPath(std::filesystem::path(OVN_SQLITE_LIBRARY).parent_path() / p);
}
