#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/util/FileAppend.h"
#include "platform/file/FileIO.h"
#include "testsupport/TempFolder.h"

using namespace ovn;
namespace fs = std::filesystem;

namespace {
std::u16string W(const fs::path& p) { return plat::WideFromPath(p); }
}  // namespace

TEST(FileAppend, AppendsInBlocksThenDeletesTheSource) {
  testsupport::TempFolder dir;
  std::string big;
  for (int i = 0; i < 3000; ++i) big.push_back(char('a' + i % 26));  // several 1,024-byte blocks
  auto target = dir.Write("log.txt", "head;");
  auto source = dir.Write("part.txt", big);
  EXPECT_EQ(AppendFileAndDelete(W(target), W(source)), 1);
  EXPECT_EQ(testsupport::ReadAll(target), "head;" + big);
  EXPECT_FALSE(fs::exists(source));

  // a missing target is created
  auto fresh = dir / "new.txt";
  source = dir.Write("part.txt", "x");
  EXPECT_EQ(AppendFileAndDelete(W(fresh), W(source)), 1);
  EXPECT_EQ(testsupport::ReadAll(fresh), "x");
}

TEST(FileAppend, KeepsTheSourceWhenTheAppendFails) {
  testsupport::TempFolder dir;
  auto source = dir.Write("part.txt", "data");

  // missing source: nothing happens
  EXPECT_EQ(AppendFileAndDelete(W(dir / "t.txt"), W(dir / "missing.txt")), 0);
  EXPECT_FALSE(fs::exists(dir / "t.txt"));

  // the target cannot be opened (a folder)
  fs::create_directory(dir / "folder");
  EXPECT_EQ(AppendFileAndDelete(W(dir / "folder"), W(source)), 0);
  EXPECT_EQ(testsupport::ReadAll(source), "data");

  // the write fails part-way: /dev/full takes no bytes
  if (fs::exists("/dev/full")) {
    EXPECT_EQ(AppendFileAndDelete(u"/dev/full", W(source)), 0);
    EXPECT_EQ(testsupport::ReadAll(source), "data");
  }

  // appending a file to itself
  EXPECT_EQ(AppendFileAndDelete(W(source), W(source)), 0);
  EXPECT_EQ(testsupport::ReadAll(source), "data");
}

TEST(FileAppend, PutsTheTargetBackWhenTheSourceCannotBeDeleted) {
  if (geteuid() == 0) GTEST_SKIP() << "root may delete from a read-only folder";
  testsupport::TempFolder dir;
  auto target = dir.Write("log.txt", "head;");
  fs::create_directory(dir / "ro");
  auto source = dir.Write("ro/part.txt", "data");
  chmod((dir / "ro").c_str(), 0500);
  EXPECT_EQ(AppendFileAndDelete(W(target), W(source)), 0);
  EXPECT_EQ(testsupport::ReadAll(target), "head;");
  EXPECT_TRUE(fs::exists(source));
}
