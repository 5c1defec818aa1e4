/* The entry points of DsBridge.so, usable from C and C++. A session handle comes from
 * DbIf_OpenSession and is passed first to every other DbIf_ call; a null, closed or
 * forged handle makes a call return its failure value (0; -1 for
 * DbIf_GetColumnForCustomSetting) without touching any argument. The unprefixed twins act
 * on the module's own default session.
 *
 * Texts are NUL-terminated UTF-16. Every output text travels with its buffer's room in
 * characters (terminator included) and an optional length: a text that does not fit is
 * refused (the failure value and an empty buffer) and its length is still given, so the
 * caller can retry with room for length + 1. In/out buffers are read within their room.
 *
 * Windows for filling are list sinks registered by the caller (platform/ui/ListSink.h);
 * a value that names no registered sink counts as no window. */
#ifndef DSBRIDGE_DBIF_H
#define DSBRIDGE_DBIF_H

#include <stdint.h>

#ifdef __cplusplus
#include "platform/module/Export.h"
#define DBIF_API OVN_EXPORT
typedef char16_t DBIF_CHAR;
#else
#include <uchar.h>
#define DBIF_API extern
typedef char16_t DBIF_CHAR;
#endif

typedef struct DbIfSessionTag* DBIF_SESSION;
typedef void* DBIF_WINDOW;
typedef void* DBIF_TREEITEM;

/* The connection record of DbIf_OpenConnection; the error text follows the record, in as
 * many characters as the caller says it has room for. */
typedef struct DBIF_CONNECTION {
  int32_t kind; /* 0 server database, 1 and 2 Access database files */
  DBIF_CHAR name[500];
  int32_t useCredentials;
  DBIF_CHAR user[200];
  DBIF_CHAR password[200];
  DBIF_CHAR database[200];
} DBIF_CONNECTION;

/* Called when the user asks for help on a wizard page, with the page's topic name. */
typedef void (*DBIF_HELP_CALLBACK)(void* context, const char* topic);

/* Session and settings. */
DBIF_API DBIF_SESSION DbIf_OpenSession(void);
DBIF_API int DbIf_CloseSession(DBIF_SESSION s);
DBIF_API int DbIf_SetWorkingDirectory(DBIF_SESSION s, const DBIF_CHAR* folder);
DBIF_API int DbIf_DisableSetWorkingDirectory(DBIF_SESSION s, int flag);
DBIF_API void DbIf_SetDebugLevel(DBIF_SESSION s, int level, const DBIF_CHAR* file);
DBIF_API int DbIf_AllowDynamicCursorType(DBIF_SESSION s, int flag);
DBIF_API int DbIf_OverrideCursorType(DBIF_SESSION s, int type);
DBIF_API int DbIf_EnableCustomColumnSettings(DBIF_SESSION s, const DBIF_CHAR* settings);
DBIF_API int DbIf_GetColumnForCustomSetting(DBIF_SESSION s, const DBIF_CHAR* name, DBIF_CHAR* column, int size,
                                            int* length);

/* Language. */
DBIF_API int DbIf_LoadLanguageByCode(DBIF_SESSION s, int code);
DBIF_API int DbIf_LoadLanguageByName(DBIF_SESSION s, const DBIF_CHAR* name);
DBIF_API int DbIf_EnumLanguages(DBIF_SESSION s, DBIF_WINDOW window, int listBox);
DBIF_API int DbIf_EnumLanguageFiles(DBIF_SESSION s, const DBIF_CHAR* folder);

/* Aliases. */
DBIF_API int DbIf_OpenAlias(DBIF_SESSION s, DBIF_CHAR* name, int size);
DBIF_API int DbIf_SaveAlias(DBIF_SESSION s, const DBIF_CHAR* name);
DBIF_API int DbIf_DeleteAlias(DBIF_SESSION s, const DBIF_CHAR* name);
DBIF_API int DbIf_RenameAlias(DBIF_SESSION s, const DBIF_CHAR* oldName, const DBIF_CHAR* newName);
DBIF_API int DbIf_IsAliasNameUnique(DBIF_SESSION s, const DBIF_CHAR* name);
DBIF_API int DbIf_EnumAliasNames(DBIF_SESSION s, DBIF_WINDOW window, int listBox);
DBIF_API int DbIf_EnumAliasNamesTC(DBIF_SESSION s, DBIF_WINDOW tree, DBIF_TREEITEM parent, int image);

/* Data source and definition. */
DBIF_API int DbIf_SetSourceName(DBIF_SESSION s, const DBIF_CHAR* name);
DBIF_API int DbIf_GetSourceName(DBIF_SESSION s, DBIF_CHAR* name, int size, int* length);
DBIF_API int DbIf_OpenConnection(DBIF_SESSION s, DBIF_CONNECTION* record, int errorChars);
DBIF_API int DbIf_OpenSource(DBIF_SESSION s);
DBIF_API int DbIf_CloseSource(DBIF_SESSION s);
DBIF_API int DbIf_IsUnicodeDatabase(DBIF_SESSION s);
DBIF_API int DbIf_SetSelectList(DBIF_SESSION s, const DBIF_CHAR* list);
DBIF_API int DbIf_SetSelectListEx(DBIF_SESSION s, const DBIF_CHAR* list, int run);
DBIF_API int DbIf_GetSelectList(DBIF_SESSION s, DBIF_CHAR* list, int size, int* length);
DBIF_API int DbIf_ClearSelectList(DBIF_SESSION s);
DBIF_API int DbIf_ChangeSelectedColumnPosition(DBIF_SESSION s, int from, int to);
DBIF_API int DbIf_SetFilter(DBIF_SESSION s, const DBIF_CHAR* filter);
DBIF_API int DbIf_ClearFilter(DBIF_SESSION s);
DBIF_API int DbIf_GetFilter(DBIF_SESSION s, DBIF_CHAR* filter, int size, int* length);
DBIF_API int DbIf_ApplyFilter(DBIF_SESSION s);
DBIF_API int DbIf_GetSqlQuery(DBIF_SESSION s, DBIF_CHAR* query, int size, int* length);
DBIF_API int DbIf_IsSqlQueryOK(DBIF_SESSION s);
DBIF_API int DbIf_PreExecuteQuery(DBIF_SESSION s);
DBIF_API int DbIf_GetNoRecordsInDatabase(DBIF_SESSION s);
DBIF_API int DbIf_GetColumnType(DBIF_SESSION s, const DBIF_CHAR* column);
DBIF_API int DbIf_ColumnTypeToString(DBIF_SESSION s, int type, DBIF_CHAR* name, int size, int* length);

/* Filling the caller's controls. */
DBIF_API int DbIf_EnumTables(DBIF_SESSION s, DBIF_WINDOW window, int listBox);
DBIF_API int DbIf_EnumTablesEx(DBIF_SESSION s, DBIF_WINDOW window, int listBox, int kind);
DBIF_API int DbIf_EnumTablesTC(DBIF_SESSION s, DBIF_WINDOW tree, DBIF_TREEITEM parent, int image, int definedOnly);
DBIF_API int DbIf_EnumColumns(DBIF_SESSION s, DBIF_WINDOW window, const DBIF_CHAR* table, int listBox);
DBIF_API int DbIf_EnumColumnsTC(DBIF_SESSION s, DBIF_WINDOW tree, const DBIF_CHAR* table, DBIF_TREEITEM parent,
                                int image, int selectedOnly);
DBIF_API int DbIf_EnumTablesColumns(DBIF_SESSION s, DBIF_WINDOW window, int listBox);

/* Rows, values and statements. */
DBIF_API int DbIf_ExecuteStatement(DBIF_SESSION s, const DBIF_CHAR* statement);
DBIF_API int DbIf_ExecuteQueryReturnFields(DBIF_SESSION s, const DBIF_CHAR* query, int keep, DBIF_CHAR* fields,
                                           int size, int* length);
DBIF_API int DbIf_FreeDataQuery(DBIF_SESSION s);
DBIF_API int DbIf_GetFirstRowValue(DBIF_SESSION s, DBIF_CHAR* row, int size, int* length, const DBIF_CHAR* separator,
                                   const DBIF_CHAR* empty);
DBIF_API int DbIf_GetFirstRowValueEx(DBIF_SESSION s, DBIF_CHAR* row, int size, int* length,
                                     const DBIF_CHAR* separator, const DBIF_CHAR* empty, int fallBack);
DBIF_API int DbIf_GetNextRowValue(DBIF_SESSION s, DBIF_CHAR* row, int size, int* length, const DBIF_CHAR* separator,
                                  const DBIF_CHAR* empty);
DBIF_API int DbIf_AppendRowValue(DBIF_SESSION s, const DBIF_CHAR* values, const DBIF_CHAR* separator);
DBIF_API int DbIf_DeleteRowValue(DBIF_SESSION s, const DBIF_CHAR* values, const DBIF_CHAR* separator);
DBIF_API int DbIf_ModifyRowValue(DBIF_SESSION s, const DBIF_CHAR* current, const DBIF_CHAR* values,
                                 const DBIF_CHAR* separator, const DBIF_CHAR* ignored);
DBIF_API int DbIf_ModifyRowValueEx(DBIF_SESSION s, const DBIF_CHAR* current, const DBIF_CHAR* values,
                                   const DBIF_CHAR* separator, const DBIF_CHAR* ignored, const DBIF_CHAR* keyColumns);
/* Copies at most `size` bytes; `length` receives the bytes copied, 0 for an empty value,
 * -1 when the query failed or the source cannot be opened. */
DBIF_API int DbIf_GetBinaryValue(DBIF_SESSION s, const DBIF_CHAR* keys, const DBIF_CHAR* column,
                                 const DBIF_CHAR* separator, void* buffer, int size, int* length);
DBIF_API int DbIf_PutBinaryValue(DBIF_SESSION s, const DBIF_CHAR* keys, const DBIF_CHAR* column,
                                 const DBIF_CHAR* separator, const void* data, int length);

/* Wizards and dialogs. */
DBIF_API int DbIf_AliasWizard(DBIF_SESSION s, DBIF_CHAR* alias, int aliasSize, DBIF_CHAR* source, int sourceSize);
DBIF_API int DbIf_AliasWizardEx(DBIF_SESSION s, DBIF_CHAR* alias, int aliasSize, DBIF_CHAR* source, int sourceSize,
                                DBIF_HELP_CALLBACK help, void* helpContext);
DBIF_API int DbIf_ConnectionWizard(DBIF_SESSION s, DBIF_CHAR* alias, int aliasSize, DBIF_CHAR* source,
                                   int sourceSize);
DBIF_API int DbIf_ConnectionWizardEx(DBIF_SESSION s, DBIF_CHAR* alias, int aliasSize, DBIF_CHAR* source,
                                     int sourceSize, DBIF_HELP_CALLBACK help, void* helpContext);
DBIF_API int DbIf_DataSourceSelection(DBIF_SESSION s, DBIF_CHAR* source, int size);

/* The twins on the default session. */
DBIF_API int AliasWizard(DBIF_CHAR* alias, int aliasSize, DBIF_CHAR* source, int sourceSize);
DBIF_API int AliasWizardEx(DBIF_CHAR* alias, int aliasSize, DBIF_CHAR* source, int sourceSize,
                           DBIF_HELP_CALLBACK help, void* helpContext);
DBIF_API int AppendRowValue(const DBIF_CHAR* values, const DBIF_CHAR* separator);
DBIF_API int ApplyFilter(void);
DBIF_API int ClearFilter(void);
DBIF_API int ClearSelectList(void);
DBIF_API int CloseSource(void);
DBIF_API int ColumnTypeToString(int type, DBIF_CHAR* name, int size, int* length);
DBIF_API int ConnectionWizard(DBIF_CHAR* alias, int aliasSize, DBIF_CHAR* source, int sourceSize);
DBIF_API int ConnectionWizardEx(DBIF_CHAR* alias, int aliasSize, DBIF_CHAR* source, int sourceSize,
                                DBIF_HELP_CALLBACK help, void* helpContext);
DBIF_API int DataSourceSelection(DBIF_CHAR* source, int size);
DBIF_API int DeleteAlias(const DBIF_CHAR* name);
DBIF_API int DeleteRowValue(const DBIF_CHAR* values, const DBIF_CHAR* separator);
DBIF_API int DisableSetWorkingDirectory(int flag);
DBIF_API int EnumAliasNames(DBIF_WINDOW window, int listBox);
DBIF_API int EnumAliasNamesTC(DBIF_WINDOW tree, DBIF_TREEITEM parent, int image);
DBIF_API int EnumColumns(DBIF_WINDOW window, const DBIF_CHAR* table, int listBox);
DBIF_API int EnumColumnsTC(DBIF_WINDOW tree, const DBIF_CHAR* table, DBIF_TREEITEM parent, int image,
                           int selectedOnly);
DBIF_API int EnumLanguageFiles(const DBIF_CHAR* folder);
DBIF_API int EnumLanguages(DBIF_WINDOW window, int listBox);
DBIF_API int EnumTables(DBIF_WINDOW window, int listBox);
DBIF_API int EnumTablesColumns(DBIF_WINDOW window, int listBox);
DBIF_API int EnumTablesTC(DBIF_WINDOW tree, DBIF_TREEITEM parent, int image, int definedOnly);
DBIF_API int ExecuteQueryReturnFields(const DBIF_CHAR* query, int keep, DBIF_CHAR* fields, int size, int* length);
DBIF_API int ExecuteStatement(const DBIF_CHAR* statement);
DBIF_API int FreeDataQuery(void);
DBIF_API int GetBinaryValue(const DBIF_CHAR* keys, const DBIF_CHAR* column, const DBIF_CHAR* separator, void* buffer,
                            int size, int* length);
DBIF_API int GetColumnType(const DBIF_CHAR* column);
DBIF_API int GetFilter(DBIF_CHAR* filter, int size, int* length);
DBIF_API int GetFirstRowValue(DBIF_CHAR* row, int size, int* length, const DBIF_CHAR* separator,
                              const DBIF_CHAR* empty);
DBIF_API int GetNextRowValue(DBIF_CHAR* row, int size, int* length, const DBIF_CHAR* separator,
                             const DBIF_CHAR* empty);
DBIF_API int GetNoRecordsInDatabase(void);
DBIF_API int GetSelectList(DBIF_CHAR* list, int size, int* length);
DBIF_API int GetSourceName(DBIF_CHAR* name, int size, int* length);
DBIF_API int GetSqlQuery(DBIF_CHAR* query, int size, int* length);
DBIF_API int IsAliasNameUnique(const DBIF_CHAR* name);
DBIF_API int IsSqlQueryOK(void);
DBIF_API int IsUnicodeDatabase(void);
DBIF_API int LoadLanguageByCode(int code);
DBIF_API int LoadLanguageByName(const DBIF_CHAR* name);
DBIF_API int ModifyRowValue(const DBIF_CHAR* current, const DBIF_CHAR* values, const DBIF_CHAR* separator,
                            const DBIF_CHAR* ignored);
DBIF_API int ModifyRowValueEx(const DBIF_CHAR* current, const DBIF_CHAR* values, const DBIF_CHAR* separator,
                              const DBIF_CHAR* ignored, const DBIF_CHAR* keyColumns);
DBIF_API int OpenAlias(DBIF_CHAR* name, int size);
DBIF_API int OpenConnection(DBIF_CONNECTION* record, int errorChars);
DBIF_API int OpenSource(void);
DBIF_API int OverrideCursorType(int type);
DBIF_API int PreExecuteQuery(void);
DBIF_API int PutBinaryValue(const DBIF_CHAR* keys, const DBIF_CHAR* column, const DBIF_CHAR* separator,
                            const void* data, int length);
DBIF_API int RenameAlias(const DBIF_CHAR* oldName, const DBIF_CHAR* newName);
DBIF_API int SaveAlias(const DBIF_CHAR* name);
DBIF_API void SetDebugLevel(int level, const DBIF_CHAR* file);
DBIF_API int SetFilter(const DBIF_CHAR* filter);
DBIF_API int SetSelectList(const DBIF_CHAR* list);
DBIF_API int SetSelectListEx(const DBIF_CHAR* list, int run);
DBIF_API int SetSourceName(const DBIF_CHAR* name);
DBIF_API int SetWorkingDirectory(const DBIF_CHAR* folder);

#endif
