// The server's channel to the designer: the CmdLink module bound by ordinal, over the
// command pipe of a designer instance with the prefix "Dq" hosted here, which logs every
// request and command. Waits run on an injected tick clock.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "asciisrv/core/DesignerChannel.h"
#include "asciisrv/core/ServerRun.h"
#include "asciisrv/core/tests/AsciiTestSupport.h"
#include "asciisrv/core/tests/ChannelTestSupport.h"
#include "asciisrv/core/tests/PipeDesigner.h"
#include "platform/trace/Clock.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/FlockHolder.h"
#include "testsupport/RuntimeFolder.h"

using namespace asciisrv;
using asciitest::PipeDesigner;
using asciitest::W;
using asciitest::InjectedTicks;
using asciitest::Module;
using asciitest::Running;
using asciitest::ServerFolders;

namespace {

TEST(AsciiDesignerChannel, RunGoesOverThePipeInOrder) {
  testsupport::RuntimeFolder runtime;
  testsupport::TempFolder tmp;
  PipeDesigner designer;
  ASSERT_NE(designer.server, nullptr);
  InjectedTicks ticks;
  DesignerChannel channel(Module(), ticks.Pause());
  ASSERT_TRUE(channel.Loaded());
  ASSERT_TRUE(channel.Open(Running()));
  EXPECT_EQ(asciitest::U8(channel.Version().text), "7.0.999.001");
  EXPECT_EQ(channel.Version().major, 8);

  std::filesystem::create_directories(tmp / "labels");
  std::ofstream(tmp / "labels" / "Box.lblu") << "label";
  DataFileSetup setup;
  setup.labelDir = W(tmp / "labels");
  setup.fields = {FieldSetup{u"Item "}, FieldSetup{u"Count", FieldKind::NoLabels},
                  FieldSetup{u"Label", FieldKind::LabelName}};
  setup.dataFieldCount = 3;
  setup.labelCopies = 2;
  PrintRun run(setup, channel.Version().major, channel);
  EXPECT_EQ(run.PrintAll({u"Bolt M6;2;Box", u"Nut;3;Box", u"Pin;0;Box"}, 2, true), RunEnd::Complete);
  const std::string label = (tmp / "labels" / "Box.lblu").string();
  const std::vector<std::string> want = {
      "R:GETOVVERSION", "E:UNLOADLABEL", "R:LABEL " + label, "E:POKE \"Item\" Bolt M6", "E:POKE \"Count\" 2",
      "E:POKE \"Label\" Box", "R:GETPRINTCOUNT", "E:PRINT 4",
      // the same label again: its data link is not opened twice
      "E:POKE \"Item\" Nut", "E:POKE \"Count\" 3", "E:POKE \"Label\" Box", "R:GETPRINTCOUNT", "E:PRINT 6", "E:ENDJOB"};
  EXPECT_EQ(designer.Log(), want);
  channel.Close();
  EXPECT_FALSE(channel.IsOpen());
}

TEST(AsciiDesignerChannel, ADesignerThatStaysBusyFailsTheRun) {
  testsupport::RuntimeFolder runtime;
  testsupport::TempFolder tmp;
  PipeDesigner designer;
  InjectedTicks ticks;
  DesignerChannel channel(Module(), ticks.Pause());
  ASSERT_TRUE(channel.Open(Running(30)));
  designer.busy = true;
  ticks.now = 0;
  EXPECT_FALSE(channel.WaitUntilIdle());
  EXPECT_GE(ticks.now.load(), 30000u);
  EXPECT_LT(ticks.now.load(), 31000u);

  std::ofstream(tmp / "Box.lblu") << "label";
  DataFileSetup setup;
  setup.labelDir = W(tmp.path());
  setup.labelName = u"Box";
  setup.fields = {FieldSetup{u"Item"}};
  setup.dataFieldCount = 1;
  std::vector<RecordProblem> problems;
  RunHooks hooks;
  hooks.problem = [&](const RecordReport& r) { problems.push_back(r.problem); };
  PrintRun run(setup, 8, channel, hooks);
  EXPECT_EQ(run.PrintAll({u"a"}, 1, false), RunEnd::Incomplete);
  EXPECT_EQ(problems, std::vector<RecordProblem>{RecordProblem::DesignerGone});
}

TEST(AsciiDesignerChannel, ADesignerThatHasGoneIsNoticed) {
  testsupport::RuntimeFolder runtime;
  auto designer = std::make_unique<PipeDesigner>();
  InjectedTicks ticks;
  DesignerChannel channel(Module(), ticks.Pause());
  ASSERT_TRUE(channel.Open(Running(3600)));
  designer->busy = true;
  designer->Stop();
  ticks.now = 0;
  EXPECT_FALSE(channel.WaitUntilIdle());
  EXPECT_LT(ticks.now.load(), 3600000u);  // not the whole time-out
}

TEST(AsciiDesignerChannel, NoDesignerNoChannel) {
  testsupport::RuntimeFolder runtime;
  InjectedTicks ticks;
  DesignerChannel channel(Module(), ticks.Pause());
  EXPECT_FALSE(channel.Open(Running()));
  ChannelSettings tcp = Running();
  tcp.address = u"127.0.0.1";
  tcp.port = 28653;
  EXPECT_FALSE(channel.Open(tcp));
  EXPECT_FALSE(channel.IsOpen());
}

}  // namespace

namespace {

TEST(AsciiServerRun, AWaitingFileIsPrintedOnceAndDisposedOf) {
  testsupport::RuntimeFolder runtime;
  PipeDesigner designer;
  InjectedTicks ticks;
  DesignerChannel channel(Module(), ticks.Pause());
  ASSERT_TRUE(channel.Open(Running()));
  struct Case {
    const char* what;
    std::string content;
    RunEnd end;
    Disposal disposal;
    std::string where;  // relative to tmp
    int printed;
  } cases[] = {
      {"complete", "a;2;Box\nb;3;Box\nc;0;Box\n", RunEnd::Complete, Disposal::Deleted, "in/orders.txt", 10},
      {"missing label", "a;2;Box\nb;3;Crate\n", RunEnd::Incomplete, Disposal::SetAside, "in/NotPrinted/orders.txt", 4},
  };
  for (const Case& c : cases) {
    ServerFolders f;
    std::ofstream(f.tmp / "in" / "orders.txt") << c.content;
    designer.printed = 0;
    const ServedFile served = ServeDataFile(f.setup, channel, 8);
    EXPECT_EQ(served.file, f.tmp / "in" / "orders.txt") << c.what;
    EXPECT_EQ(served.end, c.end) << c.what;
    EXPECT_EQ(served.disposal.outcome, c.disposal) << c.what;
    EXPECT_EQ(served.disposal.where, f.tmp / c.where) << c.what;
    EXPECT_EQ(designer.printed, c.printed) << c.what;
    EXPECT_FALSE(std::filesystem::exists(f.tmp / "in" / "orders.txt")) << c.what;
    // Nothing is left to print on the next tick.
    EXPECT_TRUE(ServeDataFile(f.setup, channel, 8).file.empty()) << c.what;
  }
}

// A file is read only once its writer is done: it has kept its size and time of change for
// the settle time, and no other process holds a flock or a POSIX lock on it. Until then
// each tick serves nothing and sends the designer nothing.
TEST(AsciiServerRun, AFileStillBeingWrittenWaitsForALaterTick) {
  testsupport::RuntimeFolder runtime;
  PipeDesigner designer;
  InjectedTicks ticks;
  DesignerChannel channel(Module(), ticks.Pause());
  ASSERT_TRUE(channel.Open(Running()));
  using Writer = std::function<std::function<void()>(const std::filesystem::path&)>;
  struct Case {
    const char* what;
    Writer writer;  // what goes on while the first settle time passes; its end
  } cases[] = {
      {"nothing", [](const std::filesystem::path&) { return [] {}; }},
      {"the file grows",
       [](const std::filesystem::path& file) {
         std::ofstream(file, std::ios::app) << "c;1;Box\n";
         return [] {};
       }},
      {"a flock held by another program",
       [](const std::filesystem::path& file) {
         auto holder = std::make_shared<testsupport::FlockHolder>(file);
         EXPECT_TRUE(holder->Held());
         return [holder] { holder->Release(); };
       }},
      {"a POSIX lock held by another program",
       [](const std::filesystem::path& file) {
         auto writer = std::make_shared<testsupport::ChildProcess>(std::vector<std::string>{
             "python3", "-c",
             "import fcntl,sys\nf=open(sys.argv[1],'a')\nfcntl.lockf(f,fcntl.LOCK_EX)\nprint('locked',flush=True)\n"
             "sys.stdin.readline()",
             file.string()});
         EXPECT_EQ(writer->ReadLine(), "locked");
         return [writer] {
           writer->CloseInput();
           writer->Wait();
         };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServerFolders f;
    const std::filesystem::path file = f.tmp / "in" / "orders.txt";
    std::ofstream(file) << "a;2;Box\nb;3;Box\n";
    FileSettle settle(1000);
    designer.printed = 0;
    ServedFile served = ServeDataFile(f.setup, channel, 8, {}, &settle);
    EXPECT_TRUE(served.file.empty());
    EXPECT_TRUE(served.settling);
    const std::function<void()> done = c.writer(file);
    ticks.now += 1000;
    const bool quiet = std::string(c.what) == "nothing";
    served = ServeDataFile(f.setup, channel, 8, {}, &settle);
    EXPECT_EQ(served.file.empty(), !quiet);
    done();
    if (!quiet) {
      EXPECT_TRUE(served.settling);
      EXPECT_EQ(designer.printed, 0);
      ticks.now += 1000;
      served = ServeDataFile(f.setup, channel, 8, {}, &settle);
    }
    EXPECT_EQ(served.file, file);
    EXPECT_EQ(served.end, RunEnd::Complete);
    EXPECT_EQ(designer.printed, std::string(c.what) == "the file grows" ? 12 : 10);
  }
}

}  // namespace

namespace {

TEST(AsciiDesignerChannel, ALocalStartThatNeverAnswersGivesUpAfterAnHour) {
  testsupport::RuntimeFolder runtime;
  InjectedTicks ticks;
  DesignerChannel channel(Module(), ticks.Pause());
  ChannelSettings s;
  s.designerPath = u"/bin/true";  // starts, never opens the pipe
  EXPECT_FALSE(channel.Open(s));
  EXPECT_EQ(ticks.pauses.load(), 3600);
  EXPECT_EQ(ticks.now.load(), 3600u * 1000u);
}

}  // namespace
