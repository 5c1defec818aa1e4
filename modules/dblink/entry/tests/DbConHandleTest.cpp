// Every entry point refuses a null, closed or forged session handle with its failure
// value, without reading the memory behind a closed handle (run under ASan).
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "modules/dblink/entry/DbCon.h"
#include "modules/dblink/entry/DbConHandle.h"
#include "modules/dblink/entry/DbConSession.h"
#include "platform/file/FileIO.h"
#include "testsupport/TempFolder.h"

namespace {

int ReadCb(std::intptr_t, const char16_t*, const char16_t*, int, const char16_t*, char16_t*, int) { return 0; }
int WriteCb(std::intptr_t, const char16_t*, const char16_t*, int, const char16_t*, const char16_t*, int) { return 0; }
std::intptr_t Block(plat::HGLOBAL b) { return reinterpret_cast<std::intptr_t>(b); }

struct Call {
  const char* name;
  std::function<std::intptr_t(DbConHandle)> call;
  std::intptr_t failure;
};

std::vector<Call> AllCalls() {
  static char16_t buf[DBCON_INFO_BUFFER_CHARS];
  return {
      {"SetWriteSettingCALLBACK", [](DbConHandle h) { return DbCon_SetWriteSettingCALLBACK(h, WriteCb); }, 0},
      {"SetReadSettingCALLBACK", [](DbConHandle h) { return DbCon_SetReadSettingCALLBACK(h, ReadCb); }, 0},
      {"SetLanguage", [](DbConHandle h) { return DbCon_SetLanguage(h, u"eng"); }, 0},
      {"StartWizard", [](DbConHandle h) { return DbCon_StartWizard(h, buf, 0, 0); }, 0},
      {"GetConnectionNames", [](DbConHandle h) { return Block(DbCon_GetConnectionNames(h, u'|')); }, 0},
      {"OpenConnection", [](DbConHandle h) { return DbCon_OpenConnection(h, u"x"); }, 0},
      {"GetInformation", [](DbConHandle h) { return DbCon_GetInformation(h, buf, buf, buf, buf); }, 0},
      {"CloseConnection", [](DbConHandle h) { return DbCon_CloseConnection(h); }, 0},
      {"GetDatabaseColumns", [](DbConHandle h) { return Block(DbCon_GetDatabaseColumns(h, u'|', 1)); }, 0},
      {"GetFirstQueryRecord", [](DbConHandle h) { return DbCon_GetFirstQueryRecord(h, u'|', buf, 10); }, 0},
      {"GetNextRecord", [](DbConHandle h) { return DbCon_GetNextRecord(h, 1, u'|', buf, 10); }, 0},
      {"GetNoRecords", [](DbConHandle h) { return DbCon_GetNoRecords(h); }, -1},
      {"ExecuteQueryReturnData",
       [](DbConHandle h) { return DbCon_ExecuteQueryReturnData(h, u"SELECT 1", u'|', buf, 10); }, -1},
      {"ExecuteQuery", [](DbConHandle h) { return DbCon_ExecuteQuery(h, u"SELECT 1"); }, 0},
      {"GetColumnType", [](DbConHandle h) { return DbCon_GetColumnType(h, u"a"); }, 0},
      {"GetLastError", [](DbConHandle h) { return DbCon_GetLastError(h, buf, 10); }, -1},
      {"EnableCustomColumnSettings", [](DbConHandle h) { return DbCon_EnableCustomColumnSettings(h, u""); }, 0},
      {"GetColumnForCustomSetting", [](DbConHandle h) { return DbCon_GetColumnForCustomSetting(h, u"a", buf); }, 0},
      {"CloseSession", [](DbConHandle h) { return DbCon_CloseSession(h); }, 0},
  };
}

TEST(DbConHandles, BadHandlesGetTheFailureValue) {
  testsupport::TempFolder folder;
  std::u16string path = plat::WideFromPath(folder.path());

  DbConHandle closed = DbCon_OpenSession(0, 0, nullptr, path.c_str());
  ASSERT_NE(closed, nullptr);
  ASSERT_EQ(DbCon_CloseSession(closed), 1);

  DbConHandle live = DbCon_OpenSession(0, 0, nullptr, path.c_str());
  ASSERT_NE(live, nullptr);
  DbConHandleBlock forgedBlock{kDbConCheckWord, nullptr, nullptr};
  DbConHandleBlock garbage{0xDEADBEEF, nullptr, nullptr};

  struct Bad {
    const char* what;
    DbConHandle h;
  };
  const Bad bads[] = {{"null", nullptr}, {"closed", closed}, {"forged", &forgedBlock}, {"garbage", &garbage}};
  for (const auto& bad : bads)
    for (const auto& c : AllCalls()) {
      SCOPED_TRACE(std::string(bad.what) + " " + c.name);
      EXPECT_EQ(c.call(bad.h), c.failure);
    }

  // A live handle whose check word was overwritten is refused too.
  live->checkWord = 0;
  for (const auto& c : AllCalls()) {
    SCOPED_TRACE(std::string("overwritten ") + c.name);
    EXPECT_EQ(c.call(live), c.failure);
  }
  live->checkWord = kDbConCheckWord;
  EXPECT_EQ(DbCon_EnableCustomColumnSettings(live, u""), 1);
  EXPECT_EQ(DbCon_GetNoRecords(live), 0);  // no connection: 0, not the bad-handle -1
  EXPECT_EQ(DbCon_CloseSession(live), 1);
  EXPECT_EQ(DbCon_CloseSession(live), 0);
}

TEST(DbConHandles, SessionWithoutConnection) {
  testsupport::TempFolder folder;
  DbConHandle h = DbCon_OpenSession(0, 0, nullptr, plat::WideFromPath(folder.path()).c_str());
  ASSERT_NE(h, nullptr);
  char16_t buf[64] = {u'x'};
  EXPECT_EQ(DbCon_GetConnectionNames(h, u'|'), nullptr);
  EXPECT_EQ(DbCon_GetDatabaseColumns(h, u'|', 0), nullptr);
  EXPECT_EQ(DbCon_GetFirstQueryRecord(h, u'|', buf, 64), 0);
  EXPECT_EQ(DbCon_GetNextRecord(h, 0, u'|', buf, 64), 0);
  EXPECT_EQ(DbCon_ExecuteQuery(h, u"SELECT 1"), 0);
  EXPECT_EQ(DbCon_ExecuteQueryReturnData(h, u"SELECT 1", u'|', buf, 64), 0);
  EXPECT_EQ(DbCon_GetColumnType(h, u"a"), 0);
  EXPECT_EQ(DbCon_GetInformation(h, buf, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(DbCon_GetLastError(h, nullptr, 0), 0);
  EXPECT_EQ(DbCon_StartWizard(h, nullptr, static_cast<int>(0x8000003F), 1), 0);  // no dialog built in
  EXPECT_EQ(DbCon_SetLanguage(h, u"../x"), 0);
  EXPECT_EQ(DbCon_CloseSession(h), 1);
}

int FakeDialog(DbConSession& s, void*, std::u16string& name) {
  if (name != u"Shop") return 0;
  name = u"Chosen" + std::u16string(400, u'x');  // longer than the caller's buffer
  return s.wizardFlag ? 1 : 0;
}

TEST(DbConHandles, WizardKeepsModeAndFlag) {
  testsupport::TempFolder folder;
  DbConHandle h = DbCon_OpenSession(0, 0, nullptr, plat::WideFromPath(folder.path()).c_str());
  ASSERT_NE(h, nullptr);
  char16_t name[DBCON_NAME_BUFFER_CHARS] = u"Shop";
  EXPECT_EQ(DbCon_StartWizard(h, name, static_cast<int>(0x8000003F), 1), 0);
  DbConSession* s = DbConSessionOf(h);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->wizardFlag, 1);
  EXPECT_EQ(s->wizardMode, 63);
  EXPECT_EQ(s->wizardValue, 1);
  SetDbConConnectionDialog(FakeDialog);
  EXPECT_EQ(DbCon_StartWizard(h, name, static_cast<int>(0x8000003F), 1), 1);
  EXPECT_EQ(std::u16string(name), u"Chosen" + std::u16string(DBCON_NAME_BUFFER_CHARS - 7, u'x'));
  EXPECT_EQ(DbCon_StartWizard(h, nullptr, 63, 0), 0);
  EXPECT_EQ(s->wizardFlag, 0);
  SetDbConConnectionDialog(nullptr);
  EXPECT_EQ(DbCon_CloseSession(h), 1);
}

TEST(DbConHandles, AThrownErrorIsTheSessionsLastError) {
  testsupport::TempFolder folder;
  DbConHandle h = DbCon_OpenSession(0, 0, nullptr, plat::WideFromPath(folder.path()).c_str());
  ASSERT_NE(h, nullptr);
  // The host's settings callback fails inside the open.
  ASSERT_EQ(
      DbCon_SetReadSettingCALLBACK(h,
                                   [](std::intptr_t, const char16_t*, const char16_t*, int, const char16_t*, char16_t*,
                                      int) -> int { throw std::runtime_error("settings store unreachable"); }),
      1);
  EXPECT_EQ(DbCon_OpenConnection(h, u"Shop"), 0);
  char16_t error[100] = u"x";
  EXPECT_EQ(DbCon_GetLastError(h, error, 100), 0);
  EXPECT_EQ(std::u16string(error), u"settings store unreachable");
  // The session goes on working.
  ASSERT_EQ(DbCon_SetReadSettingCALLBACK(h, ReadCb), 1);
  EXPECT_EQ(DbCon_GetLastError(h, error, 100), 0);
  EXPECT_EQ(std::u16string(error), u"");
  EXPECT_EQ(DbCon_CloseSession(h), 1);
}

}  // namespace
