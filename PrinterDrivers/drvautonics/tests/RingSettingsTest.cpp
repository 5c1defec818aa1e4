// The RING driver's settings files, read as the driver reads them and written so that
// Python's configparser reads them back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "PrinterDrivers/drvautonics/RingSettings.h"
#include "testsupport/TempFolder.h"

namespace {

using testsupport::TempFolder;

void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

// One "section.key=value" line per value, as configparser reads the file.
std::string ConfigParser(const std::filesystem::path& file) {
  return testsupport::RunCommand(
      "/usr/bin/python3 -c \"import configparser,sys\n"
      "c = configparser.ConfigParser(interpolation=None)\n"
      "c.optionxform = str\n"
      "c.read(sys.argv[1])\n"
      "[print(s + '.' + k + '=' + v) for s in c.sections() for k, v in c[s].items()]\" " +
      testsupport::ShellQuote(file.string()));
}

TEST(RingSettings, NumbersAreReadWholeOrNotAtAll) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  const Case cases[] = {{"-5", true, -5}, {" + 7", true, 7}, {"- 16", true, -16}, {"", true, 0},
                        {"5x", false, 0}, {"x5", false, 0},  {"5 ", false, 0},    {"--5", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int v = 99;
    EXPECT_EQ(RingParseNumber(c.text, &v), c.ok);
    EXPECT_EQ(v, c.value);
  }
}

TEST(RingSettings, ServiceValuesOutsideTheirRangeTakeTheDefault) {
  struct Case {
    const char* ini;
    int RingServiceRecord::*field;
    int expected;
  };
  const Case cases[] = {
      {"[Calibration]\nHPlevel=-16\n", &RingServiceRecord::hpLevel, 0},
      {"[Calibration]\nHPlevel=-5\n", &RingServiceRecord::hpLevel, -5},
      {"[Calibration]\nHPlevel=5x\n", &RingServiceRecord::hpLevel, 0},
      {"[Calibration]\nHPlength=99\n", &RingServiceRecord::hpLength, 100},
      {"[Calibration]\nHPlength=9000\n", &RingServiceRecord::hpLength, 9000},
      {"[LabelType]\nType=4\n", &RingServiceRecord::labelType, 1},
      {"[LabelType]\nLabelSkip=0\n", &RingServiceRecord::labelSkip, 1},
      {"[LabelType]\nLabelSkip=2\n", &RingServiceRecord::labelSkip, 0},
      {"[ComSetup]\nSpeed=9\n", &RingServiceRecord::speed, 3},  // keeps the value it had
      {"[ComSetup]\nSpeed=4\n", &RingServiceRecord::speed, 4},
      {"[ComSetup]\nParity=3\n", &RingServiceRecord::parity, 3},
      {"[ComSetup]\nStopBit=3\n", &RingServiceRecord::stopBits, 1},
      {"[ComSetup]\nDataLength=2\n", &RingServiceRecord::dataLength, 2},
      {"[ComSetup]\nControl=0\n", &RingServiceRecord::control, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    TempFolder folder;
    Write(folder.path() / kRingRgbFile, c.ini);
    RingServiceRecord r;
    r.speed = 3;
    RingReadServiceSettings(folder.path(), r);
    EXPECT_EQ(r.*c.field, c.expected);
  }
}

TEST(RingSettings, WrittenServiceValuesReadBackInConfigParser) {
  TempFolder folder;
  RingServiceRecord r;
  r.hpLevel = -7;
  r.hpLength = 2500;
  r.labelType = 3;
  r.labelSkip = 0;
  r.speed = 4;
  ASSERT_TRUE(RingWriteServiceSettings(folder.path(), r));
  const std::string read = ConfigParser(folder.path() / kRingRgbFile);
  for (const char* line : {"Calibration.HPlevel=-7", "Calibration.HPlength=2500", "LabelType.Type=3",
                           "LabelType.LabelSkip=2", "ComSetup.Speed=4", "ComSetup.Parity=1", "ComSetup.Control=1"})
    EXPECT_NE(read.find(line), std::string::npos) << line << " in\n" << read;
  RingServiceRecord back;
  RingReadServiceSettings(folder.path(), back);
  EXPECT_EQ(back.hpLevel, -7);
  EXPECT_EQ(back.labelSkip, 0);
  EXPECT_EQ(back.labelType, 3);
}

TEST(RingSettings, HeadColoursTakeOnlyWellFormedValues) {
  struct Case {
    const char* value;
    RingRgb colour;
  };
  const Case cases[] = {
      {"rgb( 255,0,255)", {255, 0, 255}},
      {"RGB(0,255,255)", {0, 255, 255}},
      {"rgb(255 ,0,255)", {0, 0, 0}},
      {"RGB(1,2,3)  ", {1, 2, 3}},
      {"RGB(1,2,3", {1, 2, 3}},
      {"RGB(256,0,-1)", {0, 0, 255}},
      {"RGB(1,2)", {0, 0, 0}},
      {"red", {0, 0, 0}},
      {"RGB(1,2,3)x", {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    RingRgb rgb{9, 9, 9};
    RingParseRgb(c.value, &rgb);
    EXPECT_EQ(rgb, c.colour);
  }
}

TEST(RingSettings, FourColouredHeadsGiveColourSupport) {
  TempFolder folder;
  Write(folder.path() / kRingRgbFile,
        "[COLORTABLE]\nHEAD1COLOR=RGB(0,0,0)\nHEAD2COLOR=rgb( 255,0,255)\nHEAD3COLOR=RGB(0,255,255)\n"
        "HEAD4COLOR=RGB(255,255,0)\n");
  RingHeadColours h;
  RingReadHeadColours(folder.path(), false, false, h);
  EXPECT_EQ(h.black, 0);
  EXPECT_EQ(h.magenta, 1);
  EXPECT_EQ(h.cyan, 2);
  EXPECT_EQ(h.yellow, 3);
  EXPECT_TRUE(h.colourBitmaps);
  EXPECT_TRUE(h.separation);
  RingReadHeadColours(folder.path(), false, true, h);  // BW: black head only
  EXPECT_TRUE(h.colourBitmaps);
  EXPECT_FALSE(h.separation);
  RingReadHeadColours(folder.path(), true, false, h);  // NC
  EXPECT_FALSE(h.colourBitmaps);

  // a blank before the comma makes head 2 black, which takes the black role over
  Write(folder.path() / kRingRgbFile, "[COLORTABLE]\nHEAD2COLOR=rgb(255 ,0,255)\n");
  RingReadHeadColours(folder.path(), false, false, h);
  EXPECT_EQ(h.colour[1], (RingRgb{0, 0, 0}));
  EXPECT_EQ(h.black, 3);
  EXPECT_EQ(h.magenta, -1);
  EXPECT_FALSE(h.colourBitmaps);

  h.headsInUse = 2;
  h.colour = {{{0, 0, 0}, {255, 0, 255}, {1, 2, 3}, {255, 255, 255}}};
  ASSERT_TRUE(RingWriteHeadColours(folder.path(), h));
  const std::string read = ConfigParser(folder.path() / kRingRgbFile);
  for (const char* line : {"COLORTABLE.NOHEADS=2", "COLORTABLE.HEAD2COLOR=RGB(255,0,255)",
                           "COLORTABLE.HEAD3COLOR=RGB(1,2,3)", "COLORTABLE.HEAD4COLOR=RGB(255,255,255)"})
    EXPECT_NE(read.find(line), std::string::npos) << line << " in\n" << read;
}

TEST(RingSettings, TrueTypeListEntries) {
  TempFolder folder;
  Write(folder.path() / kRingOptFile,
        "[TTFONTS]\nFont100=0,\"Liberation Sans\"\nFont103=1,\"Arial\nFont104=1, "
        "\"Arial\"\nFont105=1,\nFont106=1\"x\"\n");
  const RingTrueTypeList list = RingReadTrueTypeFonts(folder.path());
  EXPECT_EQ(list[0].downloaded, 0);
  EXPECT_EQ(list[0].name, "Liberation Sans");
  EXPECT_EQ(list[3].downloaded, 1);  // no closing quote: the name runs to the end
  EXPECT_EQ(list[3].name, "Arial");
  EXPECT_EQ(list[4].name, "");  // a blank after the comma: not an entry
  EXPECT_EQ(list[5].name, "");
  EXPECT_EQ(list[6].name, "");

  RingTrueTypeList out{};
  out[1] = {1, "DejaVu Sans"};
  out[9] = {0, "Liberation Mono"};
  ASSERT_TRUE(RingWriteTrueTypeFonts(folder.path(), out));
  const std::string read = ConfigParser(folder.path() / kRingOptFile);
  for (const char* line :
       {"TTFONTS.Font100=0,\"\"", "TTFONTS.Font101=1,\"DejaVu Sans\"", "TTFONTS.Font109=0,\"Liberation Mono\""})
    EXPECT_NE(read.find(line), std::string::npos) << line << " in\n" << read;
  EXPECT_EQ(read.find("Font103=1"), std::string::npos) << "the section is written anew";
  const RingTrueTypeList back = RingReadTrueTypeFonts(folder.path());
  EXPECT_EQ(back[1].name, "DejaVu Sans");
  EXPECT_EQ(back[1].downloaded, 1);
}

TEST(RingSettings, FontTablesFollowTheFontSet) {
  const auto set3 = RingBuildFontTable(3, false, false);
  ASSERT_EQ(set3.size(), 15u);
  EXPECT_EQ(set3[0].id, 100);
  EXPECT_EQ(set3[5].id, 105);  // printer font 100: the DUMMY record
  EXPECT_STREQ(set3[5].name, "DUMMY");
  EXPECT_EQ(set3[11].id, 125);  // OCRB 20 x 24 sits between 110 and 111
  const auto set5 = RingBuildFontTable(5, true, false);
  EXPECT_EQ(set5.size(), 21u);
  EXPECT_EQ(set5.back().id, 123);  // the outline add-on
  EXPECT_EQ(RingBuildFontTable(7, false, false).size(), 20u);
  EXPECT_EQ(RingBuildFontTable(2, false, false).size(), 22u);
  EXPECT_EQ(RingBuildFontTable(4, false, false).size(), 19u);
  EXPECT_EQ(RingBuildFontTable(0, false, false).size(), 21u);
  EXPECT_STREQ(RingFindFont(RingBuildFontTable(2, false, true), 113).name,
               "M フォント - スムーススケーラブル, コードページ 850");
  const RingFont none = RingFindFont(set3, 113);  // not in font set 3
  EXPECT_EQ(none.width, 0);
  EXPECT_STREQ(none.name, "End, 0 x 0");
}

}  // namespace
