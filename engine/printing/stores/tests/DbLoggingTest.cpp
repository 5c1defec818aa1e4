#include "engine/printing/stores/DbLogging.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/printing/stores/tests/StoreTestSupport.h"
#include "platform/trace/Clock.h"

using storetest::Sqlite3;
using storetest::W;
namespace fs = std::filesystem;

namespace {

std::u16string TextOf(plat::HGLOBAL block) {
  if (!block) return u"<none>";
  std::u16string text(static_cast<const char16_t*>(plat::GlobalLock(block)));
  plat::GlobalUnlock(block);
  plat::GlobalFree(block);
  return text;
}

std::chrono::system_clock::time_point At(int second) {
  return std::chrono::system_clock::from_time_t(1700000000 + second);
}

}  // namespace

TEST(DbLogging, RowsReadBackNewestFirstWithEscapes) {
  storetest::Engine e;
  ASSERT_TRUE(e.bound);
  testsupport::TempFolder tmp;
  std::mutex lock;
  clsDbLogging log(&e.engine, W(tmp.path()), 0xAB, &lock);
  EXPECT_EQ(Sqlite3(tmp / "Log.dbc", "SELECT COUNT(*) FROM Log;"), "0\n");
  {
    plat::ScopedClock clock(At(0));
    EXPECT_NE(log.LogAction(999, u"It's not connected", nullptr, u"a|b", 1), 0);
  }
  {
    plat::ScopedClock clock(At(1));
    EXPECT_NE(log.LogAction(5, u"line\r\nbreak", u"p2", nullptr, 0), 0);
  }
  EXPECT_EQ(Sqlite3(tmp / "Log.dbc", "SELECT CallerID, Code, Description, Param3 FROM Log WHERE Code='999';"),
            "000000ab|999|It's not connected|a|b\n");
  std::u16string text = TextOf(log.GetActionLog(0, 10, 0));
  std::u16string newest = text.substr(0, text.find(u"\r\n"));
  EXPECT_NE(newest.find(u"|000000ab|0|5|line\\r\\nbreak|p2|"), std::u16string::npos);
  EXPECT_NE(text.find(u"|000000ab|1|999|It's not connected||a\\|b\r\n"), std::u16string::npos);
  EXPECT_EQ(TextOf(log.GetActionLog(1, 10, 0)).find(u"|5|"), std::u16string::npos);
  EXPECT_EQ(TextOf(log.GetActionLog(0, 10, 0x1234)), u"<none>");
}

TEST(DbLogging, OnlyErrorsAtMostTheNewestRows) {
  storetest::Engine e;
  ASSERT_TRUE(e.bound);
  testsupport::TempFolder tmp;
  clsDbLogging log(&e.engine, W(tmp.path()), 1, nullptr);
  for (int i = 0; i < 14; ++i) {
    plat::ScopedClock clock(At(i));
    log.LogAction(i, u"event", nullptr, nullptr, i % 7 == 3 ? 0 : 1);
  }
  std::u16string text = TextOf(log.GetActionLog(1, 10, 0));
  int lines = 0;
  for (std::size_t p = 0; (p = text.find(u"\r\n", p)) != std::u16string::npos; p += 2) ++lines;
  EXPECT_EQ(lines, 10);
  EXPECT_NE(text.find(u"|1|13|event"), std::u16string::npos);
  EXPECT_EQ(text.find(u"|1|1|event"), std::u16string::npos);        // older than the ten newest
  EXPECT_LT(text.find(u"|1|13|event"), text.find(u"|1|12|event"));  // newest first
}

TEST(DbLogging, MissingEmptyAndZeroByteLogs) {
  storetest::Engine e;
  ASSERT_TRUE(e.bound);
  testsupport::TempFolder tmp;
  {
    clsDbLogging log(&e.engine, W(tmp.path()), 1, nullptr);
    EXPECT_EQ(TextOf(log.GetActionLog(0, 10, 0)), u"<none>");  // no rows
    fs::remove(tmp / "Log.dbc");
    EXPECT_EQ(TextOf(log.GetActionLog(0, 10, 0)), u"<none>");
    EXPECT_FALSE(fs::exists(tmp / "Log.dbc"));
  }
  std::ofstream(tmp / "Log.dbc").close();
  clsDbLogging log(&e.engine, W(tmp.path()), 1, nullptr);
  EXPECT_EQ(Sqlite3(tmp / "Log.dbc", "SELECT name FROM pragma_table_info('Log');"),
            "CallerID\nTime\nIsError\nCode\nDescription\nParam2\nParam3\n");
}

TEST(DbLogging, RotatesPastTheSizeLimit) {
  storetest::Engine e;
  ASSERT_TRUE(e.bound);
  testsupport::TempFolder tmp;
  clsDbLogging log(&e.engine, W(tmp.path()), 1, nullptr);
  std::u16string big(200000, u'x');
  int rows = 0;
  while (fs::file_size(tmp / "Log.dbc") <= clsDbLogging::kSizeLimit) {
    ASSERT_NE(log.LogAction(1, big.c_str(), nullptr, nullptr, 1), 0);
    ++rows;
  }
  EXPECT_FALSE(fs::exists(tmp / "LogOld.dbc"));
  ASSERT_NE(log.LogAction(2, u"after", nullptr, nullptr, 1), 0);
  EXPECT_EQ(Sqlite3(tmp / "LogOld.dbc", "SELECT COUNT(*) FROM Log;"), std::to_string(rows) + "\n");
  EXPECT_EQ(Sqlite3(tmp / "Log.dbc", "SELECT Code FROM Log;"), "2\n");
}

TEST(DbLogging, WritersOnSeveralThreadsShareTheFile) {
  storetest::Engine e;
  ASSERT_TRUE(e.bound);
  testsupport::TempFolder tmp;
  std::mutex lock;
  std::vector<std::unique_ptr<clsDbLogging>> logs;
  for (int i = 0; i < 4; ++i) logs.push_back(std::make_unique<clsDbLogging>(&e.engine, W(tmp.path()), i + 1, &lock));
  std::vector<std::thread> threads;
  for (auto& l : logs) {
    threads.emplace_back([&l] {
      for (int i = 0; i < 10; ++i) l->LogAction(i, u"t", nullptr, nullptr, 1);
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(Sqlite3(tmp / "Log.dbc", "SELECT COUNT(*) FROM Log;"), "40\n");
}
