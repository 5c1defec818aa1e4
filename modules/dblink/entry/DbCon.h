// The entry points of the database connection module. All texts are UTF-16. A session
// handle comes from DbCon_OpenSession(Ex) and is passed to every other call; a null,
// closed or forged handle gets the call's failure value and nothing else happens.
// Memory blocks returned to the caller hold a terminated text; the caller frees them.
//
// Record texts join a record's values with the separator. A value that holds the
// separator, a double quote, a carriage return or a line feed is put between double
// quotes with its double quotes doubled, so that no value can shift the ones after it;
// dblink::SplitRecordText (RecordText.h) takes such a text apart again.
#pragma once
#include <cstdint>

#include "modules/dblink/settings/SettingDispatch.h"
#include "platform/memory/GlobalMem.h"
#include "platform/module/Export.h"

struct DbConHandleBlock;
using DbConHandle = DbConHandleBlock*;

// Sizes, in characters with the terminator, of the output buffers that have no size
// argument: the module never writes more than this into them.
constexpr int DBCON_NAME_BUFFER_CHARS = 260;
constexpr int DBCON_INFO_BUFFER_CHARS = 4096;

OVN_EXPORT DbConHandle DbCon_OpenSession(std::intptr_t user, int libraryFlag, void* window,
                                         const char16_t* connectionFolder);
OVN_EXPORT DbConHandle DbCon_OpenSessionEx(std::intptr_t user, int libraryFlag, void* window,
                                           const char16_t* connectionFolder, const char16_t* moduleFolder);
OVN_EXPORT int DbCon_SetWriteSettingCALLBACK(DbConHandle h, DbConWriteSettingCallback callback);
OVN_EXPORT int DbCon_SetReadSettingCALLBACK(DbConHandle h, DbConReadSettingCallback callback);
OVN_EXPORT int DbCon_CloseSession(DbConHandle h);
OVN_EXPORT int DbCon_SetLanguage(DbConHandle h, const char16_t* language);
// `name` holds DBCON_NAME_BUFFER_CHARS characters.
OVN_EXPORT int DbCon_StartWizard(DbConHandle h, char16_t* name, int mode, int value);
OVN_EXPORT plat::HGLOBAL DbCon_GetConnectionNames(DbConHandle h, char16_t separator);
// Opening another connection while one is open closes the open one first.
OVN_EXPORT int DbCon_OpenConnection(DbConHandle h, const char16_t* name);
// Each buffer holds DBCON_INFO_BUFFER_CHARS characters; the connection string comes
// without its password, ODBC and APP entries.
OVN_EXPORT int DbCon_GetInformation(DbConHandle h, char16_t* kindName, char16_t* fileName, char16_t* connectString,
                                    char16_t* tables);
OVN_EXPORT int DbCon_CloseConnection(DbConHandle h);
OVN_EXPORT plat::HGLOBAL DbCon_GetDatabaseColumns(DbConHandle h, char16_t separator, int alias);
OVN_EXPORT int DbCon_GetFirstQueryRecord(DbConHandle h, char16_t separator, char16_t* buffer, int size);
OVN_EXPORT int DbCon_GetNextRecord(DbConHandle h, int restart, char16_t separator, char16_t* buffer, int size);
OVN_EXPORT int DbCon_GetNoRecords(DbConHandle h);
OVN_EXPORT int DbCon_ExecuteQueryReturnData(DbConHandle h, const char16_t* statement, char16_t separator,
                                            char16_t* buffer, int size);
OVN_EXPORT int DbCon_ExecuteQuery(DbConHandle h, const char16_t* statement);
// The column's SQL data type code; 0 when there is no such column (the last error then
// names it) or the query cannot be opened.
OVN_EXPORT int DbCon_GetColumnType(DbConHandle h, const char16_t* column);
OVN_EXPORT int DbCon_GetLastError(DbConHandle h, char16_t* buffer, int size);
OVN_EXPORT int DbCon_EnableCustomColumnSettings(DbConHandle h, const char16_t* settings);
// `buffer` holds DBCON_NAME_BUFFER_CHARS characters.
OVN_EXPORT int DbCon_GetColumnForCustomSetting(DbConHandle h, const char16_t* setting, char16_t* buffer);
// The text a connection file keeps for the setting `key` of section Main: for Password and
// OdbcConnectionString the secret goes to this user's secret store and `out` gets only its
// reference; other keys are copied. 1 when `out` (of `size` characters) holds it, else 0.
OVN_EXPORT int DbCon_ProtectSettingValue(DbConHandle h, const char16_t* key, const char16_t* plain, char16_t* out,
                                         int size);
// Deletes the secret that a text of DbCon_ProtectSettingValue refers to, for a caller whose
// file did not come to be; 1 when no such secret is left (also for a text without one).
OVN_EXPORT int DbCon_ForgetProtectedValue(DbConHandle h, const char16_t* stored);
