// The records the main window shows while the folder is not served: real files in a
// temporary folder, real inotify for the notices, a separate Python process that writes
// slowly under a flock, ticks of the window's timer counted on an injected clock.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <fstream>

#include "asciisrv/core/AsciiLanguage.h"
#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/core/DataFileView.h"
#include "asciisrv/core/FolderWatcher.h"
#include "asciisrv/core/tests/ChannelTestSupport.h"
#include "testsupport/ChildProcess.h"

using namespace asciisrv;
using asciitest::U8;

namespace {

namespace fs = std::filesystem;

std::vector<std::string> U8s(const std::vector<std::u16string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(U8(l));
  return out;
}

// The view with a settle time of one tick, reloaded on every tick of the timer.
struct Shown {
  asciitest::InjectedTicks ticks;
  asciitest::ServerFolders f;
  FileSettle settle{500};
  DataFileView view{settle};
  fs::path In(const char* name) const { return f.tmp / "in" / name; }
  std::vector<std::string> Tick() {
    ticks.now += 500;
    view.Reload(f.setup);
    return U8s(view.Records());
  }
};

TEST(AsciiDataFileView, ANewFileShowsAtTheFirstTickAfterTheNotice) {
  asciitest::EnsureCoreApp();
  Shown s;
  int notices = 0;
  FolderWatcher watcher([&](const std::vector<fs::path>&) {
    ++notices;
    s.view.Reload(s.f.setup);
  });
  ASSERT_TRUE(watcher.Watch(s.f.tmp / "in"));
  EXPECT_TRUE(s.Tick().empty());
  std::ofstream(s.In("orders.txt")) << "a;1;Box\nb;2;Box\n";
  // at most two seconds for the notice
  for (int round = 0; round < 100 && notices == 0; ++round) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_GT(notices, 0);
  EXPECT_EQ(s.Tick(), (std::vector<std::string>{"a;1;Box", "b;2;Box"}));
  EXPECT_EQ(s.view.File(), s.In("orders.txt"));
}

TEST(AsciiDataFileView, AFileHeldByItsWriterShowsOnceClosedAndSettled) {
  Shown s;
  const fs::path file = s.In("orders.txt");
  testsupport::ChildProcess writer({"python3", testsupport::SourcePath("asciisrv/core/tests") + "/slow_writer.py",
                                    "slow", file.string(), "3", "a;1;Box", "b;1;Box", "c;1;Box"});
  ASSERT_EQ(writer.ReadLine(), "writing");
  bool done = false;
  for (int round = 0; round < 300 && !done; ++round) {
    EXPECT_TRUE(s.Tick().empty());
    done = writer.ReadLine(std::chrono::milliseconds(100)) == "done";
  }
  ASSERT_TRUE(done);
  ASSERT_EQ(writer.Wait(), 0);
  EXPECT_EQ(s.Tick(), (std::vector<std::string>{"a;1;Box", "b;1;Box", "c;1;Box"}));
}

TEST(AsciiDataFileView, AFileReplacedUnderTheSameNameIsReadAgain) {
  Shown s;
  const fs::path file = s.In("orders.txt");
  std::ofstream(file) << "a;1;Box\n";
  s.Tick();
  ASSERT_EQ(s.Tick(), std::vector<std::string>{"a;1;Box"});
  struct Case {
    const char* what;
    std::function<void()> replace;
    std::vector<std::string> want;
  } cases[] = {
      {"renamed over it, same size and time",
       [&] {
         const auto time = fs::last_write_time(file);
         std::ofstream(s.In("next.part")) << "z;9;Box\n";
         fs::last_write_time(s.In("next.part"), time);
         fs::rename(s.In("next.part"), file);
       },
       {"z;9;Box"}},
      {"written again in place", [&] { std::ofstream(file) << "p;1;Box\nq;2;Box\n"; }, {"p;1;Box", "q;2;Box"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.replace();
    std::vector<std::string> shown;
    for (int ticks = 0; ticks < 3 && shown != c.want; ++ticks) shown = s.Tick();
    EXPECT_EQ(shown, c.want);
  }
}

TEST(AsciiDataFileView, SkipFirstLineDropsTheHeadingOnlyWhenMoreLinesFollow) {
  struct Case {
    std::string content;
    std::vector<std::string> want;
  } cases[] = {
      {"Item;Count;Label\n", {"Item;Count;Label"}},
      {"Item;Count;Label\na;1;Box\n", {"a;1;Box"}},
  };
  for (const Case& c : cases) {
    Shown s;
    s.f.setup.file.skipFirstLine = 1;
    std::ofstream(s.In("orders.txt")) << c.content;
    s.Tick();
    EXPECT_EQ(s.Tick(), c.want) << c.content;
  }
}

TEST(AsciiDataFileView, SearchLooksAtWholeLinesInAnyCaseAndEmptyShowsAll) {
  const std::vector<std::u16string> records = {u"x;AB;1", u"y;cd;2", u"z;ab;3", u"Äb;q;4"};
  struct Case {
    std::u16string text;
    std::vector<int> want;
  } cases[] = {{u"ab", {0, 2}}, {u"", {0, 1, 2, 3}}, {u"Y;C", {1}}, {u"äB", {3}}, {u"nothing", {}}};
  for (const Case& c : cases) EXPECT_EQ(SearchRecords(records, c.text), c.want) << U8(c.text);

  AsciiLanguage lang;
  ASSERT_TRUE(lang.Load(
      {.setupFolder = fs::path(testsupport::SourceDir()) / "data/setup", .programFolder = testsupport::BinDir()}));
  const TextSource text = [&](int id) { return lang.Text(id); };
  EXPECT_EQ(U8(SearchButtonText(u"", text)), U8(lang.Text(asciitext::IDS_REFILL)));
  EXPECT_EQ(U8(SearchButtonText(u"ab", text)), U8(lang.Text(asciitext::IDS_SEARCH)));
  EXPECT_FALSE(lang.Text(asciitext::IDS_REFILL).empty());
}

}  // namespace
