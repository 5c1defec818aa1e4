// The trace file: its exact line form with a fixed clock, when nothing is written, UTF-8
// text checked by a strict decoder, and whole lines from concurrent writers.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>

#include "modules/dsbridge/core/DbIfCore.h"
#include "platform/trace/Clock.h"
#include "testsupport/LocalTime.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TextConvert.h"

namespace dsbridge {
namespace {

using testsupport::text::U16;

// A core tracing into a file of its own folder.
struct TracedFile {
  testsupport::TempFolder folder;
  std::filesystem::path file = folder / "trace.log";
  CDbIfCore core;
  TracedFile() { core.SetDebugLevel(1, U16(file.string())); }
  std::string Text() const { return testsupport::ReadAll(file); }
};

std::chrono::system_clock::time_point At090507004() {
  return testsupport::LocalTimePoint(2024, 1, 3, 9, 5, 7) + std::chrono::milliseconds(4);
}

TEST(DsTrace, LineHasTheExactForm) {
  plat::ScopedClock clock(At090507004());
  TracedFile t;
  for (int i = 0; i < 12; ++i) t.core.NextTraceNumber();
  EXPECT_EQ(t.core.Trace(3, 255, kMarkBinary, u"OK"), 0);
  EXPECT_EQ(t.core.Trace(9, 0, kMarkStandalone, u"x"), 0);
  EXPECT_EQ(t.core.Trace(TraceEvent::GetData, 0, 7, u"y"), 0);
  EXPECT_EQ(t.Text(),
            "000012: 2024-01-03 09:05:07,004 [000000ff] -  (B)  Result  :  OK\r\n"
            "000012: 2024-01-03 09:05:07,004 [00000000] -  (S)  ????????:  x\r\n"
            "000012: 2024-01-03 09:05:07,004 [00000000] -  ( )  Get Data:  y\r\n");
}

TEST(DsTrace, OffOrWithoutFileWritesNothing) {
  testsupport::TempFolder folder;
  const auto file = folder / "t.log";
  CDbIfCore core;
  ASSERT_TRUE(core.SetDebugLevel(0, U16(file.string())));
  EXPECT_EQ(core.Trace(1, 0, 0, u"a"), 1);
  ASSERT_TRUE(core.SetDebugLevel(5, u""));
  EXPECT_EQ(core.Trace(1, 0, 0, u"a"), 0);
  EXPECT_FALSE(std::filesystem::exists(file));
  // A name longer than 259 characters is refused and the settings stay.
  EXPECT_FALSE(core.SetDebugLevel(1, std::u16string(260, u'a')));
  EXPECT_EQ(core.DebugLevel(), 5);
}

TEST(DsTrace, TextIsStrictUtf8) {
  TracedFile t;
  t.core.Trace(1, 0, 0, u"Gr\u00fcn \u20ac \U0001F600");
  int status = 0;
  testsupport::RunCommand("/usr/bin/python3 -c \"import sys; open(sys.argv[1], encoding='utf-8', "
                          "errors='strict').read()\" " + testsupport::ShellQuote(t.file.string()),
                          &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(t.Text().find("Gr\xc3\xbcn \xe2\x82\xac \xf0\x9f\x98\x80\r\n"), std::string::npos);
}

TEST(DsTrace, TwoSessionsOnOneFileLoseNoLine) {
  TracedFile a;
  CDbIfCore b;
  b.SetDebugLevel(1, U16(a.file.string()));
  const std::u16string text(300, u'x');
  auto write = [&](CDbIfCore& core) {
    for (int i = 0; i < 200; ++i) core.Trace(1, 0, 0, text);
  };
  std::thread ta(write, std::ref(a.core)), tb(write, std::ref(b));
  ta.join();
  tb.join();
  const std::string all = a.Text();
  std::size_t lines = 0, at = 0;
  while ((at = all.find("\r\n", at)) != std::string::npos) ++lines, at += 2;
  EXPECT_EQ(lines, 400u);
  EXPECT_EQ(all.size(), 400u * (std::string("000000: 2024-01-03 09:05:07,004 [00000000] -  ( )  Query   :  ").size() +
                                300 + 2));
}

TEST(DsTrace, ALinkIsNotFollowed) {
  testsupport::TempFolder folder;
  const auto target = folder.Write("target", "keep");
  std::filesystem::create_symlink(target, folder / "link");
  CDbIfCore core;
  core.SetDebugLevel(1, U16((folder / "link").string()));
  core.Trace(1, 0, 0, u"a");
  EXPECT_EQ(testsupport::ReadAll(target), "keep");
}

}  // namespace
}  // namespace dsbridge
