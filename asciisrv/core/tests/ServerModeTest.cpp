// Server mode as the main window's timer drives it, on real files written by a separate
// Python process (slowly under a flock, or renamed into place), real inotify, the real
// CmdLink module and a designer's command pipe hosted here. Ticks are counted on an
// injected clock; the texts come from the shipped language file.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <fstream>

#include "asciisrv/core/AsciiLanguage.h"
#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/core/FolderWatcher.h"
#include "asciisrv/core/ServerMode.h"
#include "asciisrv/core/tests/ChannelTestSupport.h"
#include "asciisrv/core/tests/PipeDesigner.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/RuntimeFolder.h"

using namespace asciisrv;
using asciitest::U8;

namespace {

namespace fs = std::filesystem;

TextSource ShippedTexts() {
  static AsciiLanguage lang;
  static const bool loaded = lang.Load(
      {.setupFolder = fs::path(testsupport::SourceDir()) / "data/setup", .programFolder = testsupport::BinDir()});
  EXPECT_TRUE(loaded);
  return [](int id) { return lang.Text(id); };
}

testsupport::ChildProcess Writer(const char* mode, const fs::path& file, double seconds,
                                 const std::vector<std::string>& lines) {
  std::vector<std::string> argv = {"python3", testsupport::SourcePath("asciisrv/core/tests") + "/slow_writer.py", mode,
                                   file.string(), std::to_string(seconds)};
  argv.insert(argv.end(), lines.begin(), lines.end());
  return testsupport::ChildProcess(argv);
}

// One server with the designer's pipe, its channel and a settle time of one second.
struct Served {
  testsupport::RuntimeFolder runtime;
  asciitest::PipeDesigner designer;
  asciitest::InjectedTicks ticks;
  asciitest::ServerFolders f;
  DesignerChannel channel{asciitest::Module(), ticks.Pause()};
  PrintStatus status{ShippedTexts()};
  FileSettle settle{1000};
  ServerMode mode{f.setup, channel, 8, status, settle};
  Served() {
    EXPECT_TRUE(channel.Open(asciitest::Running()));
    mode.SetOn(true);
  }
  fs::path In(const char* name) const { return f.tmp / "in" / name; }
  ServedFile Tick() {
    ticks.now += 500;
    return mode.Tick();
  }
};

TEST(AsciiServerMode, AFileStillBeingWrittenIsLeftUntilItIsClosedAndStable) {
  Served s;
  const fs::path file = s.In("orders.txt");
  auto writer = Writer("slow", file, 3.0, {"a;1;Box", "b;1;Box", "c;1;Box"});
  ASSERT_EQ(writer.ReadLine(), "writing");
  bool done = false;
  for (int round = 0; round < 300 && !done; ++round) {
    // the writer holds its lock and the file grows: nothing is touched
    const ServedFile served = s.Tick();
    EXPECT_TRUE(served.file.empty());
    EXPECT_EQ(s.designer.printed, 0);
    EXPECT_TRUE(fs::exists(file));
    done = writer.ReadLine(std::chrono::milliseconds(100)) == "done";
  }
  ASSERT_TRUE(done);
  ASSERT_EQ(writer.Wait(), 0);
  // the settle window is two ticks; served within two ticks after it
  ServedFile served;
  int ticks = 0;
  while (served.file.empty() && ticks < 4) {
    served = s.Tick();
    ++ticks;
  }
  EXPECT_EQ(served.file, file);
  EXPECT_EQ(served.end, RunEnd::Complete);
  EXPECT_EQ(s.designer.printed, 6);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(s.mode.ServedFiles(), 1);
}

TEST(AsciiServerMode, AFileRenamedIntoTheFolderPrintsAtTheNextTick) {
  asciitest::EnsureCoreApp();
  Served s;
  const fs::path file = s.In("orders.txt");
  bool arrived = false;
  FolderWatcher watcher([&](const std::vector<fs::path>& movedIn) {
    for (const fs::path& p : movedIn) {
      s.settle.Arrived(p);
      arrived = arrived || p == file;
    }
  });
  ASSERT_TRUE(watcher.Watch(s.f.tmp / "in"));
  auto writer = Writer("rename", file, 0.2, {"a;2;Box", "b;1;Box"});
  ASSERT_EQ(writer.ReadLine(), "writing");
  ASSERT_EQ(writer.ReadLine(), "done");
  for (int round = 0; round < 500 && !arrived; ++round) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(arrived);
  const ServedFile served = s.mode.Tick();  // the clock has not moved on
  EXPECT_EQ(served.file, file);
  EXPECT_EQ(s.designer.printed, 6);
  EXPECT_EQ(writer.Wait(), 0);
}

TEST(AsciiServerMode, MatchingFilesAreServedInNameOrderOnePerTick) {
  Served s;
  for (const char* name : {"c.txt", "a.txt", "b.txt"}) std::ofstream(s.In(name)) << name[0] << ";1;Box\n";
  std::vector<std::string> order;
  for (int ticks = 0; ticks < 20 && order.size() < 3; ++ticks) {
    const ServedFile served = s.Tick();
    if (served.file.empty()) continue;
    order.push_back(served.file.filename().string());
    // the one served is gone before the next is looked at
    EXPECT_FALSE(fs::exists(served.file));
    EXPECT_EQ(s.designer.Prints().size(), order.size());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(s.mode.ServedFiles(), 3);
}

TEST(AsciiServerMode, StoppingDuringARunStopsBeforeTheNextRecordAndLeavesTheFile) {
  Served s;
  const TextSource text = ShippedTexts();
  const fs::path file = s.In("orders.txt");
  std::ofstream(file) << "a;1;Box\nb;2;Box\nc;3;Box\n";
  std::vector<std::u16string> shown;
  s.mode.statusChanged = [&] {
    shown.push_back(s.status.Text());
    // the user stops the server while record 2 prints
    if (s.status.Text() == text(asciitext::IDS_PRINTING) + u": 2 / 3") s.mode.SetOn(false);
  };
  ServedFile served;
  for (int ticks = 0; ticks < 6 && served.file.empty(); ++ticks) served = s.Tick();
  EXPECT_EQ(served.end, RunEnd::Stopped);
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(s.designer.Prints(), (std::vector<std::string>{"PRINT 2", "PRINT 4"}));
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(U8(shown[0]), U8(text(asciitext::IDS_PRINTING) + u": 1 / 3"));
  EXPECT_EQ(U8(shown[1]), U8(text(asciitext::IDS_PRINTING) + u": 2 / 3"));
  EXPECT_EQ(U8(s.mode.ButtonText(text)), U8(text(asciitext::IDS_SERVERNOTACTIVE)));
  // off, nothing more happens
  EXPECT_TRUE(s.Tick().file.empty());
}

TEST(AsciiServerMode, TheCaptionShowsTheRecordWhilePrintingAndTheCountersAfter) {
  Served s;
  const TextSource text = ShippedTexts();
  std::ofstream(s.In("orders.txt")) << "a;1;Box\nb;2;Box\nc;3;Box\n";
  std::vector<std::string> shown;
  s.mode.statusChanged = [&] { shown.push_back(U8(s.status.Text())); };
  ServedFile served;
  for (int ticks = 0; ticks < 6 && served.file.empty(); ++ticks) served = s.Tick();
  ASSERT_EQ(served.end, RunEnd::Complete);
  const std::string printing = U8(text(asciitext::IDS_PRINTING));
  const std::string idle = U8(text(asciitext::IDS_IDLE) + u"  -  " + text(asciitext::IDS_REQUESTEDLABELS) + u": 3  -  " +
                              text(asciitext::IDS_TOTALPRINTCOUNT) + u": 12");
  EXPECT_EQ(shown, (std::vector<std::string>{printing + ": 1 / 3", printing + ": 2 / 3", printing + ": 3 / 3", idle}));
  EXPECT_EQ(U8(s.mode.ButtonText(text)),
            U8(text(asciitext::IDS_SERVERMODE) + u" - " + text(asciitext::IDS_FDP_NO_PRINT_CMD) + u": 1"));
}

}  // namespace
