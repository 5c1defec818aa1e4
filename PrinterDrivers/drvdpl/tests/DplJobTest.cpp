// The DPL job start by the settings and the host's values, the write-failed mark, the
// printer clock, and the geometry and font queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

#include "PrinterDrivers/drvdpl/tests/DplDriverFixture.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/dpl/DplPrinterModel.h"
#include "platform/WinMath.h"

namespace {

using namespace std::string_literals;

TEST_F(DplDriverTest, JobStartBySettings) {
  struct Case {
    const char16_t* params;
    PrnWord sensor;  // sub-code 60, 0 for none
    bool continuous;
    PrnWord offset;  // sub-code 70
    std::string start;  // the stream up to the label format, after the inch mode
  } cases[] = {
      {u"A-4212", 0, false, 0, "\x02n\r\n\x02M1200\r\n\x02" "c0000\r\n\x02" "e\r\n\x02qA\r\n"},
      {u"A-4212", 2, false, 0, "\x02n\r\n\x02M1200\r\n\x02" "c0000\r\n\x02r\r\n\x02qA\r\n"},
      {u"A-4212", 2, true, 0, "\x02n\r\n\x02M1200\r\n\x02" "c0400\r\n\x02qA\r\n"},  // continuous media: its length
      {u"A-4212 s0", 2, false, 0, "\x02n\r\n\x02M1200\r\n\x02" "c0400\r\n\x02qA\r\n"},  // the sensor option wins
      {u"A-4212 s2 m512 f042", 0, false, 0, "\x02n\r\n\x02M1200\r\n\x02" "c0000\r\n\x02r\r\n\x02qA\r\n\x02qB\r\n\x02" "f042\r\n"},
      {u"DMX-600", 0, false, 0,
       "\x02n\r\n\x02M1200\r\n\x02" "c0000\r\n\x02" "e\r\n\x02zC\r\n\x02qA\r\n\x02qD\r\n\x02qE\r\n\x02qB\r\n"},
      {u"A-4212", 0, false, 100, "\x02n\r\n\x02M1200\r\n\x02" "c0000\r\n\x02" "e\r\n\x02qA\r\n\x02O0181\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    Params(c.params);
    if (c.sensor) Function(subcode::Sensor, c.sensor);
    tagPRINTERINFO info{};
    info.continuous = c.continuous ? 1 : 0;
    Function(subcode::SetupPrinterInfo, reinterpret_cast<PrnWord>(&info));
    Function(subcode::AdjustBoth, c.offset);
    ASSERT_EQ(Start(), 1);
    Label([&] { Text(RECT{100, 200, 400, 300}, u"X", 101); });
    label.printer.IO_EndPrintLabel(0);
    const std::string s = Stream();
    EXPECT_EQ(s.substr(0, c.start.size()), c.start) << s;
    Function(subcode::Sensor, 0);
    Function(subcode::AdjustBoth, 0);
  }
}

TEST_F(DplDriverTest, OptimisedJobsSendOnlyTheLabel) {
  Params(u"A-4212 v");
  const std::string extra = (folder.path() / "extra.dpl").string();
  std::ofstream(extra, std::ios::binary) << "\x02KcQQ\r\n";
  // sub-code 37 names the extra data and asks for the whole format once
  Function(subcode::JobDriverText, reinterpret_cast<PrnWord>(u"" ));
  ASSERT_EQ(Start(), 1);
  Label([&] { Text(RECT{100, 200, 400, 300}, u"X", 101); });
  label.printer.IO_EndPrintLabel(0);
  EXPECT_EQ(Stream().rfind("\x02n\r\n\x02M1200", 0), 0u) << Stream();
  ASSERT_EQ(Start(), 1);
  Label([&] { Text(RECT{100, 200, 400, 300}, u"X", 101); });
  label.printer.IO_EndPrintLabel(0);
  EXPECT_EQ(Stream().rfind("\x02n\r\n\x02L\r\n", 0), 0u) << Stream();
  const std::u16string named(extra.begin(), extra.end());
  Function(subcode::JobDriverText, reinterpret_cast<PrnWord>(named.c_str()));
  ASSERT_EQ(Start(), 1);
  Label([&] { Text(RECT{100, 200, 400, 300}, u"X", 101); });
  label.printer.IO_EndPrintLabel(0);
  EXPECT_EQ(Stream().rfind("\x02KcQQ\r\n\x02n\r\n\x02M1200", 0), 0u) << Stream();
}

// With data optimisation a picture stays in the module from one job to the next: the same
// picture is recalled, a changed one under the same number is downloaded again, and the
// printer holds each job's own pictures when it prints.
TEST_F(DplDriverTest, OptimisedJobsDownloadAChangedPictureAgain) {
  Params(u"TT2001 v");  // hex image records
  std::vector<std::uint8_t> blackBits(2 * 4, 0), whiteBits(2 * 4, 0xFF);
  HBITMAP fixed = CreateBitmap(10, 4, 1, 1, blackBits.data());
  HBITMAP one = CreateBitmap(12, 4, 1, 1, blackBits.data());
  whiteBits[0] = 0x0F;  // a mark in the top row
  HBITMAP other = CreateBitmap(12, 4, 1, 1, whiteBits.data());
  testsupport::DplPrinterModel printer;
  std::vector<std::string> jobs;
  for (HBITMAP changing : {one, other, other}) {
    if (jobs.empty()) Function(subcode::JobDriverText, reinterpret_cast<PrnWord>(u""));
    ASSERT_EQ(Start(), 1);
    Label([&] {
      EXPECT_EQ(label.printer.IO_pBitBlt(100, 200, fixed), 1);
      EXPECT_EQ(label.printer.IO_pBitBlt(100, 400, changing), 1);
    });
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    jobs.push_back(Stream());
    printer.Feed(jobs.back());
    SCOPED_TRACE(jobs.size());
    EXPECT_TRUE(printer.refusals.empty()) << printer.refusals.front();
    const auto held = std::find_if(printer.images.begin(), printer.images.end(),
                                   [](const auto& image) { return image.first.ends_with("LOGO002"); });
    ASSERT_NE(held, printer.images.end());
    // the changing picture as the printer holds it: both ink the top row's first dot, only
    // the black one the row below
    ASSERT_EQ(held->second.ink.size(), 4u);
    EXPECT_TRUE(held->second.ink[0][0]);
    EXPECT_EQ(held->second.ink[1][0], changing == one);
  }
  printer.Finish();
  EXPECT_TRUE(printer.refusals.empty()) << printer.refusals.front();
  EXPECT_EQ(printer.printed.size(), 3u);
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(jobs[i].find("AFLOGO001") != std::string::npos, i == 0) << jobs[i];  // downloaded
    EXPECT_EQ(jobs[i].find("AFLOGO002") != std::string::npos, i < 2) << jobs[i];
    const std::size_t format = jobs[i].find("\x02L\r\n");
    ASSERT_NE(format, std::string::npos) << jobs[i];
    EXPECT_NE(jobs[i].find("LOGO001\r\n", format), std::string::npos) << jobs[i];  // recalled
    EXPECT_NE(jobs[i].find("LOGO002\r\n", format), std::string::npos) << jobs[i];
  }
  for (HBITMAP b : {fixed, one, other}) DeleteObject(b);
}

TEST_F(DplDriverTest, AStoppedJobWritesNothingUntilSubCode37) {
  Params(u"A-4212");
  ASSERT_EQ(Start(), 1);
  Function(subcode::AbortOutput);
  Label([&] { Text(RECT{100, 200, 400, 300}, u"X", 101); });
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 0);
  // the job's start reached the printer, nothing of its label did
  EXPECT_EQ(Stream(), "\x02n\r\n\x02M1200\r\n\x02" "c0000\r\n\x02" "e\r\n\x02qA\r\n");
  EXPECT_EQ(Start(), 0);
  Function(subcode::JobDriverText, reinterpret_cast<PrnWord>(u""));
  EXPECT_EQ(Start(), 1);
  label.printer.IO_EndPrintLabel(0);
}

TEST_F(DplDriverTest, ClockSetFromTheEnginesDate) {
  Params(u"TT2001");  // a model whose clock can be set
  label.expand = [](char16_t*, int, tagLABEL_PRINTER& state) {
    state.year = 2026;
    state.month = 12;
    state.day = 17;
    state.dayOfWeek = 4;
    state.hour = 9;
    state.minute = 5;
    return 1;
  };
  ASSERT_EQ(Start(), 1);
  Label([&] { Text(RECT{100, 200, 400, 300}, u"<<dDD.MM.YY>>", 101); });
  label.printer.IO_EndPrintLabel(0);
  const std::string s = Stream();
  const std::size_t clock = s.find("\x02" "A");
  ASSERT_NE(clock, std::string::npos) << s;
  EXPECT_LT(clock, s.find("\x02L\r\n"));
  // day of the week, month, day, year, hour, minute and "000"
  EXPECT_EQ(s.substr(clock, 20), "\x02" "A4121720260905000\r\n") << s;
  EXPECT_EQ(Function(subcode::DateField, reinterpret_cast<PrnWord>(u"plain")), -1);
}

TEST_F(DplDriverTest, MetricsInLabelUnits) {
  Params(u"A-4212");  // 8 dots a millimetre
  EXPECT_EQ(label.printer.IO_GetPrintMaxWidth(), 1040);
  EXPECT_EQ(label.printer.IO_GetPrintMaxHeight(), 25397);
  RECT in{10, 20, 110, 220}, out{};
  label.printer.IO_ActualToPrinter(&out, &in);
  EXPECT_EQ(out.left, 10);
  EXPECT_EQ(out.bottom, 220);
  // font 101 (13 x 7 dots, gap 2): three characters of x 2, y 3
  POINT size{};
  label.printer.IO_FieldCharStep(0, 101, 302, 353, 0, &size, u"ABC", 400);
  EXPECT_EQ(size.x, plat::MulDiv(3 * 2 * 7 + 2 * 2 * 2, 100, 80));
  EXPECT_EQ(size.y, plat::MulDiv(3 * 13, 100, 80));
  // a font below 100 measures as font 100
  POINT low{}, hundred{};
  label.printer.IO_FieldCharStep(0, 42, 301, 351, 0, &low, u"AB", 400);
  label.printer.IO_FieldCharStep(0, 100, 301, 351, 0, &hundred, u"AB", 400);
  EXPECT_EQ(low.x, hundred.x);
  EXPECT_EQ(low.y, hundred.y);
  EXPECT_EQ(label.printer.IO_GetBarCodeHeight(100, 0, 1), 115);
  EXPECT_EQ(label.printer.IO_GetBarCodeHeight(100, 0, 0), 100);
  // the engine measures the symbol in dots; the driver gives label units
  const int length = label.printer.IO_GetBarCodeWidth(108, 200, 302, 0, u"ABCD");
  EXPECT_EQ(length, plat::MulDiv(4 * 2, 100, 80));
  EXPECT_EQ(label.printer.IO_GetBarCodeWidth(105, 200, 302, 0, u"1234"), 0);
}

}  // namespace
