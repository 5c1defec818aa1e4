// A stand-in SQLite library for the binding tests: every entry point fails, and the open
// flags are recorded. Built once whole and once without sqlite3_bind_blob.
#include "platform/module/Export.h"

struct sqlite3;

extern "C" __attribute__((visibility("default"))) int gStubOpenFlags;
int gStubOpenFlags = -1;

OVN_EXPORT int sqlite3_open_v2(const char*, sqlite3** db, int flags, const char*) {
  gStubOpenFlags = flags;
  *db = nullptr;
  return 14;  // cannot open
}
OVN_EXPORT int sqlite3_close(void*) { return 0; }
OVN_EXPORT void* sqlite3_malloc(int) { return nullptr; }
OVN_EXPORT void sqlite3_free(void*) {}
OVN_EXPORT int sqlite3_exec(void*, const char*, void*, void*, char**) { return 1; }
OVN_EXPORT const char* sqlite3_errmsg(void*) { return "stub"; }
OVN_EXPORT int sqlite3_blob_open(void*, const char*, const char*, const char*, long long, int, void**) { return 1; }
OVN_EXPORT int sqlite3_blob_close(void*) { return 0; }
OVN_EXPORT int sqlite3_blob_write(void*, const void*, int, int) { return 1; }
OVN_EXPORT int sqlite3_blob_read(void*, void*, int, int) { return 1; }
OVN_EXPORT int sqlite3_prepare_v2(void*, const char*, int, void**, const char**) { return 1; }
OVN_EXPORT int sqlite3_step(void*) { return 1; }
OVN_EXPORT int sqlite3_finalize(void*) { return 0; }
OVN_EXPORT int sqlite3_bind_text(void*, int, const char*, int, void (*)(void*)) { return 1; }
OVN_EXPORT int sqlite3_column_count(void*) { return 0; }
OVN_EXPORT const char* sqlite3_column_name(void*, int) { return nullptr; }
OVN_EXPORT const unsigned char* sqlite3_column_text(void*, int) { return nullptr; }
OVN_EXPORT int sqlite3_column_bytes(void*, int) { return 0; }
#ifndef STUB_WITHOUT_BIND_BLOB
OVN_EXPORT int sqlite3_bind_blob(void*, int, const void*, int, void (*)(void*)) { return 1; }
#endif
