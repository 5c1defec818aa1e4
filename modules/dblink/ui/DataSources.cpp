#include "modules/dblink/ui/DataSources.h"

#include <algorithm>

#include "platform/text/WideStrings.h"
#include "platform/odbc/OdbcApi.h"

namespace dblink {

namespace {

void ReadScope(SQLHENV env, SQLUSMALLINT first, bool system, std::vector<DataSourceEntry>& out) {
  SQLWCHAR name[261] = {};
  SQLWCHAR description[261] = {};
  SQLSMALLINT nameLength = 0, descriptionLength = 0;
  SQLUSMALLINT direction = first;
  while (plat::odbc::Succeeded(
      SQLDataSourcesW(env, direction, name, 261, &nameLength, description, 261, &descriptionLength))) {
    direction = SQL_FETCH_NEXT;
    DataSourceEntry e{plat::odbc::FromW(name, 260), system, plat::odbc::FromW(description, 260)};
    bool known = std::any_of(out.begin(), out.end(),
                             [&](const DataSourceEntry& o) { return ovn::CompareNoCase(o.name, e.name) == 0; });
    if (!known) out.push_back(std::move(e));
  }
}

}  // namespace

std::vector<DataSourceEntry> EnumerateDataSources() {
  std::vector<DataSourceEntry> out;
  SQLHENV env = SQL_NULL_HENV;
  if (!plat::odbc::Succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return out;
  plat::odbc::OdbcHandle holder(SQL_HANDLE_ENV, env);
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  // A user data source hides a system one of the same name, as in the driver manager.
  ReadScope(env, SQL_FETCH_FIRST_USER, false, out);
  ReadScope(env, SQL_FETCH_FIRST_SYSTEM, true, out);
  std::stable_sort(out.begin(), out.end(), [](const DataSourceEntry& a, const DataSourceEntry& b) {
    return ovn::ToUpper(a.name) < ovn::ToUpper(b.name);
  });
  return out;
}

}  // namespace dblink
