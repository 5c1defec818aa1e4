// The settings a DsBridge session keeps besides its definition, and its trace: a plain
// log file, switched on by a level and a file name, into which the ODBC layer writes one
// line per connection, statement, result and data transfer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "modules/dsbridge/core/CustomColumnSettings.h"

namespace plat {
class IListSink;
}

namespace dsbridge {

// The kinds of trace record, by the number that picks their label.
enum class TraceEvent : int { Query = 1, Fields = 2, Result = 3, OpenDB = 4, CloseDB = 5, GetData = 6, PutData = 7 };

// The marker of a trace line: which statement of a source it concerns.
enum TraceMarker : int { kMarkMain = 0, kMarkStandalone = 1, kMarkBinary = 2 };

// One trace line at the local time now, without its line end.
std::string TraceLine(std::uint32_t number, std::int64_t eventCode, std::uint32_t value, int marker,
                      std::string_view utf8Text);

class CDBSource;
struct DbIfConnection;
struct BuiltWrite;

class CDbIfCore {
 public:
  CDbIfCore();
  ~CDbIfCore();
  CDbIfCore(const CDbIfCore&) = delete;
  CDbIfCore& operator=(const CDbIfCore&) = delete;

  // Level 0 switches the trace off, any other value on. The file name is at most 259
  // characters; a longer one is refused (false) and the settings stay.
  bool SetDebugLevel(std::int32_t level, std::u16string_view file);
  std::int32_t DebugLevel() const { return level_; }

  // Writes one line: 1 when the trace is off, else 0 (also when the file cannot be opened,
  // which drops the line).
  int Trace(int eventCode, std::uint32_t value, int marker, std::u16string_view text);
  int Trace(TraceEvent event, std::uint32_t value, int marker, std::u16string_view text) {
    return Trace(static_cast<int>(event), value, marker, text);
  }
  void NextTraceNumber() { ++number_; }
  std::uint32_t TraceNumber() const { return number_; }

  void SetWorkingFolder(std::u16string folder) { workingFolder_ = std::move(folder); }
  const std::u16string& GetWorkingFolder() const { return workingFolder_; }
  void SetWizardRunning(bool on) { wizardRunning_ = on ? 1 : 0; }
  std::uint32_t WizardRunning() const { return wizardRunning_; }

  // The data source: the main source runs every statement, the second one reads binary
  // values.
  CDBSource& Main() { return *main_; }
  CDBSource& Second() { return *second_; }

  // Definition and statements.
  int SetSelectList(std::u16string_view selectList, bool execute);
  int ApplyFilter(std::u16string_view filter);
  int PreExecuteQuery();
  int ClearQuery(bool clearSelectList, bool clearFilter);
  int GetSqlQuery(std::u16string& out) const;
  int AppendRowValue(std::u16string_view values, std::u16string_view separator);
  int DeleteRowValue(std::u16string_view values, std::u16string_view separator);
  int ModifyRowValue(std::u16string_view keyValues, std::u16string_view newValues, std::u16string_view separator,
                     std::u16string_view unused, std::u16string_view keyColumns);
  int GetNoRecords();
  void AliasesToNames(std::u16string& text) const;
  void NamesToAliases(std::u16string& text) const;
  // The session filter as DbIf_SetFilter sets it: a save writes it instead of the stored one.
  void SetSessionFilter(std::u16string_view filter);

  // Row and binary values.
  int GetFirstRowValue(std::u16string& out, std::u16string_view separator, std::u16string_view empty);
  int GetNextRowValue(std::u16string& out, std::u16string_view separator, std::u16string_view empty);
  // The first or next row's values one by one, `empty` for a missing one; 0 after the last.
  int GetRowCells(std::vector<std::u16string>& out, std::u16string_view empty, bool first);
  int ExecuteQueryReturnFields(std::u16string_view query, bool keep, std::u16string& out);
  int ExecuteStatement(std::u16string_view statement);
  long long GetBinaryValue(std::u16string_view keyValues, std::u16string_view binaryColumn,
                           std::u16string_view separator, void* buffer, std::size_t size);
  int PutBinaryValue(std::u16string_view keyValues, std::u16string_view binaryColumn, std::u16string_view separator,
                     const void* data, std::size_t length);
  static void CutDecimals(std::u16string_view value, int decimals, std::u16string& out);

  // Connection records.
  int BuildConnectionString(const DbIfConnection& record, std::u16string& out, int& readOnly);
  // The error text (empty on success) goes into `errorText`, cut to `errorChars` characters
  // with the terminator.
  int OpenConnection(const DbIfConnection& record, char16_t* errorText, std::size_t errorChars);

  // Aliases.
  int OpenAlias(std::u16string_view name);
  // `keepStoredFilter`: the alias keeps its own filter whatever the session filter is.
  int SaveAlias(std::u16string_view name, bool keepStoredFilter = false);
  // Why the last save failed: the alias file and the system's reason (empty after a save).
  const std::u16string& SaveError() const { return saveError_; }
  int DeleteAlias(std::u16string_view name);
  int RenameAlias(std::u16string_view oldName, std::u16string_view newName);
  int IsAliasNameUnique(std::u16string_view name);
  // The names a list or combo box shows (`shortNames`: without the first two characters
  // when the second is ","), or a tree control (whole); the count is the result.
  int EnumAliasNames(std::vector<std::u16string>& out, bool shortNames);

  // Moves the select-list column at `from` to `to` in both sources and in the lists that run
  // parallel to it, then saves the alias: 0 for a position outside the list, 1 when they
  // are equal, else the save's result.
  int ChangeSelectedColumnPosition(int from, int to);

  // Custom column settings.
  int EnableCustomColumnSettings(std::u16string_view text) {
    return ParseCustomColumnSettings(text, customSettings_);
  }
  const std::vector<CUSTOM_COLUMN_SETTING>& CustomSettings() const { return customSettings_; }
  int GetColumnForCustomSetting(std::u16string_view name, std::u16string& column) const;

  // Lists put into a caller's control; each gives the number of entries added. A tree
  // takes its entries as children of `parent` with `image`.
  int EnumDataSources(plat::IListSink& sink);
  int EnumTables(plat::IListSink& sink, bool display);
  int EnumTablesTC(plat::IListSink& sink, void* parent, int image, bool definedOnly);
  // `aliases`: column references become their aliases unless a wizard runs.
  int EnumColumns(plat::IListSink& sink, std::u16string_view table, bool aliases = true);
  int EnumColumnsTC(plat::IListSink& sink, std::u16string_view table, void* parent, int image, bool selectedOnly);
  int EnumTablesColumns(plat::IListSink& sink);
  int EnumSelectedTableColumns(plat::IListSink& sink);
  int EnumSelectList(plat::IListSink& sink);
  int EnumAliasNames(plat::IListSink& sink, void* parent = nullptr, int image = 0);

 private:
  int RowValue(std::u16string& out, std::u16string_view separator, std::u16string_view empty, bool first);
  int RunWrite(const BuiltWrite& write);
  std::vector<int> WriteColumnTypes();
  bool HasOpenColumns() const;
  void AfterWrite();
  void CopyDefinitionToSecond();
  int OpenBothSources(std::u16string* error);
  std::u16string ShownTableName(std::u16string_view catalogName) const;
  // The catalog's tables (shown names, types), the walk ended.
  std::vector<std::pair<std::u16string, std::u16string>> CatalogTables();
  std::vector<std::u16string> CatalogColumns(std::u16string_view table);

  std::u16string workingFolder_;
  std::u16string saveError_;
  std::uint32_t wizardRunning_ = 0;
  std::int32_t level_ = 0;
  std::u16string traceFile_;
  std::uint32_t number_ = 0;
  std::mutex traceLock_;
  std::uint32_t nationalPrefix_ = 0;
  bool sessionFilterSet_ = false;
  std::vector<CUSTOM_COLUMN_SETTING> customSettings_;
  // Last, so that they go first: their destructors trace through this core.
  std::unique_ptr<CDBSource> main_;
  std::unique_ptr<CDBSource> second_;
};

}  // namespace dsbridge
