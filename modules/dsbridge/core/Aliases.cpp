// Opening, saving, renaming and deleting the session's definition as a named alias.
#include "modules/dsbridge/alias/AliasFile.h"
#include "modules/dsbridge/core/DbIfCore.h"
#include "modules/dsbridge/source/DBSource.h"
#include "platform/file/FileIO.h"
#include "platform/text/Codepage.h"

namespace dsbridge {

namespace {

std::u16string BlankWhenEmpty(const std::u16string& s) { return s.empty() ? u" " : s; }

}  // namespace

int CDbIfCore::OpenAlias(std::u16string_view name) {
  AliasDefinition a;
  CAliasFile(workingFolder_).Read(name, a);
  main_->Close();
  second_->Close();
  CDBSource& m = *main_;
  m.aliasName.assign(name);
  m.readOnly = 0;
  m.sourceName = a.sourceName;
  m.connectString = a.connectString;
  SourceDefinition& d = m.definition;
  // The session filter belongs to the session, not to the alias: it stays.
  std::u16string sessionFilter = std::move(d.sessionFilter);
  d = SourceDefinition{};
  d.sessionFilter = std::move(sessionFilter);
  d.unicode = a.unicode;
  d.tables = a.tables;
  d.selectList = d.loadedSelectList = a.columns;
  d.filterInForce = d.storedFilter = a.filter;
  d.decimalsList = a.decimals;
  d.columnAliases = a.columnAliases;
  d.columnFormats = a.columnFormats;
  d.customColumnSettings = a.customColumnSettings;
  sessionFilterSet_ = false;
  nationalPrefix_ = 0;
  CopyDefinitionToSecond();
  return OpenBothSources(nullptr);
}

int CDbIfCore::SaveAlias(std::u16string_view name, bool keepStoredFilter) {
  const CDBSource& m = *main_;
  saveError_.clear();
  if (m.sourceName.empty() || (name.empty() && m.aliasName.empty())) return 0;
  const SourceDefinition& d = m.definition;
  AliasDefinition a;
  a.name = name.empty() ? m.aliasName : std::u16string(name);
  a.sourceName = m.sourceName;
  // A connected source holds the string its driver completed; the caller's own is kept.
  a.connectString = m.GivenConnectString();
  a.unicode = d.unicode;
  a.decimals = d.decimalsList;
  a.columnAliases = d.columnAliases;
  a.columnFormats = d.columnFormats;
  a.customColumnSettings = d.customColumnSettings;
  a.tables = BlankWhenEmpty(d.tables);
  a.columns = BlankWhenEmpty(d.selectList);
  // A save with no session filter set (a column move) keeps the alias's own filter.
  a.filter = BlankWhenEmpty(sessionFilterSet_ && !keepStoredFilter ? d.sessionFilter : d.storedFilter);
  CAliasFile file(workingFolder_);
  const int written = file.Write(a);
  saveError_ = written ? std::u16string()
                       : plat::WideFromPath(file.Path()) + u": " + plat::Utf8ToUtf16(file.WriteError().message());
  return written;
}

int CDbIfCore::DeleteAlias(std::u16string_view name) { return CAliasFile(workingFolder_).Delete(name); }

int CDbIfCore::RenameAlias(std::u16string_view oldName, std::u16string_view newName) {
  return CAliasFile(workingFolder_).Rename(oldName, newName);
}

int CDbIfCore::IsAliasNameUnique(std::u16string_view name) { return CAliasFile(workingFolder_).IsUnique(name); }

int CDbIfCore::EnumAliasNames(std::vector<std::u16string>& out, bool shortNames) {
  out.clear();
  CAliasFile file(workingFolder_);
  const std::vector<std::u16string> names = file.Names();
  for (std::u16string name : names) {
    if (shortNames && name.size() >= 2 && name[1] == u',') name.erase(0, 2);
    out.push_back(std::move(name));
  }
  return static_cast<int>(names.size());
}

}  // namespace dsbridge
