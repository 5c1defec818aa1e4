/*
 * Stands between the wizard's pages and one DatabaseConnection, which it owns together with its
 * settings. Load or SetKind gives the connection its database kind, from which the asked fields,
 * file filter, quoting and default formats are taken. ReadTables and ReadFields keep plain copies
 * of what the database lists, and the pages refer to these by index. The free functions beside the
 * class build the list of kinds, check file names and merge a column choice into the stored
 * definitions.
 */
#include "modules/dblink/ui/WizardConnection.h"

#include <algorithm>
#include <optional>

#include "engine/core/dbtext/ConnectionText.h"
#include "engine/core/dbtext/SqlRewrite.h"
#include "modules/dblink/entry/DbConSession.h"
#include "modules/dblink/kinds/DbKindRegistry.h"
#include "modules/dblink/odbc/DatabaseConnection.h"
#include "modules/dblink/services/DbLinkTexts.h"

namespace dblink {

namespace {

// The kinds of the list, in its order, with what finds their driver and describes them.
struct KindRow {
  int code;
  const char16_t* probe;        // null: the driver is the constant name
  const char16_t* olderProbe;   // tried when the first finds nothing
  dblinktext::Id descriptionText;
  const char16_t* newerTypes;   // appended when the first probe finds a driver
  const char16_t* olderTypes;   // appended, with IDS_MISSINGNEWOFFICEDRIVERS, when only the older one does
  int picture;
};

const KindRow kKindRows[] = {
    {kDbKindExcel, u"x.xlsx", u"x.xls", dblinktext::IDS_EXCELINFO, u" *.xls; *.xlsx; *.xlsm; *.xlsb)", u" *.xls) ",
     121},
    {kDbKindAccess, u"x.accdb", u"x.mdb", dblinktext::IDS_ACCESSINFO, u" *.mdb; *.accdb)", u" *.mdb) ", 120},
    {kDbKindSqlServer, u"", nullptr, dblinktext::IDS_SQLSERVERINFO, nullptr, nullptr, 125},
    {kDbKindMySql, u"", nullptr, dblinktext::IDS_MYSQLINFO, nullptr, nullptr, 122},
    {kDbKindSqlite, u"", nullptr, dblinktext::IDS_SQLITEINFO, nullptr, nullptr, 124},
    {kDbKindOdbc, nullptr, nullptr, dblinktext::IDS_ODBCINFO, nullptr, nullptr, 123},
};

}  // namespace

// Each kind is created only to get its name and look for its driver. The newer file type is tried
// first, and the older one only if that finds nothing. A kind without a driver still stays in the
// list.
std::vector<KindEntry> BuildKindEntries(DbConSession& session) {
  std::vector<KindEntry> out;
  for (const KindRow& row : kKindRows) {
    auto kind = CreateDbKind(row.code, &session);
    KindEntry e{row.code, kind->GetDisplayName(), session.LoadModuleText(row.descriptionText), {}, row.picture};
    if (!row.probe) {
      e.driver = u"MustBeSomeDriver";
    } else if (kind->FindOdbcDriverName(e.driver, row.probe)) {
      if (row.newerTypes) e.description += row.newerTypes;
    } else if (row.olderProbe && kind->FindOdbcDriverName(e.driver, row.olderProbe)) {
      // olderTypes is appended without a null check, so a row with an olderProbe must have it too;
      // newerTypes may be null.
      e.description += row.olderTypes + session.LoadModuleText(dblinktext::IDS_MISSINGNEWOFFICEDRIVERS);
    }
    out.push_back(std::move(e));
  }
  return out;
}

bool FileFitsKind(std::u16string_view fileName, const std::vector<std::u16string>& patterns) {
  if (patterns.empty()) return true;
  std::u16string_view name = fileName;
  // The folder goes first, since a dot in it would be taken for the start of the file type:
  // "data.old/book.XLSX" must give "*.XLSX", which then fits "*.xlsx" because case is ignored. A
  // name without a dot fits no pattern.
  if (auto slash = name.find_last_of(u"/\\"); slash != std::u16string_view::npos) name.remove_prefix(slash + 1);
  if (name.size() >= 2 && name[1] == u':') name.remove_prefix(2);
  std::size_t dot = name.find(u'.');
  if (dot == std::u16string_view::npos) return false;
  std::u16string type = u"*" + std::u16string(name.substr(dot));
  for (const std::u16string& p : patterns)
    if (ovn::dbtext::EqualNoCase(p, type)) return true;
  return false;
}

// A name listed in apostrophes loses its first and last character: 'My Sheet$' becomes My Sheet$.
// A lone apostrophe gives an empty name, and other names are unchanged.
std::u16string StoredTableName(std::u16string_view listed) {
  if (!listed.empty() && listed.front() == u'\'') {
    listed.remove_prefix(1);
    if (!listed.empty()) listed.remove_suffix(1);
  }
  return std::u16string(listed);
}

// Brings the stored definitions in line with the selection without disturbing the order and
// formats of those that stay. With A, B, C, D listed, B, C, D selected and D, B stored, C is
// placed after B, its nearest selected neighbour above, which gives D, B, C. Names are compared
// without regard to case.
int StoreChosenColumns(ColumnDefList& defs, const std::vector<ListedColumn>& listed,
                       const std::function<std::u16string(int)>& defaultFormat) {
  auto find = [](const auto& list, std::u16string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& e) {
      return ovn::dbtext::EqualNoCase(e->Name, name);
    });
  };
  auto listedAt = [&](std::u16string_view name) {
    return std::find_if(listed.begin(), listed.end(),
                        [&](const ListedColumn& c) { return ovn::dbtext::EqualNoCase(c.name, name); });
  };
  int missing = 0;
  for (auto it = defs.begin(); it != defs.end();) {
    auto at = listedAt((*it)->Name);
    // Only columns that are no longer listed count as missing; a column the user cleared is
    // removed without being counted.
    if (at == listed.end()) ++missing;
    if (at == listed.end() || !at->selected)
      it = defs.erase(it);
    else
      ++it;
  }
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const ListedColumn& c = listed[i];
    if (!c.selected || find(defs, c.name) != defs.end()) continue;
    auto def = std::make_unique<Cls_ColumnDef>();
    def->Name = c.name;
    def->Format = defaultFormat ? defaultFormat(c.sqlType) : std::u16string();
    // Optional, because 0 is a valid position. It is an offset and not an iterator, so it does not
    // depend on the list staying in place.
    std::optional<std::ptrdiff_t> place;
    // Only the nearest selected column above is tried. The outer loop runs downwards, so that one
    // already has its definition. The test comes before the decrement, so i = 0 skips the loop and
    // the unsigned index does not wrap.
    for (std::size_t up = i; up-- > 0;) {
      if (!listed[up].selected) continue;
      auto above = find(defs, listed[up].name);
      if (above != defs.end()) place = above - defs.begin() + 1;
      break;
    }
    if (!place) {
      // Reached when no column above is selected. The new one then takes the place of its nearest
      // selected neighbour below, if that is stored: A goes before a stored B.
      for (std::size_t down = i + 1; down < listed.size(); ++down) {
        if (!listed[down].selected) continue;
        auto below = find(defs, listed[down].name);
        if (below != defs.end()) place = below - defs.begin();
        break;
      }
    }
    if (!place) place = defs.empty() ? 0 : static_cast<std::ptrdiff_t>(defs.size()) - 1;
    defs.insert(defs.begin() + *place, std::move(def));
  }
  return missing;
}

WizardConnection::WizardConnection(DbConSession& session)
    : session_(session), connection_(std::make_unique<DatabaseConnection>(session)) {}

WizardConnection::~WizardConnection() = default;

ConnectionSettings& WizardConnection::Settings() { return connection_->settings; }

void WizardConnection::Load(std::u16string_view name) {
  connection_->settings.LoadConnectionFile(name);
  // The kind comes from the DatabaseType just loaded, so the file must be read first.
  connection_->SetConnectionDatabaseKind(connection_->settings.DatabaseType);
}

int WizardConnection::Save() { return connection_->settings.SaveConnectionFile(); }

void WizardConnection::SetKind(int code) { connection_->SetConnectionDatabaseKind(code); }

int WizardConnection::KindCode() const { return connection_->settings.DatabaseType; }

KindFields WizardConnection::AskedFields() const {
  KindFields f;
  const CCls_DBtype_IF* kind = connection_->kind.get();
  // No kind has been set yet, so the fields keep their initial values.
  if (!kind) return f;
  f.file = kind->flags.usesFile;
  f.server = kind->flags.usesServer;
  f.database = kind->flags.usesDatabaseName;
  f.windowsAuthentication = kind->flags.offersWindowsAuthentication;
  f.username = kind->flags.usesUsername;
  f.password = kind->flags.usesPassword;
  f.dataSource = kind->flags.usesDataSource;
  f.filePatterns = kind->filePatterns;
  return f;
}

std::u16string WizardConnection::FileFilter() const {
  const CCls_DBtype_IF* kind = connection_->kind.get();
  std::u16string all = u"All files (*)";
  if (!kind || kind->supportedPatterns.empty()) return all;
  std::u16string list;
  for (const std::u16string& p : kind->filePatterns) {
    if (!list.empty()) list += u' ';
    list += ovn::ToLower(p);
  }
  return kind->displayName + u" (" + list + u");;" + all;
}

int WizardConnection::TestConnection() {
  // Closed first, so that the test does not run on a database still open from earlier work.
  connection_->database.Close();
  return connection_->CompleteOdbcConnectionString();
}

// Replaces the table list, so indexes taken from the old one must not be used afterwards.
int WizardConnection::ReadTables() {
  DbTableList list;
  connection_->ListTablesAndViews(list);
  tables_.clear();
  for (const auto& t : list) tables_.push_back({t->name, t->isView != 0, t->isOtherObject != 0});
  return static_cast<int>(tables_.size());
}

// The returned reference is to the stored list, which the next call overwrites. The table name is
// remembered even if no fields are found.
const std::vector<FieldEntry>& WizardConnection::ReadFields(const std::u16string& table) {
  chosenTable_ = table;
  DbFieldList list;
  connection_->ListTableFields(table, list);
  fields_.clear();
  for (const auto& f : list)
    fields_.push_back({f->columnName, f->catalog, f->schema, f->typeName, f->remarks, f->defaultValue,
                       f->nullableText, f->dataType, f->columnSize});
  return fields_;
}

std::u16string WizardConnection::DisplayTableName(std::u16string_view stored) const {
  if (connection_->kind) return connection_->kind->StripBrackets(stored);
  // Without a kind all square brackets are removed: [dbo].[Orders] becomes dbo.Orders.
  std::u16string out;
  for (char16_t c : stored)
    if (c != u'[' && c != u']') out += c;
  return out;
}

// Opens the database for its quote character and leaves it open; the caller ends with
// CloseDatabase. If it does not open, or no kind is set, the name gets plain brackets.
std::u16string WizardConnection::QuoteTableName(const std::u16string& table) {
  connection_->OpenOdbcDatabase();
  if (!connection_->database.IsOpen() || !connection_->kind) return CCls_DBtype_IF::BracketName(table);
  // The kind quotes with brackets (or its own marks); the user's query goes to the
  // database as typed, so the brackets become the driver's own quotes here.
  std::u16string quoted = connection_->kind->QuoteTableName(table, connection_.get());
  return ovn::dbtext::QuoteBracketedNames(quoted, connection_->database.IdentifierQuoteChar());
}

std::u16string WizardConnection::QuoteColumnName(const std::u16string& column) {
  connection_->OpenOdbcDatabase();
  if (!connection_->database.IsOpen()) return CCls_DBtype_IF::BracketName(column);
  std::u16string bracketed = u"[" + column + u"]";
  return ovn::dbtext::QuoteBracketedNames(bracketed, connection_->database.IdentifierQuoteChar());
}

std::u16string WizardConnection::DefaultFormat(int sqlType) const {
  return connection_->kind ? connection_->kind->DefaultColumnFormat(sqlType) : std::u16string();
}

void WizardConnection::CloseDatabase() { connection_->database.Close(); }

// Lists the name and type of each result column. The output is emptied first, so it stays empty
// when the query cannot be opened and false is returned.
bool WizardConnection::QueryColumns(std::vector<std::pair<std::u16string, int>>& columns) {
  columns.clear();
  auto rs = connection_->BuildSelectStatement(2);
  bool opened = static_cast<bool>(rs);
  if (rs) {
    for (int i = 0; i < rs->FieldCount(); ++i) {
      std::u16string name;
      int type = 0;
      rs->GetColumnInfoByIndex(i, name, type);
      columns.emplace_back(name, type);
    }
    // The record set is released before the database it reads from is closed.
    rs.reset();
  }
  connection_->database.Close();
  return opened;
}

}  // namespace dblink
