// The unprefixed twins: each calls its DbIf_ namesake on the module's default session,
// one caller at a time. Exported through the module's version script; the calls inside
// bind to the module's own entry points.
#include "modules/dsbridge/entry/DbIfCall.h"

using namespace dsbridge;

int AliasWizard(DBIF_CHAR* alias, int aliasSize, DBIF_CHAR* source, int sourceSize) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_AliasWizard(h, alias, aliasSize, source, sourceSize); });
}

int AliasWizardEx(DBIF_CHAR* alias, int aliasSize, DBIF_CHAR* source, int sourceSize, DBIF_HELP_CALLBACK help, void* helpContext) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_AliasWizardEx(h, alias, aliasSize, source, sourceSize, help, helpContext); });
}

int AppendRowValue(const DBIF_CHAR* values, const DBIF_CHAR* separator) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_AppendRowValue(h, values, separator); });
}

int ApplyFilter(void) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_ApplyFilter(h); });
}

int ClearFilter(void) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_ClearFilter(h); });
}

int ClearSelectList(void) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_ClearSelectList(h); });
}

int CloseSource(void) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_CloseSource(h); });
}

int ColumnTypeToString(int type, DBIF_CHAR* name, int size, int* length) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_ColumnTypeToString(h, type, name, size, length); });
}

int ConnectionWizard(DBIF_CHAR* alias, int aliasSize, DBIF_CHAR* source, int sourceSize) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_ConnectionWizard(h, alias, aliasSize, source, sourceSize); });
}

int ConnectionWizardEx(DBIF_CHAR* alias, int aliasSize, DBIF_CHAR* source, int sourceSize, DBIF_HELP_CALLBACK help, void* helpContext) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_ConnectionWizardEx(h, alias, aliasSize, source, sourceSize, help, helpContext); });
}

int DataSourceSelection(DBIF_CHAR* source, int size) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_DataSourceSelection(h, source, size); });
}

int DeleteAlias(const DBIF_CHAR* name) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_DeleteAlias(h, name); });
}

int DeleteRowValue(const DBIF_CHAR* values, const DBIF_CHAR* separator) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_DeleteRowValue(h, values, separator); });
}

int DisableSetWorkingDirectory(int flag) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_DisableSetWorkingDirectory(h, flag); });
}

int EnumAliasNames(DBIF_WINDOW window, int listBox) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_EnumAliasNames(h, window, listBox); });
}

int EnumAliasNamesTC(DBIF_WINDOW tree, DBIF_TREEITEM parent, int image) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_EnumAliasNamesTC(h, tree, parent, image); });
}

int EnumColumns(DBIF_WINDOW window, const DBIF_CHAR* table, int listBox) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_EnumColumns(h, window, table, listBox); });
}

int EnumColumnsTC(DBIF_WINDOW tree, const DBIF_CHAR* table, DBIF_TREEITEM parent, int image, int selectedOnly) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_EnumColumnsTC(h, tree, table, parent, image, selectedOnly); });
}

int EnumLanguageFiles(const DBIF_CHAR* folder) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_EnumLanguageFiles(h, folder); });
}

int EnumLanguages(DBIF_WINDOW window, int listBox) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_EnumLanguages(h, window, listBox); });
}

int EnumTables(DBIF_WINDOW window, int listBox) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_EnumTables(h, window, listBox); });
}

int EnumTablesColumns(DBIF_WINDOW window, int listBox) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_EnumTablesColumns(h, window, listBox); });
}

int EnumTablesTC(DBIF_WINDOW tree, DBIF_TREEITEM parent, int image, int definedOnly) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_EnumTablesTC(h, tree, parent, image, definedOnly); });
}

int ExecuteQueryReturnFields(const DBIF_CHAR* query, int keep, DBIF_CHAR* fields, int size, int* length) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_ExecuteQueryReturnFields(h, query, keep, fields, size, length); });
}

int ExecuteStatement(const DBIF_CHAR* statement) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_ExecuteStatement(h, statement); });
}

int FreeDataQuery(void) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_FreeDataQuery(h); });
}

int GetBinaryValue(const DBIF_CHAR* keys, const DBIF_CHAR* column, const DBIF_CHAR* separator, void* buffer, int size, int* length) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_GetBinaryValue(h, keys, column, separator, buffer, size, length); });
}

int GetColumnType(const DBIF_CHAR* column) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_GetColumnType(h, column); });
}

int GetFilter(DBIF_CHAR* filter, int size, int* length) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_GetFilter(h, filter, size, length); });
}

int GetFirstRowValue(DBIF_CHAR* row, int size, int* length, const DBIF_CHAR* separator, const DBIF_CHAR* empty) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_GetFirstRowValue(h, row, size, length, separator, empty); });
}

int GetNextRowValue(DBIF_CHAR* row, int size, int* length, const DBIF_CHAR* separator, const DBIF_CHAR* empty) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_GetNextRowValue(h, row, size, length, separator, empty); });
}

int GetNoRecordsInDatabase(void) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_GetNoRecordsInDatabase(h); });
}

int GetSelectList(DBIF_CHAR* list, int size, int* length) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_GetSelectList(h, list, size, length); });
}

int GetSourceName(DBIF_CHAR* name, int size, int* length) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_GetSourceName(h, name, size, length); });
}

int GetSqlQuery(DBIF_CHAR* query, int size, int* length) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_GetSqlQuery(h, query, size, length); });
}

int IsAliasNameUnique(const DBIF_CHAR* name) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_IsAliasNameUnique(h, name); });
}

int IsSqlQueryOK(void) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_IsSqlQueryOK(h); });
}

int IsUnicodeDatabase(void) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_IsUnicodeDatabase(h); });
}

int LoadLanguageByCode(int code) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_LoadLanguageByCode(h, code); });
}

int LoadLanguageByName(const DBIF_CHAR* name) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_LoadLanguageByName(h, name); });
}

int ModifyRowValue(const DBIF_CHAR* current, const DBIF_CHAR* values, const DBIF_CHAR* separator, const DBIF_CHAR* ignored) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_ModifyRowValue(h, current, values, separator, ignored); });
}

int ModifyRowValueEx(const DBIF_CHAR* current, const DBIF_CHAR* values, const DBIF_CHAR* separator, const DBIF_CHAR* ignored, const DBIF_CHAR* keyColumns) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_ModifyRowValueEx(h, current, values, separator, ignored, keyColumns); });
}

int OpenAlias(DBIF_CHAR* name, int size) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_OpenAlias(h, name, size); });
}

int OpenConnection(DBIF_CONNECTION* record, int errorChars) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_OpenConnection(h, record, errorChars); });
}

int OpenSource(void) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_OpenSource(h); });
}

int OverrideCursorType(int type) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_OverrideCursorType(h, type); });
}

int PreExecuteQuery(void) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_PreExecuteQuery(h); });
}

int PutBinaryValue(const DBIF_CHAR* keys, const DBIF_CHAR* column, const DBIF_CHAR* separator, const void* data, int length) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_PutBinaryValue(h, keys, column, separator, data, length); });
}

int RenameAlias(const DBIF_CHAR* oldName, const DBIF_CHAR* newName) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_RenameAlias(h, oldName, newName); });
}

int SaveAlias(const DBIF_CHAR* name) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_SaveAlias(h, name); });
}

void SetDebugLevel(int level, const DBIF_CHAR* file) {
  OnDefaultSession([&](DBIF_SESSION h) { DbIf_SetDebugLevel(h, level, file); return 0; });
}

int SetFilter(const DBIF_CHAR* filter) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_SetFilter(h, filter); });
}

int SetSelectList(const DBIF_CHAR* list) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_SetSelectList(h, list); });
}

int SetSelectListEx(const DBIF_CHAR* list, int run) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_SetSelectListEx(h, list, run); });
}

int SetSourceName(const DBIF_CHAR* name) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_SetSourceName(h, name); });
}

int SetWorkingDirectory(const DBIF_CHAR* folder) {
  return OnDefaultSession([&](DBIF_SESSION h) { return DbIf_SetWorkingDirectory(h, folder); });
}
