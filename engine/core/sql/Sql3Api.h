// The SQLite entry points the layer binds at run time, declared here so that nothing
// links against the library itself: the engine loads whichever build a setting names.
#pragma once
#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_blob;

namespace sql3 {

using Int64 = long long;
using ExecCallback = int (*)(void* arg, int columns, char** values, char** names);
using BlobDestructor = void (*)(void*);

using FnOpenV2 = int (*)(const char* path, sqlite3** db, int flags, const char* vfs);
using FnClose = int (*)(sqlite3* db);
using FnMalloc = void* (*)(int bytes);
using FnFree = void (*)(void* p);
using FnExec = int (*)(sqlite3* db, const char* sql, ExecCallback cb, void* arg, char** error);
using FnErrmsg = const char* (*)(sqlite3* db);
using FnBlobOpen = int (*)(sqlite3* db, const char* database, const char* table, const char* column, Int64 row,
                           int flags, sqlite3_blob** blob);
using FnBlobClose = int (*)(sqlite3_blob* blob);
using FnBlobWrite = int (*)(sqlite3_blob* blob, const void* data, int bytes, int offset);
using FnBlobRead = int (*)(sqlite3_blob* blob, void* data, int bytes, int offset);
using FnPrepareV2 = int (*)(sqlite3* db, const char* sql, int bytes, sqlite3_stmt** stmt, const char** tail);
using FnStep = int (*)(sqlite3_stmt* stmt);
using FnFinalize = int (*)(sqlite3_stmt* stmt);
using FnReset = int (*)(sqlite3_stmt* stmt);
using FnClearBindings = int (*)(sqlite3_stmt* stmt);
using FnBindBlob = int (*)(sqlite3_stmt* stmt, int index, const void* data, int bytes, BlobDestructor destructor);
using FnBindText = int (*)(sqlite3_stmt* stmt, int index, const char* text, int bytes, BlobDestructor destructor);
using FnBindInt64 = int (*)(sqlite3_stmt* stmt, int index, Int64 value);
using FnColumnCount = int (*)(sqlite3_stmt* stmt);
using FnColumnName = const char* (*)(sqlite3_stmt* stmt, int column);
using FnColumnText = const unsigned char* (*)(sqlite3_stmt* stmt, int column);
using FnColumnBytes = int (*)(sqlite3_stmt* stmt, int column);
using FnLimit = int (*)(sqlite3* db, int id, int value);

// Result codes and flags of the published library interface.
constexpr int kOk = 0;
constexpr int kError = 1;
constexpr int kBusy = 5;
constexpr int kLocked = 6;
constexpr int kNotADatabase = 26;
constexpr int kRow = 100;
constexpr int kDone = 101;

constexpr int kOpenReadOnly = 0x01;
constexpr int kOpenReadWrite = 0x02;
constexpr int kOpenCreate = 0x04;
constexpr int kOpenExclusive = 0x10;
// The connection takes no lock of its own on each call (the caller keeps it to one thread at a time).
constexpr int kOpenNoMutex = 0x8000;

// The limit on how deeply triggers may run inside one another (sqlite3_limit); at 0 no
// trigger runs at all.
constexpr int kLimitTriggerDepth = 10;

// Destructor value that tells the library to take its own copy of bound data.
inline BlobDestructor TransientDestructor() { return reinterpret_cast<BlobDestructor>(static_cast<intptr_t>(-1)); }
// Destructor value that tells the library the bound data stays put until it is unbound.
inline BlobDestructor StaticDestructor() { return nullptr; }

}  // namespace sql3
