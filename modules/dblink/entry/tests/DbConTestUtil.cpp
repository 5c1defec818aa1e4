#include "modules/dblink/entry/tests/DbConTestUtil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "modules/dblink/entry/DbConSession.h"
#include "modules/dblink/entry/RecordText.h"
#include "platform/text/Codepage.h"
#include "testsupport/TempFolder.h"
#include "testsupport/db/ConnectionFile.h"

namespace dbcontest {

using testsupport::RunCommand;
using testsupport::ShellQuote;



void WriteConnectionFile(const std::filesystem::path& folder, const std::string& name,
                         const std::map<std::string, std::string>& main, const std::vector<Column>& columns) {
  std::vector<testsupport::db::ConnectionColumn> shared;
  for (const Column& c : columns) shared.push_back({c.name, c.alias, c.format, c.custom});
  std::string out;
  ASSERT_TRUE(testsupport::db::WriteConnectionFile(folder, name, main, shared, &out)) << out;
}

std::vector<std::vector<std::string>> ReadAllRecords(DbConHandle h, char16_t separator) {
  std::vector<std::vector<std::string>> rows;
  std::vector<char16_t> buf(1 << 20);
  for (int r = DbCon_GetNextRecord(h, 1, separator, buf.data(), static_cast<int>(buf.size())); r == 1;
       r = DbCon_GetNextRecord(h, 0, separator, buf.data(), static_cast<int>(buf.size()))) {
    std::vector<std::string> row;
    for (const auto& v : dblink::SplitRecordText(buf.data(), separator)) row.push_back(U8(v));
    rows.push_back(row);
    if (rows.size() > 1000000) break;
  }
  return rows;
}

std::string TakeBlockText(plat::HGLOBAL block) {
  if (!block) return "<null>";
  std::string text = U8(static_cast<const char16_t*>(plat::GlobalLock(block)));
  plat::GlobalUnlock(block);
  plat::GlobalFree(block);
  return text;
}

std::string LastError(DbConHandle h) {
  char16_t buf[4000] = {};
  DbCon_GetLastError(h, buf, 4000);
  return U8(buf);
}

std::string AsDouble(const std::string& s) {
  if (s.empty()) return s;
  char buf[512];
  std::snprintf(buf, sizeof buf, "%f", std::strtod(s.c_str(), nullptr));
  return buf;
}

void CheckRowLimit(const std::filesystem::path& conns, const std::string& name, const std::string& limited) {
  DbConSession session(0, 0, U16(conns.string()), u"");
  DatabaseConnection conn(session);
  conn.settings.LoadConnectionFile(U16(name));
  conn.SetConnectionDatabaseKind(conn.settings.DatabaseType);
  ASSERT_EQ(conn.OpenOdbcDatabase(), 0);
  EXPECT_EQ(U8(conn.SelectStatementText(2)), limited);
  std::u16string error;
  auto rs = conn.BuildSelectStatement(2, &error);
  ASSERT_NE(rs, nullptr) << U8(error);
  int n = 0;
  for (rs->MoveToFirst(); !rs->AtEnd(); rs->MoveToNext()) ++n;
  EXPECT_EQ(n, 2);
}

}  // namespace dbcontest
