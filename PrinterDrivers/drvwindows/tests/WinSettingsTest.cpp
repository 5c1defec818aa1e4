// The spooler driver's parameter words, port texts, model names and colour table.
#include <gtest/gtest.h>

#include "PrinterDrivers/drvwindows/WinSettings.h"

namespace {

TEST(WinSettings, ParameterWordsByTable) {
  struct Case {
    const char* text;
    bool nbsModel;
    bool colour, keep, send, fonts, copyLimit, single, lines, nbs;
    WinSelect select;
    WinRop rop;
    int maxCopies, bin, rotation;
  } cases[] = {
      {"", false, false, false, false, false, false, false, false, false, WinSelect::Default, WinRop::Copy, 0, 0, 0},
      {"", true, false, false, false, false, false, false, false, true, WinSelect::Default, WinRop::Copy, 0, 0, 0},
      {"c nodef k", false, true, true, false, false, false, false, false, false, WinSelect::PrintTime, WinRop::Copy,
       0, 0, 0},
      {"C PDEF D F R0 X LR SB P3", false, true, false, true, true, true, true, true, false, WinSelect::OnPort,
       WinRop::And, 0, 3, 0},
      {"b def r2 x7 ro270", false, false, false, false, false, true, false, false, false, WinSelect::Default, WinRop::Or,
       7, 0, 270},
      {"  c   ro90  r1 ", false, true, false, false, false, false, false, false, false, WinSelect::Default, WinRop::Copy,
       0, 0, 90},
      {"standard ro180", true, false, false, false, false, false, false, false, false, WinSelect::Default,
       WinRop::Copy, 0, 0, 180},
      {"NBS-IM pq p", false, false, false, false, false, false, false, false, true, WinSelect::Default, WinRop::Copy,
       0, 0, 0},  // "PQ" and a bare "P" are no bins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WinSettings s;
    ASSERT_TRUE(ParseWinParams(c.text, c.nbsModel, s));
    EXPECT_EQ(s.colour, c.colour);
    EXPECT_EQ(s.keepSize, c.keep);
    EXPECT_EQ(s.sendSize, c.send);
    EXPECT_EQ(s.printerFonts, c.fonts);
    EXPECT_EQ(s.copyLimit, c.copyLimit);
    EXPECT_EQ(s.singleImage, c.single);
    EXPECT_EQ(s.linesAsRects, c.lines);
    EXPECT_EQ(s.nbs, c.nbs);
    EXPECT_EQ(s.select, c.select);
    EXPECT_EQ(s.rop, c.rop);
    EXPECT_EQ(s.maxCopies, c.maxCopies);
    EXPECT_EQ(s.bin, c.bin);
    EXPECT_EQ(s.rotation, c.rotation);
  }
}

TEST(WinSettings, TextsTooLongAreRefusedAndChangeNothing) {
  WinSettings s;
  ASSERT_TRUE(ParseWinParams("c pdef", false, s));
  const std::string sixty(60, 'x');
  EXPECT_FALSE(ParseWinParams(sixty, false, s));
  EXPECT_TRUE(s.colour);
  EXPECT_EQ(s.select, WinSelect::OnPort);
  EXPECT_TRUE(ParseWinParams(std::string(59, ' '), false, s));
}

TEST(WinSettings, ComposedTextsParseBackToTheSame) {
  for (const char* text : {"c nodef k", "b def d f r0 x sb p2 lr", "c pdef k r2 x4 ro90", "b def k standard"}) {
    SCOPED_TRACE(text);
    const bool nbsModel = std::string(text).find("standard") != std::string::npos;
    WinSettings s;
    ASSERT_TRUE(ParseWinParams(text, nbsModel, s));
    EXPECT_EQ(ComposeWinParams(s, nbsModel), text);
  }
}

TEST(WinSettings, PortTextsSplitAtTheParentheses) {
  struct Case {
    const char* text;
    const char* printer;
    const char* port;
  } cases[] = {
      {"Office Laser (LPT1:)", "Office Laser", "LPT1:"},
      {"Office Laser(LPT1:)", "Office Laser", "LPT1:"},  // no blank: the name stays whole
      {"Label (2) (usb://x/y)", "Label (2)", "usb://x/y"},
      {"Office Laser", "Office Laser", ""},
      {"LPT1:", "LPT1:", ""},
      {"(COM2:)", "", "COM2:"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    const WinPortText t = SplitWinPortText(c.text);
    EXPECT_EQ(t.printer, c.printer) << c.text;
    EXPECT_EQ(t.port, c.port) << c.text;
  }
}

TEST(WinSettings, ModelNames) {
  for (const char* name : {"DrvWindows.d32", "RDRVWINDOWS.d32", "2drvwindows.d32", "3DrvWindows.d32",
                           "4DrvWindows.d32", "DrvPlastic.d32", "/x/y/drvwindows.d32"})
    EXPECT_TRUE(WinModelAccepted(name)) << name;
  for (const char* name : {"DrvWindow.d32", "5DrvWindows.d32", "DrvZpl.d32", ""}) EXPECT_FALSE(WinModelAccepted(name)) << name;
  EXPECT_TRUE(WinModelDefaultsToNbs("DRVPLASTIC.d32"));
  EXPECT_FALSE(WinModelDefaultsToNbs("DrvWindows.d32"));
}

TEST(WinSettings, ColourTable) {
  EXPECT_TRUE(WinColourTable(false).empty());
  const std::vector<std::uint32_t> t = WinColourTable(true);
  ASSERT_EQ(t.size(), 16u + 216u);  // the sixteen, then a cube of step (272 - 16) / 5 = 51
  EXPECT_EQ(t[0], 0x000000u);
  EXPECT_EQ(t[1], 0xFF00FFu);   // magenta
  EXPECT_EQ(t[9], 0x0080FFu);   // orange: red 255, green 128
  EXPECT_EQ(t[15], 0xFFFFFFu);
  EXPECT_EQ(t[16], 0x000000u);
  EXPECT_EQ(t[17], 0x330000u);  // blue 51
  EXPECT_EQ(t.back(), 0xFFFFFFu);
}

TEST(WinSettings, KeywordList) {
  const char* const* words = WinKeywords();
  std::vector<std::string> all;
  for (; **words; ++words) all.emplace_back(*words);
  EXPECT_EQ(all.size(), 22u);
  EXPECT_EQ(all.front(), "c");
  EXPECT_EQ(all.back(), "sb");
}

}  // namespace
