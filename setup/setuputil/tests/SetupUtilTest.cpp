// The installer's helpers: date stamps under a fixed clock, text replacement (with a rewrite
// killed half-way), and group rights as getfacl shows them and as an unprivileged member
// and a non-member (setpriv) find them.
#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "platform/trace/Clock.h"
#include "setup/setuputil/SetupBodies.h"
#include "setup/setuputil/SetupUtil.h"
#include "testsupport/LocalTime.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Unprivileged.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadAll;
using testsupport::RunCommand;
using testsupport::ShellQuote;

std::u16string W(const std::string& s) { return std::u16string(s.begin(), s.end()); }
std::string N(const char16_t* s) {
  std::u16string w(s);
  return std::string(w.begin(), w.end());
}

// An existing group of the system, so the tests need not make one.
constexpr const char* kGroup = "users";

TEST(SetupUtil, DateTimeDigitsUnderAFixedClock) {
  plat::ScopedClock clock(testsupport::LocalTimePoint(2021, 3, 5, 9, 7, 4));
  struct Case {
    int flag;
    const char* digits;
  };
  const Case cases[] = {{1, "210305090704"}, {0, "2103050907"}, {7, "210305090704"}, {-1, "210305090704"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    EXPECT_EQ(N(GetDateTimeAsString(c.flag)), c.digits);
    EXPECT_STREQ(GetDateTimeAsStringA(c.flag), c.digits);
  }
  // Each thread keeps its own result.
  const char16_t* mine = GetDateTimeAsString(0);
  const char16_t* theirs = nullptr;
  std::thread([&] { theirs = GetDateTimeAsString(1); }).join();
  EXPECT_NE(mine, theirs);
  EXPECT_EQ(N(mine), "2103050907");
}

TEST(SetupUtil, CommonDataFolder) {
  testsupport::TempFolder tmp;
  EXPECT_EQ(setuputil::CommonAppDataIn(tmp.path()), u"/var/lib");
  tmp.Write("OvnRoot.ini", "[Orvane]\nSetupFiles=/x\nCommonAppData=/srv/shared\n");
  EXPECT_EQ(setuputil::CommonAppDataIn(tmp.path()), u"/srv/shared");
  // The module's own folder here is the tests' folder, which moves nothing.
  EXPECT_EQ(N(GetCommonUserApplicationData()), "/var/lib");
  EXPECT_STREQ(GetCommonUserApplicationDataA(), "/var/lib");
}

TEST(SetupUtil, ReplaceStringInFileTable) {
  struct Row {
    int line;
    std::string content, search, replacement;
    int result;
    std::string after;
  };
  const Row rows[] = {
      {__LINE__, "xxABCyy", "abc", "XY", 1, "xxXYyy"},
      {__LINE__, "xxABCyy", "nothing", "XY", 1, "xxABCyy"},
      {__LINE__, "", "abc", "XY", 1, ""},
      {__LINE__, "abcABCaBc", "abc", "-", 1, "---"},
      {__LINE__, "aaa", "aa", "b", 1, "ba"},
      {__LINE__, "xxab", "abc", "Z", 1, "xxab"},  // a match that would run past the end
      {__LINE__, "key=old\r\nkey2=old\r\n", "OLD", "a longer value", 1,
       "key=a longer value\r\nkey2=a longer value\r\n"},
      {__LINE__, "caf\xE9 CAF\xC9", "caf\xC9", "tea", 1, "tea tea"},  // case of the ANSI code page
      {__LINE__, "xxABCyy", "", "XY", 0, "xxABCyy"},                  // an empty search text is refused
      {__LINE__, "xxABCyy", std::string(400, 'a'), "XY", 0, "xxABCyy"},
      {__LINE__, "xxABCyy", std::string(399, 'a'), "XY", 1, "xxABCyy"},
  };
  testsupport::TempFolder tmp;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    for (bool ansi : {false, true}) {
      const fs::path file = tmp.Write("f.ini", r.content);
      fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
      const int result = ansi ? ReplaceStringInFileA(file.c_str(), r.search.c_str(), r.replacement.c_str())
                              : ReplaceStringInFile(W(file.string()).c_str(), r.search.c_str(), r.replacement.c_str());
      EXPECT_EQ(result, r.result);
      EXPECT_EQ(ReadAll(file), r.after);
      EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
  }
  // Files that cannot be opened, and names that are too long.
  EXPECT_EQ(ReplaceStringInFile(W((tmp / "missing.ini").string()).c_str(), "a", "b"), -1);
  EXPECT_EQ(ReplaceStringInFile(W(tmp.path().string()).c_str(), "a", "b"), -1);
  const std::string longName = (tmp / std::string(260, 'n')).string();
  EXPECT_EQ(ReplaceStringInFileA(longName.c_str(), "a", "b"), -1);
  EXPECT_EQ(ReplaceStringInFile(nullptr, "a", "b"), -1);
  // An ANSI file name is converted from the code page; a link stays a link.
  const fs::path accented = tmp.Write("caf\xC3\xA9.ini", "abc");
  EXPECT_EQ(ReplaceStringInFileA((tmp.path().string() + "/caf\xE9.ini").c_str(), "B", "_"), 1);
  EXPECT_EQ(ReadAll(accented), "a_c");
  fs::create_symlink(accented, tmp / "link.ini");
  EXPECT_EQ(ReplaceStringInFile(W((tmp / "link.ini").string()).c_str(), "_", "b"), 1);
  EXPECT_TRUE(fs::is_symlink(tmp / "link.ini"));
  EXPECT_EQ(ReadAll(accented), "abc");
}

TEST(SetupUtil, RewriteKilledHalfWayLeavesTheOldFileWhole) {
  testsupport::TempFolder tmp;
  std::string content;
  for (int i = 0; content.size() < (1u << 20); ++i) content += "line " + std::to_string(i) + " abc\n";
  const fs::path file = tmp.Write("big.ini", content);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The kernel kills the process when its writing passes half the old size.
    rlimit limit{content.size() / 2, content.size() / 2};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ReplaceStringInFileA(file.c_str(), "abc", "a longer text");
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  EXPECT_EQ(ReadAll(file), content);
  // Done in full, it rewrites every line.
  EXPECT_EQ(ReplaceStringInFileA(file.c_str(), "abc", "a longer text"), 1);
  EXPECT_EQ(ReadAll(file).find("abc"), std::string::npos);
}

struct Tree {
  Tree() {
    testsupport::OpenToEveryone(tmp.path());
    root = tmp / "data";
    tmp.Write("data/a.txt", "a");
    tmp.Write("data/sub/b.dat", "b");
    tmp.Write("data/sub/deeper/c.ini", "c");
    fs::create_directories(root / "empty");
  }
  std::string Acl(const fs::path& p) const { return RunCommand("getfacl -cp " + ShellQuote(p.string()) + " 2>&1"); }
  testsupport::TempFolder tmp;
  fs::path root;
};

gid_t GroupId(const char* name) {
  const group* g = ::getgrnam(name);
  return g ? g->gr_gid : gid_t(-1);
}

TEST(SetupUtil, GroupRightsOnAFolderTree) {
  ASSERT_NE(GroupId(kGroup), gid_t(-1));
  Tree t;
  EXPECT_EQ(SetAccessRightsForFilesOrFolders(W(t.root.string()).c_str(), W(kGroup).c_str()), 1);
  int folders = 0, files = 0;
  for (const fs::path& p : {t.root, t.root / "a.txt", t.root / "sub", t.root / "sub/b.dat", t.root / "sub/deeper",
                            t.root / "sub/deeper/c.ini", t.root / "empty"}) {
    SCOPED_TRACE(p.string());
    const std::string acl = t.Acl(p);
    if (fs::is_directory(p)) {
      ++folders;
      EXPECT_NE(acl.find("\ngroup:users:rwx\n"), std::string::npos) << acl;
      EXPECT_NE(acl.find("\ndefault:group:users:rwx\n"), std::string::npos) << acl;
    } else {
      ++files;
      EXPECT_NE(acl.find("\ngroup:users:rw-\n"), std::string::npos) << acl;
      EXPECT_EQ(acl.find("default:"), std::string::npos) << acl;
      EXPECT_NE(acl.find("\nmask::rw-\n"), std::string::npos) << acl;
      // No execute bit anywhere on a file.
      EXPECT_EQ(fs::status(p).permissions() & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec),
                fs::perms::none);
    }
  }
  EXPECT_EQ(folders, 4);
  EXPECT_EQ(files, 3);
  // A member of the group (not the owner) writes and creates; what it creates inherits the
  // group's entry. Anyone else is refused.
  const std::string member = "setpriv --reuid=65534 --regid=" + std::to_string(GroupId(kGroup)) + " --clear-groups ";
  const std::string outsider = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  const std::string write = "sh -c " + ShellQuote("echo more >> " + ShellQuote((t.root / "sub/b.dat").string()) +
                                                  " && touch " + ShellQuote((t.root / "sub/new.txt").string()));
  int status = -1;
  RunCommand(outsider + write + " 2>/dev/null", &status);
  EXPECT_NE(status, 0);
  RunCommand(member + write + " 2>&1", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadAll(t.root / "sub/b.dat"), "bmore\n");
  EXPECT_NE(t.Acl(t.root / "sub/new.txt").find("\ngroup:users:rwx"), std::string::npos);
  // The member may not execute a file; the group entry gives no x.
  RunCommand(member + "test -x " + ShellQuote((t.root / "a.txt").string()), &status);
  EXPECT_NE(status, 0);
}

TEST(SetupUtil, ProgramsLinksPatternsAndMisses) {
  ASSERT_NE(GroupId(kGroup), gid_t(-1));
  Tree t;
  const fs::path program = t.tmp.Write("data/run.sh", "#!/bin/sh\n");
  fs::permissions(program, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
  const fs::path outside = t.tmp.Write("outside.txt", "x");
  fs::create_symlink(outside, t.root / "link.txt");
  // The program keeps its rights and makes the call answer 0; the link is not followed.
  EXPECT_EQ(SetAccessRightsForFilesOrFoldersA(t.root.c_str(), kGroup), 0);
  EXPECT_EQ(t.Acl(program).find("group:users"), std::string::npos);
  EXPECT_EQ(t.Acl(outside).find("group:users"), std::string::npos);
  EXPECT_NE(t.Acl(t.root / "a.txt").find("group:users:rw-"), std::string::npos);

  Tree p;
  // A pattern takes the matching entries of its folder only; "*.*" takes all, as it always did.
  EXPECT_EQ(SetAccessRightsForFilesOrFoldersA((p.root / "*.txt").c_str(), kGroup), 1);
  EXPECT_NE(p.Acl(p.root / "a.txt").find("group:users:rw-"), std::string::npos);
  EXPECT_EQ(p.Acl(p.root / "sub").find("group:users"), std::string::npos);
  EXPECT_EQ(SetAccessRightsForFilesOrFoldersA((p.root / "*.*").c_str(), kGroup), 1);
  EXPECT_NE(p.Acl(p.root / "sub/deeper/c.ini").find("group:users:rw-"), std::string::npos);
  EXPECT_EQ(p.Acl(p.root).find("group:users"), std::string::npos);

  // A bare name is taken in the current folder.
  const fs::path before = fs::current_path();
  fs::current_path(p.root / "sub");
  EXPECT_EQ(SetAccessRightsForFilesOrFolders(u"b.dat", W(kGroup).c_str()), 1);
  fs::current_path(before);

  // Nothing matches: 1. Unknown group, empty or over-long path: 0.
  EXPECT_EQ(SetAccessRightsForFilesOrFoldersA((p.root / "none*").c_str(), kGroup), 1);
  EXPECT_EQ(SetAccessRightsForFilesOrFoldersA((p.root / "missing").c_str(), kGroup), 1);
  EXPECT_EQ(SetAccessRightsForFilesOrFoldersA(p.root.c_str(), "no-such-group-here"), 0);
  EXPECT_EQ(SetAccessRightsForFilesOrFolders(u"", W(kGroup).c_str()), 0);
  EXPECT_EQ(SetAccessRightsForFilesOrFoldersA(("/tmp/" + std::string(260, 'x')).c_str(), kGroup), 0);
  // Without a group name the dedicated group is meant, which scripts/setup.sh creates.
  ASSERT_NE(GroupId(kSetupDefaultGroup), gid_t(-1)) << "scripts/setup.sh creates the group " << kSetupDefaultGroup;
  EXPECT_EQ(SetAccessRightsForFilesOrFoldersA(p.root.c_str(), ""), 1);
  EXPECT_NE(p.Acl(p.root).find(std::string("group:") + kSetupDefaultGroup), std::string::npos) << p.Acl(p.root);
}

TEST(SetupUtil, RefusedWhereTheCallerMayNotChangeRights) {
  ASSERT_NE(GroupId(kGroup), gid_t(-1));
  Tree t;
  // Not the owner: the rights cannot be set, and the call says so.
  const std::string path = t.root.string();
  EXPECT_EQ(testsupport::AsUnprivileged([&] { return SetAccessRightsForFilesOrFoldersA(path.c_str(), kGroup); }), 0);
  EXPECT_EQ(t.Acl(t.root).find("group:users"), std::string::npos);
}

}  // namespace
