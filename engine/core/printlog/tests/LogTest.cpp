#include "engine/core/printlog/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/core/setup/SetupData.h"
#include "engine/core/workspace/Workspace.h"
#include "platform/trace/Clock.h"
#include "testsupport/TempFolder.h"
#include "testsupport/host/TestLabel.h"
#include "testsupport/TextConvert.h"

namespace fs = std::filesystem;

namespace {

using namespace testsupport::text;

const auto kMoment = std::chrono::system_clock::from_time_t(1718000000);

// The time stamp of kMoment in the local time zone, as the log writes it.
std::string Stamp() {
  plat::LocalTime t = plat::ToLocal(kMoment);
  char buf[40];
  std::snprintf(buf, sizeof buf, "\"%04d-%02d-%02d,%02d:%02d:%02d\"", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return buf;
}

struct TempLog {
  TempLog() {
    ws.SetMainDataDir(W(tmp.path().string()).c_str());
    ws.WS_Init(nullptr, &setup.Data(), nullptr);
    auto& d = setup.Data();
    std::u16string file = u"print.log";
    std::char_traits<char16_t>::copy(d.LogFile, file.c_str(), file.size() + 1);
    d.LogStart = d.LogStop = d.LogPrint = d.LogPrinter = 1;
  }
  std::string Text() const { return testsupport::ReadAll(tmp / "print.log"); }

  testsupport::TempFolder tmp;
  CSetupData setup;
  CWorkspace ws;
};

}  // namespace

TEST(PrintLog, GoldenLines) {
  TempLog t;
  plat::ScopedClock clock(kMoment);
  testsupport::TestLabel label(nullptr, nullptr, nullptr, nullptr);
  testsupport::TestField named(u"Batch", u"A-17   ", true);
  testsupport::TestField hidden(u"Hidden", u"x", false);
  testsupport::TestField quoted(u"Say \"hi\"", u"He said \"yes\"", true);
  testsupport::TestField unnamed(u"", u"42", true);
  testsupport::TestField afterGap(u"Never", u"x", true);
  label.fields = {&named, &hidden, &quoted, &unnamed, nullptr, &afterGap};

  t.ws.Log().LogStartOrStop(1);
  t.ws.Log().LogPrinting(&label, 10, u"/labels/Box \"A\".lbl", u"DrvZpl", u"COM1", 2, 3);
  t.setup.Data().LogPrinter = 0;
  t.ws.Log().LogPrinting(&label, 1, u"C:\\labels\\Plain.lblu", u"DrvZpl.d32", u"COM1", 5, 6);
  t.ws.Log().LogStartOrStop(0);

  const std::string s = Stamp();
  const std::string fields = "\"FieldData\"," + s + ",\"Batch\",\"A-17\"\r\n" +                          //
                             "\"FieldData\"," + s + ",\"Say \"\"hi\"\"\",\"He said \"\"yes\"\"\"\r\n" +  //
                             "\"FieldData\"," + s + ",\"<3>\",\"42\"\r\n";
  EXPECT_EQ(t.Text(), "\"Start\"," + s + "\r\n" +  //
                          "\"Print\"," + s + ",\"Box \"\"A\"\".lbl\",\"2\",\"3\",\"10\",\"DrvZpl.D32\",\"COM1\"\r\n" +
                          fields +                                                               //
                          "\"Print\"," + s + ",\"Plain.lblu\",\"5\",\"6\",\"1\"\r\n" + fields +  //
                          "\"Stop\"," + s + "\r\n");
}

TEST(PrintLog, SwitchesAndFolders) {
  {
    TempLog t;
    t.setup.Data().LogStop = 0;
    t.ws.Log().LogStartOrStop(1);
    t.ws.Log().LogStartOrStop(0);
    EXPECT_EQ(t.Text().find("Stop"), std::string::npos);
    EXPECT_NE(t.Text().find("\"Start\""), std::string::npos);
  }
  {
    TempLog t;
    t.setup.Data().LogFile[0] = 0;
    t.ws.Log().LogStartOrStop(1);
    t.ws.Log().LogPrinting(nullptr, 1, u"a.lbl", u"d", u"p", 1, 1);
    EXPECT_TRUE(fs::is_empty(t.tmp.path()));
  }
  {
    TempLog t;
    t.setup.Data().LogPrint = 0;
    t.ws.Log().LogPrinting(nullptr, 1, u"a.lbl", u"d", u"p", 1, 1);
    EXPECT_FALSE(fs::exists(t.tmp / "print.log"));
  }
  {
    TempLog t;
    std::u16string elsewhere = W((t.tmp / "logs" / "other.log").string());
    fs::create_directories(t.tmp / "logs");
    std::char_traits<char16_t>::copy(t.setup.Data().LogFile, elsewhere.c_str(), elsewhere.size() + 1);
    t.ws.Log().LogStartOrStop(1);
    EXPECT_TRUE(fs::exists(t.tmp / "logs" / "other.log"));
    EXPECT_FALSE(fs::exists(t.tmp / "print.log"));
  }
}

TEST(PrintLog, WritersAtOnceLoseNoRecord) {
  TempLog t;
  testsupport::TestLabel label(nullptr, nullptr, nullptr, nullptr);
  testsupport::TestField field(u"F", std::u16string(500, u'x'), true);
  label.fields = {&field};
  std::vector<std::thread> threads;
  for (int i = 0; i < 6; ++i) {
    threads.emplace_back([&] {
      CLog own(&t.setup.Data(), t.ws.MainDataDir());
      for (int j = 0; j < 40; ++j) own.LogPrinting(&label, j, u"a.lbl", u"DrvZpl", u"COM1", 1, 1);
    });
  }
  for (auto& th : threads) th.join();
  std::string text = t.Text();
  int prints = 0, fieldsAfterPrint = 0;
  std::size_t pos = 0;
  std::string previous;
  while (pos < text.size()) {
    std::size_t end = text.find("\r\n", pos);
    ASSERT_NE(end, std::string::npos);
    std::string line = text.substr(pos, end - pos);
    if (line.rfind("\"Print\"", 0) == 0) ++prints;
    if (line.rfind("\"FieldData\"", 0) == 0) {
      // Each record stays whole: its field line follows its own print line.
      EXPECT_EQ(previous.rfind("\"Print\"", 0), 0u);
      ++fieldsAfterPrint;
    }
    previous = line;
    pos = end + 2;
  }
  EXPECT_EQ(prints, 240);
  EXPECT_EQ(fieldsAfterPrint, 240);
}

TEST(PrintLog, LinesAreInTheAnsiCodePage) {
  TempLog t;
  plat::ScopedClock clock(kMoment);
  t.setup.Data().LogPrinter = 0;
  t.ws.Log().LogPrinting(nullptr, 1, u"/labels/\u00c9tiquette \u20ac.lbl", u"DrvZpl", u"", 1, 1);
  EXPECT_EQ(t.Text(), "\"Print\"," + Stamp() + ",\"\xC9tiquette \x80.lbl\",\"1\",\"1\",\"1\"\r\n");
}

TEST(PrintLog, ThePrintDriverIsNamedOnlyWhenAPrintLineHoldsIt) {
  struct Case {
    bool file;
    int print, printer;
    bool named;
  } cases[] = {{true, 1, 1, true}, {true, 1, 0, false}, {true, 0, 1, false}, {false, 1, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.file << c.print << c.printer);
    TempLog t;
    if (!c.file) t.setup.Data().LogFile[0] = 0;
    t.setup.Data().LogPrint = c.print;
    t.setup.Data().LogPrinter = c.printer;
    EXPECT_EQ(t.ws.Log().NamesPrintDriver(), c.named);
  }
}
