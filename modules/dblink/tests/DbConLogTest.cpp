#include "modules/dblink/services/DbConLog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <regex>
#include <thread>

#include "modules/dblink/tests/DbLinkTestEnv.h"
#include "testsupport/TempFolder.h"

using dblink::DbConLog;

namespace {

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

unsigned Mode(const std::filesystem::path& file) {
  struct stat st {};
  ::stat(file.c_str(), &st);
  return st.st_mode & 0777;
}

}  // namespace

TEST(DbConLog, LinesGoToTheUsersStateFolderPrivately) {
  dblinktest::DbLinkTestEnv env;
  DbConLog log;
  EXPECT_EQ(log.CurrentFile(), env.path() / "state" / "orvane" / "DbLink_Log.txt");
  EXPECT_EQ(log.PreviousFile(), env.path() / "state" / "orvane" / "DbLink2_Log.txt");
  EXPECT_EQ(log.SizeLimit(), 8388608u);
  log.WriteDbConLog("Returned no. of records in database: %d", 42);
  auto lines = Lines(log.CurrentFile());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(std::regex_match(
      lines[0], std::regex(R"(\d\d-\d\d \d\d:\d\d:\d\d \(\d\d\d\) - Returned no\. of records in database: 42\r)")))
      << lines[0];
  EXPECT_EQ(Mode(log.CurrentFile()), 0600u);
  EXPECT_EQ(Mode(log.CurrentFile().parent_path()), 0700u);
}

TEST(DbConLog, RotatesAtTheSizeLimit) {
  testsupport::TempFolder dir;
  DbConLog log(dir.path(), 200);
  for (int i = 0; i < 5; ++i) log.WriteDbConLog("line %d %s", i, std::string(40, 'x').c_str());
  // 5 lines of 69 bytes: three fill the first file past 200 bytes, the fourth rotates.
  auto previous = Lines(log.PreviousFile());
  auto current = Lines(log.CurrentFile());
  ASSERT_EQ(previous.size(), 3u);
  ASSERT_EQ(current.size(), 2u);
  EXPECT_NE(previous[0].find("line 0"), std::string::npos);
  EXPECT_NE(current[0].find("line 3"), std::string::npos);
  for (int i = 5; i < 8; ++i) log.WriteDbConLog("line %d %s", i, std::string(40, 'x').c_str());
  // The older previous file is replaced.
  EXPECT_NE(Lines(log.PreviousFile())[0].find("line 3"), std::string::npos);
  EXPECT_NE(Lines(log.CurrentFile())[0].find("line 6"), std::string::npos);
}

TEST(DbConLog, NoPasswordReachesTheFile) {
  testsupport::TempFolder dir;
  DbConLog log(dir.path());
  const char* strings[] = {
      "DSN=x;UID=u;PWD=hunter2;APP=y", "Driver={d};Uid =u; Pwd =hunter2;",
      "Server=s;Password=hunter2",     "Server=s;PASSWORD = {hunter2;x}",
      "Server=s;pwd=hunter2",          "DSN=x;SSLPassword=hunter2;Port=1",
  };
  for (const char* s : strings) log.WriteDbConLog("Opening database. Connection string: %s", s);
  std::string all = testsupport::ReadAll(log.CurrentFile());
  EXPECT_EQ(all.find("hunter2"), std::string::npos) << all;
  EXPECT_NE(all.find("UID=u;APP=y"), std::string::npos) << all;
}

TEST(DbConLog, RefusesALinkInPlaceOfTheFile) {
  testsupport::TempFolder dir;
  auto target = dir.Write("other.txt", "keep");
  std::filesystem::create_symlink(target, dir / "DbLink_Log.txt");
  DbConLog log(dir.path());
  log.WriteDbConLog("x");
  EXPECT_EQ(testsupport::ReadAll(target), "keep");
}

TEST(DbConLog, SessionsAndThreadsShareTheFilesWithoutLosingLines) {
  testsupport::TempFolder dir;
  DbConLog first(dir.path()), second(dir.path());
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      DbConLog& log = t % 2 ? first : second;
      for (int i = 0; i < 100; ++i) log.WriteDbConLog("thread %d line %d", t, i);
    });
  for (auto& th : threads) th.join();
  auto lines = Lines(first.CurrentFile());
  EXPECT_EQ(lines.size(), 400u);
  for (const auto& l : lines) EXPECT_TRUE(std::regex_search(l, std::regex(R"( - thread \d line \d+\r$)"))) << l;
}
