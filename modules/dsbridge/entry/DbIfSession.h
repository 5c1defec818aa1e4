// One session of the module: its language texts, its data-source core (definition, both
// connections, alias-store folder, trace) and the working-folder lock. It offers one
// operation for each entry point; the wizard pages call them directly. Texts in and out
// are the module's own strings: the entry points copy to and from the caller's buffers.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modules/dsbridge/core/DbIfCore.h"
#include "modules/dsbridge/lang/Language.h"

namespace plat {
class IListSink;
}

namespace dsbridge {

struct DbIfConnection;


class CDbIfSession {
 public:
  CDbIfSession();
  ~CDbIfSession();
  CDbIfSession(const CDbIfSession&) = delete;
  CDbIfSession& operator=(const CDbIfSession&) = delete;

  CLanguage& Language() { return *language_; }
  CDbIfCore& Core() { return *core_; }
  CDBSource& Source();
  // Held by every entry point for the length of its call.
  std::recursive_mutex& Mutex() { return mutex_; }

  // The caller's help while a wizard of an ...Ex entry point runs: called with the topic
  // name of the page the user asks help for. Empty: none.
  std::function<void(const char* topic)> help;

  // Dialogs, modal on the caller's thread; failure at once without an application that
  // shows widgets.
  int AliasWizardEx(std::u16string& aliasName, std::u16string& sourceName);
  int ConnectionWizardEx(std::u16string& aliasName, std::u16string& sourceName);
  int DataSourceSelection(std::u16string& sourceName);
  // Empty folder: the user locates the alias database; 0 without a user interface.
  int SetWorkingDirectory(std::u16string_view folder);

  // Definition and filter.
  int SetSourceName(std::u16string_view name);
  int GetSourceName(std::u16string& out);
  int SetAliasName(std::u16string_view name);
  int GetAliasName(std::u16string& out);
  int GetTables(std::u16string& out);
  int SetUnicode(int flag);
  int IsUnicodeDatabase();
  int SetSelectList(std::u16string_view list);
  int SetSelectListEx(std::u16string_view list, bool run);
  int GetSelectList(std::u16string& out, bool convert);
  int ClearSelectList();
  int ChangeSelectedColumnPosition(int from, int to);
  int SetFilter(std::u16string_view filter);
  int ClearFilter();
  int GetFilter(std::u16string& out, bool sessionForm);
  int ApplyFilter();
  int GetSqlQuery(std::u16string& out);
  int EnableCustomColumnSettings(std::u16string_view text);
  int GetColumnForCustomSetting(std::u16string_view name, std::u16string& out);
  int ColumnTypeToString(int code, std::u16string& out);
  int GetColumnType(std::u16string_view name);

  // Source, statements and rows.
  int OpenSource();
  int CloseSource();
  int IsConnected();
  int AllowDynamicCursorType(int flag);
  int OverrideCursorType(int type);
  int PreExecuteQuery();
  int ExecuteStatement(std::u16string_view text);
  int ExecuteQueryReturnFields(std::u16string_view query, bool keep, std::u16string& out);
  int FreeDataQuery();
  int GetNoRecordsInDatabase();
  int CountQueryRows();
  int IsSqlQueryOK();
  int GetFirstRowValueEx(std::u16string& out, std::u16string_view separator, std::u16string_view empty, int fallBack);
  int GetNextRowValue(std::u16string& out, std::u16string_view separator, std::u16string_view empty);
  // The row's values one by one, so that no value can be taken for a separator.
  int GetRowCells(std::vector<std::u16string>& out, std::u16string_view empty, bool first);
  int AppendRowValue(std::u16string_view values, std::u16string_view separator);
  int DeleteRowValue(std::u16string_view values, std::u16string_view separator);
  int ModifyRowValueEx(std::u16string_view current, std::u16string_view values, std::u16string_view separator,
                       std::u16string_view ignored, std::u16string_view keyColumns);
  // The bytes copied, 0 for an empty value, -1 when the query failed or the source cannot
  // be opened.
  long long GetBinaryValue(std::u16string_view keys, std::u16string_view column, std::u16string_view separator,
                           void* buffer, std::size_t size);
  int PutBinaryValue(std::u16string_view keys, std::u16string_view column, std::u16string_view separator,
                     const void* data, std::size_t length);

  // Aliases.
  int OpenAlias(std::u16string_view name);
  int OpenConnection(const DbIfConnection& record, char16_t* errorText, std::size_t errorChars);
  int SaveAlias(std::u16string_view name);
  // Why the last SaveAlias failed (empty when it did not fail on the store).
  std::u16string SaveAliasError() const;
  int DeleteAlias(std::u16string_view name);
  int RenameAlias(std::u16string_view oldName, std::u16string_view newName);
  int IsAliasNameUnique(std::u16string_view name);
  int IsAliasStoreReady();
  int GetWorkingDirectory(std::u16string& out);
  int SetWorkingFolderLock(int flag);
  int WorkingFolderLock() const { return workingFolderLock_; }
  // A row the caller's buffer could not hold: the next row read gives it again, so that a
  // caller who retries with more room loses no row.
  std::optional<std::u16string> refusedRow;
  void SetDebugLevel(int level, std::u16string_view file);

  // Language.
  int FillLanguageList(plat::IListSink& sink);

  // Filling the caller's controls.
  int EnumAliasNames(plat::IListSink& sink);
  int EnumAliasNamesTC(plat::IListSink& sink, void* parent, int image);
  int EnumTables(plat::IListSink& sink, bool display);
  int EnumTablesTC(plat::IListSink& sink, void* parent, int image, bool definedOnly);
  int EnumColumns(plat::IListSink& sink, std::u16string_view table);
  int EnumColumnsTC(plat::IListSink& sink, std::u16string_view table, void* parent, int image, bool selectedOnly);
  int EnumTablesColumns(plat::IListSink& sink);
  int FillTableColumns(plat::IListSink& sink);
  int FillSelectedColumns(plat::IListSink& sink);
  int FillDataSourceNames(plat::IListSink& sink);

 private:
  // The source connected, or connected now because it is defined.
  bool NeedSource();

  std::recursive_mutex mutex_;
  std::unique_ptr<CLanguage> language_;
  std::unique_ptr<CDbIfCore> core_;
  int workingFolderLock_ = 0;
};

}  // namespace dsbridge
