// The program's start: folders from the root files, the command line, the designer's
// version, the set-up file to start on and the one-server rule across real processes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "asciisrv/core/SetupFile.h"
#include "asciisrv/core/Startup.h"
#include "asciisrv/core/tests/AsciiTestSupport.h"
#include "testsupport/RuntimeFolder.h"

using namespace asciisrv;
using asciitest::U8;
using asciitest::W;

namespace {

void Write(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

TEST(AsciiStartup, RootFilesAreTakenInOrder) {
  testsupport::TempFolder tmp;
  const auto prog = tmp / "prog", setup = tmp / "setup";
  Write(setup / "OVN.ini", "[DIRECTORIES]\nLabelDirectory=/labels/ovn\n[Orvane]\nOVPath=/opt/from-ovn\n");
  Write(setup / "Label.ini", "[DIRECTORIES]\nLabelDirectory=/labels/old\n[Orvane]\nOVPath=/opt/from-label\n");
  const std::string setupKey = "[Orvane]\nSetupFiles=" + setup.string() + "\n";
  struct Case {
    std::vector<std::string> roots;
    std::string root, labelDir, designerDir;
  };
  const Case cases[] = {
      {{"OvnRoot.ini", "OvMaster.ini", "DqMaster.ini"}, "OvnRoot.ini", "/labels/ovn", "/opt/from-ovn"},
      {{"OvMaster.ini", "DqMaster.ini"}, "OvMaster.ini", "/labels/old", "/opt/from-label"},
      // Only this root file: OVPath comes from it and no label folder is known.
      {{"DqMaster.ini"}, "DqMaster.ini", "", "/opt/from-root"},
      {{}, "", "", ""},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(prog);
    std::filesystem::create_directories(prog);
    for (const auto& r : c.roots) Write(prog / r, setupKey + "OVPath=/opt/from-root\n");
    const StartFolders f = FindStartFolders(W(prog));
    const std::string designerDir = c.designerDir.empty() ? prog.string() : c.designerDir;
    EXPECT_EQ(U8(f.rootFile), c.root.empty() ? "" : (prog / c.root).string()) << c.root;
    EXPECT_EQ(U8(f.setupDir), c.root.empty() ? prog.string() : setup.string()) << c.root;
    EXPECT_EQ(U8(f.defaultLabelDir), c.labelDir) << c.root;
    EXPECT_EQ(U8(f.designerDir), designerDir) << c.root;
    EXPECT_EQ(U8(f.designerPath), designerDir + "/OVN") << c.root;
    EXPECT_EQ(U8(f.programSettingsFile), U8(f.setupDir) + "/asciisrv.ini") << c.root;
  }
}

TEST(AsciiStartup, CommandLineOptions) {
  struct Case {
    std::u16string text;
    CommandLine want;
  };
  auto with = [](auto set) {
    CommandLine l;
    set(l);
    return l;
  };
  const Case cases[] = {
      {u"-A -X", with([](CommandLine& l) { l.automatic = l.endAfterFirst = true; })},
      {u"-a -x", with([](CommandLine& l) { l.automatic = l.endAfterFirst = true; })},
      {u"-Bhidden -I -P", with([](CommandLine& l) { l.hidden = l.minimised = l.printAndEnd = true; })},
      {u"-be", with([](CommandLine& l) { l.hidden = l.editAndEnd = true; })},
      {u"-BE -bed", with([](CommandLine& l) { l.hidden = l.editAndEnd = true; })},
      {u"-PO", with([](CommandLine& l) { l.printOnly = true; })},
      {u"-pO -T /in/orders.txt", with([](CommandLine& l) {
         l.printOnly = true;
         l.dataFile = u"/in/orders.txt";
       })},
      {u"-Sjob.dqz", with([](CommandLine& l) { l.setupFile = u"job.dqz"; })},
      {u"-S \"/my jobs/job.dqz\" -A", with([](CommandLine& l) {
         l.setupFile = u"/my jobs/job.dqz";
         l.automatic = true;
       })},
      {u"plain -Q -A", with([](CommandLine& l) { l.automatic = true; })},
      {u"", CommandLine{}},
  };
  for (const Case& c : cases) {
    const CommandLine got = ParseCommandLine(c.text);
    const std::string at = U8(c.text);
    EXPECT_EQ(got.automatic, c.want.automatic) << at;
    EXPECT_EQ(got.hidden, c.want.hidden) << at;
    EXPECT_EQ(got.editAndEnd, c.want.editAndEnd) << at;
    EXPECT_EQ(got.minimised, c.want.minimised) << at;
    EXPECT_EQ(got.printAndEnd, c.want.printAndEnd) << at;
    EXPECT_EQ(got.endAfterFirst, c.want.endAfterFirst) << at;
    EXPECT_EQ(got.printOnly, c.want.printOnly) << at;
    EXPECT_EQ(U8(got.setupFile), U8(c.want.setupFile)) << at;
    EXPECT_EQ(U8(got.dataFile), U8(c.want.dataFile)) << at;
  }
}

TEST(AsciiStartup, DesignerVersionText) {
  const struct {
    std::uint32_t number;
    const char* text;
    int major;
  } cases[] = {{70999001, "7.0.999.001", 8}, {60100020, "6.0.100.020", 6}, {80000151, "8.0.000.151", 8}, {0, "", 0}};
  for (const auto& c : cases) {
    const DesignerVersion v = DescribeVersion(c.number);
    EXPECT_EQ(U8(v.text), c.text) << c.number;
    EXPECT_EQ(v.major, c.major) << c.number;
  }
}

TEST(AsciiStartup, SetupFileToStartOn) {
  testsupport::TempFolder tmp;
  const std::u16string jobs = W(tmp / "jobs");
  struct Case {
    std::u16string lastUsed, option, wantFile, wantFolder;
  };
  const Case cases[] = {
      {u"", u"", jobs + u"/asciisrv.dqz", jobs},
      {u"/kept/last.dqz", u"", u"/kept/last.dqz", jobs},
      {u"/kept/last.dqz", u"other.dqz", jobs + u"/other.dqz", jobs},
      {u"", u"/elsewhere/job.dqz", u"/elsewhere/job.dqz", u"/elsewhere"},
  };
  for (const Case& c : cases) {
    ServerSetup block;
    block.dataFileDir = jobs;
    block.lastUsedSetupFile = c.lastUsed;
    CommandLine line;
    line.setupFile = c.option;
    EXPECT_EQ(U8(StartSetupFile(block, line)), U8(c.wantFile)) << U8(c.option);
    EXPECT_EQ(U8(block.dataFileDir), U8(c.wantFolder)) << U8(c.option);
  }
  // A set-up file that is not there gives the defaults and no fields.
  ServerSetup block;
  block.file.labelCopies = 7;
  block.file.fields.push_back(FieldSetup{u"x"});
  block.file.dataFieldCount = 1;
  ReadSetupFile(block, W(tmp / "jobs" / "asciisrv.dqz"));
  EXPECT_EQ(block.file, DataFileSetup{});
}

TEST(AsciiStartup, ApplicationLookIsAProgramSetting) {
  testsupport::TempFolder tmp;
  EXPECT_EQ(ReadApplicationLook(W(tmp / "asciisrv.ini")), 218);
  Write(tmp / "asciisrv.ini", "[Options]\nApplicationLook=215\n");
  EXPECT_EQ(ReadApplicationLook(W(tmp / "asciisrv.ini")), 215);
}

// A child process holding the server's lock until it is killed.
pid_t HoldInChild(int ready[2]) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    SingleInstance mine;
    const char c = mine.Acquired() ? '1' : '0';
    (void)!::write(ready[1], &c, 1);
    for (;;) ::pause();
  }
  return pid;
}

TEST(AsciiStartup, OneServerPerUserUntilItDies) {
  testsupport::RuntimeFolder runtime;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t first = HoldInChild(ready);
  ASSERT_GT(first, 0);
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  EXPECT_EQ(c, '1');
  {
    SingleInstance second;
    EXPECT_FALSE(second.Acquired());
  }
  EXPECT_EQ(::waitpid(first, nullptr, WNOHANG), 0);  // the first runs on
  ::kill(first, SIGKILL);
  ASSERT_EQ(::waitpid(first, nullptr, 0), first);
  SingleInstance next;
  EXPECT_TRUE(next.Acquired());
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
