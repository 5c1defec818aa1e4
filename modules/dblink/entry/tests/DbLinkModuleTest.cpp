// The built module DbLink.so, loaded by file name as its callers load it: every entry
// point is exported, and a session reads an SQLite connection's records through it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "modules/dblink/entry/DbCon.h"
#include "modules/dblink/entry/RecordText.h"
#include "modules/dblink/entry/tests/DbConTestUtil.h"
#include "platform/module/Module.h"
#include "testsupport/TempFolder.h"
#include "testsupport/db/OdbcTestConfig.h"
#include "testsupport/TestPaths.h"

namespace {

using namespace dbcontest;

TEST(DbLinkModule, ExportsEveryEntryPointAndReadsRecords) {
  testsupport::db::UseTestOdbcConfig();
  // The module stays mapped to the end of the process, so that what its own statics hold
  // at exit is still reachable for the leak check.
  std::filesystem::path file = std::filesystem::path(testsupport::BinDir()) / "DbLink.so";
  ASSERT_NE(dlopen(file.c_str(), RTLD_NOW | RTLD_NODELETE), nullptr) << dlerror();
  std::string error;
  auto module = plat::Module::Open(std::filesystem::path(testsupport::BinDir()) / "DbLink.so", &error);
  ASSERT_NE(module, nullptr) << error;
  const char* names[] = {"DbCon_OpenSession",
                         "DbCon_OpenSessionEx",
                         "DbCon_SetWriteSettingCALLBACK",
                         "DbCon_SetReadSettingCALLBACK",
                         "DbCon_CloseSession",
                         "DbCon_SetLanguage",
                         "DbCon_StartWizard",
                         "DbCon_GetConnectionNames",
                         "DbCon_OpenConnection",
                         "DbCon_GetInformation",
                         "DbCon_CloseConnection",
                         "DbCon_GetDatabaseColumns",
                         "DbCon_GetFirstQueryRecord",
                         "DbCon_GetNextRecord",
                         "DbCon_GetNoRecords",
                         "DbCon_ExecuteQueryReturnData",
                         "DbCon_ExecuteQuery",
                         "DbCon_GetColumnType",
                         "DbCon_GetLastError",
                         "DbCon_EnableCustomColumnSettings",
                         "DbCon_GetColumnForCustomSetting",
                         "DbCon_ProtectSettingValue",
                         "DbCon_ForgetProtectedValue"};
  for (const char* n : names) EXPECT_NE(module->Symbol(n), nullptr) << n;

  testsupport::TempFolder folder;
  auto db = folder / "t.db";
  int status = 0;
  testsupport::RunCommand("sqlite3 " + testsupport::ShellQuote(db.string()) +
                              " \"CREATE TABLE t(a INTEGER, b TEXT); INSERT INTO t VALUES(1,'x'),(2,'y|z');\"",
                          &status);
  ASSERT_EQ(status, 0);
  WriteConnectionFile(folder.path(), "T", {{"DatabaseType", "16"}, {"Filename", db.string()}, {"Tables", "t"}},
                      {{"a", "", "", ""}, {"b", "", "", ""}});

  auto open = module->Get<decltype(&DbCon_OpenSession)>("DbCon_OpenSession");
  auto openConnection = module->Get<decltype(&DbCon_OpenConnection)>("DbCon_OpenConnection");
  auto next = module->Get<decltype(&DbCon_GetNextRecord)>("DbCon_GetNextRecord");
  auto count = module->Get<decltype(&DbCon_GetNoRecords)>("DbCon_GetNoRecords");
  auto closeConnection = module->Get<decltype(&DbCon_CloseConnection)>("DbCon_CloseConnection");
  auto close = module->Get<decltype(&DbCon_CloseSession)>("DbCon_CloseSession");
  DbConHandle h = open(0, 1, nullptr, U16(folder.path().string()).c_str());
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(openConnection(h, u"T"), 1);
  EXPECT_EQ(count(h), 2);
  std::vector<std::string> records;
  char16_t buf[128];
  for (int r = next(h, 1, u'|', buf, 128); r == 1; r = next(h, 0, u'|', buf, 128)) records.push_back(U8(buf));
  EXPECT_EQ(records, (std::vector<std::string>{"1|x", "2|\"y|z\""}));
  EXPECT_EQ(closeConnection(h), 1);
  EXPECT_EQ(close(h), 1);
}

}  // namespace
