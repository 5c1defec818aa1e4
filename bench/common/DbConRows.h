// Every row of the "Items" connection read through the DbCon_ entry points alone: the
// reference the database benchmarks compare against.
#pragma once
#include <string>
#include <vector>

#include "bench/common/SqliteItems.h"
#include "modules/dblink/entry/DbCon.h"
#include "platform/text/Codepage.h"

namespace benchutil {

// The number of rows read, -1 when no session opens.
inline int FetchItemsThroughDbCon(const ItemsDatabase& db) {
  const std::u16string conns = plat::Utf8ToUtf16(db.conns.string());
  std::vector<char16_t> buf(4096);
  DbConHandle h = DbCon_OpenSession(0, 1, nullptr, conns.c_str());
  if (!h) return -1;
  int rows = 0;
  if (DbCon_OpenConnection(h, u"Items") == 1)
    for (int r = DbCon_GetNextRecord(h, 1, u'|', buf.data(), 4096); r == 1;
         r = DbCon_GetNextRecord(h, 0, u'|', buf.data(), 4096))
      ++rows;
  DbCon_CloseConnection(h);
  DbCon_CloseSession(h);
  return rows;
}

}  // namespace benchutil
