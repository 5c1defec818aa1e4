// Table and column lists of the connected source put into the caller's list box, combo box
// or tree control. Table names are shown in brackets; on sources other than text files a
// dotted catalog name is shown from behind its first dot.
#include <vector>

#include "modules/dsbridge/core/DbIfCore.h"
#include "modules/dsbridge/core/SqlText.h"
#include "modules/dsbridge/source/DBSource.h"
#include "platform/ui/ListSink.h"

namespace dsbridge {

namespace {

std::u16string WithoutBrackets(std::u16string_view text, bool blanksToo) {
  std::u16string out;
  for (char16_t c : text)
    if (c != u'[' && c != u']' && !(blanksToo && c == u' ')) out += c;
  return out;
}

// Adds to a list or combo box, or inserts into a tree; true when the control took it.
struct Target {
  plat::IListSink& sink;
  void* parent = nullptr;
  int image = 0;
  bool Add(std::u16string_view text, std::u16string_view itemData = {}) const {
    if (sink.GetKind() == plat::IListSink::Kind::Tree) return sink.InsertItem(parent, text, image) != nullptr;
    return sink.AddString(text, itemData) >= 0;
  }
};

}  // namespace

std::u16string CDbIfCore::ShownTableName(std::u16string_view catalogName) const {
  std::u16string name(catalogName);
  if (!main_->IsTextFileSource()) {
    const std::size_t dot = name.find(u'.');
    if (dot != std::u16string::npos) name.erase(0, dot + 1);
  }
  return name;
}

std::vector<std::pair<std::u16string, std::u16string>> CDbIfCore::CatalogTables() {
  std::vector<std::pair<std::u16string, std::u16string>> tables;
  std::u16string name, type;
  for (int more = main_->EnumTablesFirst(name, false, &type); more; more = main_->EnumTablesNext(name, false, &type)) {
    if (name.empty()) continue;
    tables.emplace_back(ShownTableName(name), type);
  }
  main_->EndTables();
  return tables;
}

std::vector<std::u16string> CDbIfCore::CatalogColumns(std::u16string_view table) {
  std::vector<std::u16string> columns;
  std::u16string name;
  int type = 0;
  for (int more = main_->EnumColumnsFirst(table, name, type); more; more = main_->EnumColumnsNext(name, type))
    if (!name.empty()) columns.push_back(name);
  return columns;
}

int CDbIfCore::EnumDataSources(plat::IListSink& sink) {
  const Target target{sink};
  int n = 0;
  std::u16string name;
  for (int more = main_->EnumDataSourcesFirst(name); more; more = main_->EnumDataSourcesNext(name))
    if (!name.empty() && target.Add(name)) ++n;
  return n;
}

int CDbIfCore::EnumTables(plat::IListSink& sink, bool display) {
  if (!main_->EnsureConnected(true)) return 0;
  const Target target{sink};
  const bool spreadsheet = main_->IsSpreadsheetSource();
  int n = 0;
  for (const auto& [table, type] : CatalogTables()) {
    const std::u16string bracketed = u"[" + table + u"]";
    std::u16string shown = bracketed;
    if (spreadsheet) shown = (type == u"SYSTEM TABLE" ? u"Sheet: " : u"Named area: ") + bracketed;
    bool added;
    if (!display)
      added = target.Add(bracketed);
    else if (sink.GetKind() == plat::IListSink::Kind::ListBox)
      added = target.Add(shown, bracketed);
    else
      added = target.Add(shown);
    if (added) ++n;
  }
  return n;
}

int CDbIfCore::EnumTablesTC(plat::IListSink& sink, void* parent, int image, bool definedOnly) {
  if (!main_->EnsureConnected(true)) return 0;
  const Target target{sink, parent, image};
  const std::u16string& defined = main_->definition.tables;
  int n = 0;
  for (const auto& entry : CatalogTables()) {
    const std::u16string bracketed = u"[" + entry.first + u"]";
    if (definedOnly && defined.find(bracketed) == std::u16string::npos) continue;
    if (target.Add(bracketed)) ++n;
  }
  return n;
}

int CDbIfCore::EnumColumns(plat::IListSink& sink, std::u16string_view table, bool aliases) {
  if (!main_->EnsureConnected(true)) return 0;
  const Target target{sink};
  const std::u16string plain = WithoutBrackets(table, false);
  int n = 0;
  for (const std::u16string& column : CatalogColumns(plain)) {
    std::u16string text = u"[" + plain + u"].[" + column + u"]";
    if (aliases && !wizardRunning_) NamesToAliases(text);
    if (target.Add(text)) ++n;
  }
  return n;
}

int CDbIfCore::EnumColumnsTC(plat::IListSink& sink, std::u16string_view table, void* parent, int image,
                             bool selectedOnly) {
  if (!main_->EnsureConnected(true)) return 0;
  const Target target{sink, parent, image};
  const std::u16string plain = WithoutBrackets(table, false);
  int n = 0;
  for (const std::u16string& column : CatalogColumns(plain)) {
    std::u16string text = u"[" + plain + u"].[" + column + u"]";
    if (selectedOnly && main_->definition.selectList.find(text) == std::u16string::npos) continue;
    NamesToAliases(text);
    if (target.Add(text)) ++n;
  }
  return n;
}

int CDbIfCore::EnumTablesColumns(plat::IListSink& sink) {
  if (!main_->EnsureConnected(true)) return 0;
  std::vector<std::u16string> tables;
  for (auto& entry : CatalogTables()) tables.push_back(std::move(entry.first));
  const Target target{sink};
  int n = 0;
  for (const std::u16string& table : tables)
    for (const std::u16string& column : CatalogColumns(table))
      if (target.Add(u"[" + table + u"].[" + column + u"]")) ++n;
  return n;
}

int CDbIfCore::EnumSelectedTableColumns(plat::IListSink& sink) {
  if (!main_->EnsureConnected(true)) return 0;
  std::u16string tables;
  DeriveTables(main_->definition.selectList, tables);
  tables += u",";
  const Target target{sink};
  int n = 0;
  std::u16string item;
  for (int number = 1; GetListItem(tables, number, item); ++number) {
    const std::u16string table = WithoutBrackets(item, true);
    if (table.empty()) continue;
    for (const std::u16string& column : CatalogColumns(table))
      if (target.Add(u"[" + table + u"].[" + column + u"]")) ++n;
  }
  return n;
}

int CDbIfCore::EnumSelectList(plat::IListSink& sink) {
  const std::u16string list = main_->definition.selectList + u",";
  const Target target{sink};
  int n = 0;
  std::u16string item;
  for (int number = 1; GetListItem(list, number, item); ++number) {
    const std::u16string entry = TrimChars(item, u" ");
    if (!entry.empty() && target.Add(entry)) ++n;
  }
  return n;
}

int CDbIfCore::EnumAliasNames(plat::IListSink& sink, void* parent, int image) {
  const bool tree = sink.GetKind() == plat::IListSink::Kind::Tree;
  std::vector<std::u16string> names;
  EnumAliasNames(names, !tree);
  const Target target{sink, parent, image};
  int n = 0;
  for (const std::u16string& name : names)
    if (target.Add(name)) ++n;
  return n;
}

}  // namespace dsbridge
