#include "modules/dsbridge/entry/DbIfSession.h"

#include "modules/dsbridge/alias/AliasFile.h"
#include "modules/dsbridge/core/ConnectionRecord.h"
#include "modules/dsbridge/entry/LocateAliasDatabase.h"
#include "modules/dsbridge/source/ColumnTypeName.h"
#include "modules/dsbridge/source/DBSource.h"
#include "modules/dsbridge/ui/WizardLaunch.h"
#include "platform/ui/ListSink.h"

namespace dsbridge {

CDbIfSession::CDbIfSession() : language_(std::make_unique<CLanguage>()), core_(std::make_unique<CDbIfCore>()) {}

CDbIfSession::~CDbIfSession() {
  core_.reset();
  language_.reset();
}

CDBSource& CDbIfSession::Source() { return core_->Main(); }

bool CDbIfSession::NeedSource() { return Source().EnsureConnected(true) != 0; }

// Dialogs.

int CDbIfSession::AliasWizardEx(std::u16string& aliasName, std::u16string& sourceName) {
  return RunDataSourceWizard(*this, true, aliasName, sourceName);
}

int CDbIfSession::ConnectionWizardEx(std::u16string& aliasName, std::u16string& sourceName) {
  aliasName.clear();
  return RunDataSourceWizard(*this, false, aliasName, sourceName);
}

int CDbIfSession::DataSourceSelection(std::u16string& sourceName) {
  return RunDataSourceSelection(*this, sourceName);
}

int CDbIfSession::SetWorkingDirectory(std::u16string_view folder) {
  if (!folder.empty()) {
    core_->SetWorkingFolder(std::u16string(folder));
    return 1;
  }
  std::u16string file;
  const int chosen = LocateAliasDatabase(language_->GetText(u"IDS_LOCATE_ALDB"), file);
  if (chosen < 0) return 0;
  if (chosen > 0) {
    const std::size_t at = file.find(u"/ALDB.MDB");
    core_->SetWorkingFolder(at == std::u16string::npos ? file : file.substr(0, at));
  }
  return 1;
}

// Definition and filter.

int CDbIfSession::SetSourceName(std::u16string_view name) {
  if (name.empty()) return 0;
  CDBSource& s = Source();
  s.Reset();
  if (s.InitEnvironment()) {
    s.sourceName.assign(name);
    s.configured = 1;
  }
  return 1;
}

int CDbIfSession::GetSourceName(std::u16string& out) {
  const CDBSource& s = Source();
  out = s.configured ? s.sourceName : std::u16string();
  return s.configured ? 1 : 0;
}

int CDbIfSession::SetAliasName(std::u16string_view name) {
  CDBSource& s = Source();
  if (s.configured && !name.empty()) s.aliasName.assign(name);
  return 1;
}

int CDbIfSession::GetAliasName(std::u16string& out) {
  const CDBSource& s = Source();
  out = s.configured ? s.aliasName : std::u16string();
  return out.empty() ? 0 : 1;
}

int CDbIfSession::GetTables(std::u16string& out) {
  out = Source().definition.tables;
  return out.empty() ? 0 : 1;
}

int CDbIfSession::SetUnicode(int flag) {
  Source().definition.unicode = flag;
  return 1;
}

int CDbIfSession::IsUnicodeDatabase() { return Source().definition.unicode; }

int CDbIfSession::SetSelectList(std::u16string_view list) {
  refusedRow.reset();
  if (list.empty()) return 0;
  std::u16string names(list);
  core_->AliasesToNames(names);
  Source().definition.filterInForce.clear();
  core_->SetSelectList(names, true);
  return 1;
}

int CDbIfSession::SetSelectListEx(std::u16string_view list, bool run) {
  refusedRow.reset();
  if (list.empty()) return 0;
  std::u16string names(list);
  core_->AliasesToNames(names);
  core_->SetSelectList(names, run);
  return 1;
}

int CDbIfSession::GetSelectList(std::u16string& out, bool convert) {
  out = Source().definition.selectList;
  if (convert) core_->NamesToAliases(out);
  return out.empty() ? 0 : 1;
}

int CDbIfSession::ClearSelectList() {
  refusedRow.reset();
  return core_->ClearQuery(true, false);
}

int CDbIfSession::ChangeSelectedColumnPosition(int from, int to) {
  return core_->ChangeSelectedColumnPosition(from, to);
}

int CDbIfSession::SetFilter(std::u16string_view filter) {
  std::u16string names(filter);
  core_->AliasesToNames(names);
  core_->SetSessionFilter(names);
  return 1;
}

int CDbIfSession::ClearFilter() { return SetFilter(u""); }

int CDbIfSession::GetFilter(std::u16string& out, bool sessionForm) {
  const SourceDefinition& d = Source().definition;
  if (sessionForm) {
    out = d.sessionFilter;
    core_->NamesToAliases(out);
  } else {
    out = d.filterInForce;
  }
  return out.empty() ? 0 : 1;
}

int CDbIfSession::ApplyFilter() {
  refusedRow.reset();
  if (Source().definition.selectList.empty()) return 0;
  core_->ClearQuery(false, false);
  return core_->ApplyFilter(Source().GetEffectiveFilter());
}

int CDbIfSession::GetSqlQuery(std::u16string& out) {
  core_->GetSqlQuery(out);
  core_->NamesToAliases(out);
  return out.empty() ? 0 : 1;
}

int CDbIfSession::EnableCustomColumnSettings(std::u16string_view text) {
  return core_->EnableCustomColumnSettings(text);
}

int CDbIfSession::GetColumnForCustomSetting(std::u16string_view name, std::u16string& out) {
  return core_->GetColumnForCustomSetting(name, out);
}

int CDbIfSession::ColumnTypeToString(int code, std::u16string& out) { return ColumnTypeName(code, out); }

int CDbIfSession::GetColumnType(std::u16string_view name) {
  if (name.empty()) return 0;
  std::u16string names(name);
  core_->AliasesToNames(names);
  return static_cast<std::int16_t>(Source().FindColumnType(names));
}

// Source, statements and rows.

int CDbIfSession::OpenSource() { return Source().OpenSource(); }

int CDbIfSession::CloseSource() {
  refusedRow.reset();
  int was = 0;
  for (CDBSource* s : {&core_->Main(), &core_->Second()}) {
    if (!s->IsConnected()) continue;
    s->Close();
    was = 1;
  }
  return was;
}

int CDbIfSession::IsConnected() { return Source().IsConnected() ? 1 : 0; }

int CDbIfSession::AllowDynamicCursorType(int flag) {
  Source().dynamicCursorAllowed = flag;
  return 1;
}

int CDbIfSession::OverrideCursorType(int type) {
  if (!NeedSource()) return 0;
  return Source().SetCursorTypeOverride(type);
}

int CDbIfSession::PreExecuteQuery() {
  refusedRow.reset();
  return core_->PreExecuteQuery();
}

int CDbIfSession::ExecuteStatement(std::u16string_view text) {
  std::u16string names(text);
  core_->AliasesToNames(names);
  return core_->ExecuteStatement(names);
}

int CDbIfSession::ExecuteQueryReturnFields(std::u16string_view query, bool keep, std::u16string& out) {
  refusedRow.reset();
  out.clear();
  if (!NeedSource()) return 0;
  std::u16string names(query);
  core_->AliasesToNames(names);
  core_->ExecuteQueryReturnFields(names, keep, out);
  core_->NamesToAliases(out);
  return static_cast<int>(out.size());
}

int CDbIfSession::FreeDataQuery() {
  refusedRow.reset();
  if (!NeedSource()) return 0;
  Source().FreeQuery();
  return 0;
}

int CDbIfSession::GetNoRecordsInDatabase() {
  if (!NeedSource()) return 0;
  return core_->GetNoRecords();
}

int CDbIfSession::CountQueryRows() { return Source().IsQueryOpen() ? Source().CountRows() : 0; }

int CDbIfSession::IsSqlQueryOK() { return Source().IsQueryOpen(); }

int CDbIfSession::GetFirstRowValueEx(std::u16string& out, std::u16string_view separator, std::u16string_view empty,
                                     int fallBack) {
  out.clear();
  Source().fetchFallBackAllowed = fallBack;
  if (!Source().IsQueryOpen()) return 0;
  return core_->GetFirstRowValue(out, separator, empty);
}

int CDbIfSession::GetRowCells(std::vector<std::u16string>& out, std::u16string_view empty, bool first) {
  out.clear();
  if (!Source().IsQueryOpen()) return 0;
  return core_->GetRowCells(out, empty, first);
}

int CDbIfSession::GetNextRowValue(std::u16string& out, std::u16string_view separator, std::u16string_view empty) {
  out.clear();
  if (!Source().IsQueryOpen()) return 0;
  return core_->GetNextRowValue(out, separator, empty);
}

int CDbIfSession::AppendRowValue(std::u16string_view values, std::u16string_view separator) {
  if (!NeedSource()) return 0;
  return core_->AppendRowValue(values, separator);
}

int CDbIfSession::DeleteRowValue(std::u16string_view values, std::u16string_view separator) {
  if (!NeedSource()) return 0;
  return core_->DeleteRowValue(values, separator);
}

int CDbIfSession::ModifyRowValueEx(std::u16string_view current, std::u16string_view values,
                                   std::u16string_view separator, std::u16string_view ignored,
                                   std::u16string_view keyColumns) {
  if (!NeedSource()) return 0;
  return core_->ModifyRowValue(current, values, separator, ignored, keyColumns);
}

long long CDbIfSession::GetBinaryValue(std::u16string_view keys, std::u16string_view column,
                                       std::u16string_view separator, void* buffer, std::size_t size) {
  if (!NeedSource()) return -1;
  return core_->GetBinaryValue(keys, column, separator, buffer, size);
}

int CDbIfSession::PutBinaryValue(std::u16string_view keys, std::u16string_view column,
                                 std::u16string_view separator, const void* data, std::size_t length) {
  if (!NeedSource()) return 0;
  return core_->PutBinaryValue(keys, column, separator, data, length);
}

// Aliases.

int CDbIfSession::OpenAlias(std::u16string_view name) {
  refusedRow.reset();
  return core_->OpenAlias(name);
}

int CDbIfSession::OpenConnection(const DbIfConnection& record, char16_t* errorText, std::size_t errorChars) {
  refusedRow.reset();
  return core_->OpenConnection(record, errorText, errorChars);
}

int CDbIfSession::SaveAlias(std::u16string_view name) { return core_->SaveAlias(name); }

std::u16string CDbIfSession::SaveAliasError() const { return core_->SaveError(); }

int CDbIfSession::DeleteAlias(std::u16string_view name) { return core_->DeleteAlias(name); }

int CDbIfSession::RenameAlias(std::u16string_view oldName, std::u16string_view newName) {
  const int ok = core_->RenameAlias(oldName, newName);
  if (ok && Source().aliasName == oldName) {
    Source().aliasName.assign(newName);
    core_->Second().aliasName.assign(newName);
  }
  return ok;
}

int CDbIfSession::IsAliasNameUnique(std::u16string_view name) { return core_->IsAliasNameUnique(name); }

int CDbIfSession::IsAliasStoreReady() {
  return CAliasFile(core_->GetWorkingFolder()).Ready();
}

int CDbIfSession::GetWorkingDirectory(std::u16string& out) {
  out = core_->GetWorkingFolder();
  return out.empty() ? 0 : 1;
}

int CDbIfSession::SetWorkingFolderLock(int flag) {
  workingFolderLock_ = flag;
  return flag;
}

void CDbIfSession::SetDebugLevel(int level, std::u16string_view file) { core_->SetDebugLevel(level, file); }

// Language.

int CDbIfSession::FillLanguageList(plat::IListSink& sink) {
  int n = 0;
  for (const CLanguageFile& f : language_->Files())
    if (sink.AddString(f.countryName, {}) >= 0) ++n;
  return n;
}

// Filling the caller's controls.

int CDbIfSession::EnumAliasNames(plat::IListSink& sink) { return core_->EnumAliasNames(sink); }

int CDbIfSession::EnumAliasNamesTC(plat::IListSink& sink, void* parent, int image) {
  return core_->EnumAliasNames(sink, parent, image);
}

int CDbIfSession::EnumTables(plat::IListSink& sink, bool display) {
  return NeedSource() ? core_->EnumTables(sink, display) : 0;
}

int CDbIfSession::EnumTablesTC(plat::IListSink& sink, void* parent, int image, bool definedOnly) {
  return NeedSource() ? core_->EnumTablesTC(sink, parent, image, definedOnly) : 0;
}

int CDbIfSession::EnumColumns(plat::IListSink& sink, std::u16string_view table) {
  if (table.empty() || !NeedSource()) return 0;
  return core_->EnumColumns(sink, table);
}

int CDbIfSession::EnumColumnsTC(plat::IListSink& sink, std::u16string_view table, void* parent, int image,
                                bool selectedOnly) {
  if (table.empty() || !NeedSource()) return 0;
  return core_->EnumColumnsTC(sink, table, parent, image, selectedOnly);
}

int CDbIfSession::EnumTablesColumns(plat::IListSink& sink) {
  return NeedSource() ? core_->EnumTablesColumns(sink) : 0;
}

int CDbIfSession::FillTableColumns(plat::IListSink& sink) {
  return NeedSource() ? core_->EnumSelectedTableColumns(sink) : 0;
}

int CDbIfSession::FillSelectedColumns(plat::IListSink& sink) { return core_->EnumSelectList(sink); }

int CDbIfSession::FillDataSourceNames(plat::IListSink& sink) { return core_->EnumDataSources(sink); }

}  // namespace dsbridge
