#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/util/FileAppend.h"
#include "platform/file/FileIO.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Unprivileged.h"
#include "testsupport/TextConvert.h"

using namespace ovn;
namespace fs = std::filesystem;

namespace {
using namespace testsupport::text;

// Runs fn in a child process (for limits and identities the test itself must keep) and
// returns its result, or -1 when the child did not end normally.
template <typename Fn>
int InChild(Fn fn) {
  pid_t pid = fork();
  if (pid == 0) _exit(fn());
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}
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

TEST(FileAppend, PutsTheTargetBackWhenAWriteFailsPartWay) {
  testsupport::TempFolder dir;
  auto target = dir.Write("log.txt", "head;");
  auto source = dir.Write("part.txt", std::string(3000, 'x'));
  // In a child whose file size limit lets only the first block through.
  int status = InChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1100, 1100};
    setrlimit(RLIMIT_FSIZE, &limit);
    return AppendFileAndDelete(W(target), W(source));
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(testsupport::ReadAll(target), "head;");
  EXPECT_EQ(testsupport::ReadAll(source), std::string(3000, 'x'));
}

TEST(FileAppend, PutsTheTargetBackWhenTheSourceCannotBeDeleted) {
  testsupport::TempFolder dir;
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  auto target = dir.Write("log.txt", "head;");
  fs::permissions(target, fs::perms::all);
  fs::create_directory(dir / "ro");
  auto source = dir.Write("ro/part.txt", "data");
  fs::permissions(source, fs::perms::all);
  fs::permissions(dir / "ro",
                  fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
  // A process that may not delete from the folder.
  int status = testsupport::AsUnprivileged([&] { return AppendFileAndDelete(W(target), W(source)); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(testsupport::ReadAll(target), "head;");
  EXPECT_TRUE(fs::exists(source));
}
