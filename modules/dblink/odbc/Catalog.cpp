#include "modules/dblink/odbc/Catalog.h"

namespace dblink {

using namespace plat::odbc;

using namespace odbc;

namespace {

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - 32);
    if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// A text column of a catalogue row, read whole (null reads as empty).
std::u16string ColumnText(SQLHSTMT stmt, SQLUSMALLINT col) {
  std::u16string out;
  SQLWCHAR buf[1025];
  for (;;) {
    SQLLEN ind = 0;
    SQLRETURN rc = SQLGetData(stmt, col, SQL_C_WCHAR, buf, sizeof buf, &ind);
    if (!Succeeded(rc) || ind == SQL_NULL_DATA) return out;
    if (ind != SQL_NO_TOTAL && static_cast<std::size_t>(ind) / 2 <= 1024) {
      out += FromW(buf, static_cast<std::size_t>(ind) / 2);
      return out;
    }
    out += FromW(buf, 1024);
    if (rc == SQL_SUCCESS) return out;
  }
}

int Number(SQLHSTMT stmt, SQLUSMALLINT col) {
  SQLINTEGER v = 0;
  SQLLEN ind = 0;
  if (!Succeeded(SQLGetData(stmt, col, SQL_C_SLONG, &v, sizeof v, &ind)) || ind == SQL_NULL_DATA) return 0;
  return v;
}

// Server catalogues and schemas that hold the system's own objects. Some drivers list them
// beside the user's tables (MariaDB shows performance_schema tables to every account).
bool IsSystemContainer(std::u16string_view name) {
  for (std::u16string_view s : {u"INFORMATION_SCHEMA", u"PERFORMANCE_SCHEMA", u"MYSQL", u"SYS", u"PG_CATALOG"})
    if (EqualsNoCase(name, s)) return true;
  return false;
}

}  // namespace

void DeleteDbFields(DbFieldList& list) { list.clear(); }

void DestroyDbFieldList(DbFieldList& list) {
  list.clear();
  list.shrink_to_fit();
}

int FillTableList(OdbcDatabase& db, int kindCode, const TableFilter& filter, DbTableList& list) {
  list.clear();
  OdbcHandle stmt = AllocStatement(db.hdbc());
  if (!stmt) return 0;
  if (!Succeeded(SQLTablesW(stmt.get(), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0))) return 0;
  while (Succeeded(SQLFetch(stmt.get()))) {
    auto entry =
        std::make_unique<::Cls_DBTable>(ColumnText(stmt.get(), 1), ColumnText(stmt.get(), 2), ColumnText(stmt.get(), 3),
                                        ColumnText(stmt.get(), 4), ColumnText(stmt.get(), 5), kindCode);
    int include = 0;
    bool keep = filter && filter(*entry, &include)
                    ? include != 0
                    : (EqualsNoCase(entry->type, u"TABLE") || EqualsNoCase(entry->type, u"VIEW")) &&
                          !IsSystemContainer(entry->catalog) && !IsSystemContainer(entry->schema);
    if (keep) list.push_back(std::move(entry));
  }
  return static_cast<int>(list.size());
}

void FillFieldList(OdbcDatabase& db, const std::u16string& table, DbFieldList& list) {
  list.clear();
  OdbcHandle stmt = AllocStatement(db.hdbc());
  if (!stmt) return;
  std::u16string name = table;
  if (!Succeeded(
          SQLColumnsW(stmt.get(), nullptr, 0, nullptr, 0, W(name), static_cast<SQLSMALLINT>(name.size()), nullptr, 0)))
    return;
  SQLHSTMT h = stmt.get();
  while (Succeeded(SQLFetch(h))) {
    auto f = std::make_unique<Cls_DBField>();
    // Columns are read in catalogue order, as drivers may require.
    f->catalog = ColumnText(h, 1);
    f->schema = ColumnText(h, 2);
    f->tableName = ColumnText(h, 3);
    f->columnName = ColumnText(h, 4);
    f->dataType = static_cast<short>(Number(h, 5));
    f->typeName = ColumnText(h, 6);
    f->columnSize = Number(h, 7);
    f->bufferLength = Number(h, 8);
    f->decimalDigits = static_cast<short>(Number(h, 9));
    f->radix = static_cast<short>(Number(h, 10));
    f->nullable = static_cast<short>(Number(h, 11));
    f->remarks = ColumnText(h, 12);
    f->defaultValue = ColumnText(h, 13);
    f->sqlDataType = static_cast<short>(Number(h, 14));
    f->dateTimeSub = static_cast<short>(Number(h, 15));
    f->charOctetLength = Number(h, 16);
    f->ordinalPosition = Number(h, 17);
    f->nullableText = ColumnText(h, 18);
    list.push_back(std::move(f));
  }
}

}  // namespace dblink
