// The label block of the property text: the table, the writer's conditions, the two-pass
// reader, percent forms, colours, offsets and single values.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/labelconfig/LabelPropTable.h"
#include "engine/label/files/PropText.h"
#include "engine/label/tests/LabelTestBase.h"

using namespace labelprop;

namespace {

// A driver that supports nearly every optional setting: every capability bit but skip label
// (which shares its byte with the head pressure), tubes, four heads,
// speed range 1-10, density range 2-8, skip speed up to 20.
void FullDriver(testsupport::TestDriver& d) {
  d.answers = {{91, int(0xFFFFFF7F)}, {142, 1}, {3, (10 << 8) | 1}, {4, (8 << 8) | 2}, {111, 20}, {94, 1},
               {95, 1},  {65, 1},  {69, 1},  {83, 1},  {140, 1}, {141, 1}, {135, 1}};
  d.SetColors({0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255});
}

struct Block {
  Block() { FullDriver(fix.driver); }
  CLabel& L() { return *fix.label; }
  labeltest::LabelFixture fix;
};

std::vector<std::string> Keys(const std::string& text) {
  std::vector<std::string> out;
  std::size_t p = 0;
  while (p < text.size()) {
    std::size_t e = text.find("\r\n", p);
    std::string line = text.substr(p, e - p);
    std::size_t eq = line.find('=');
    if (eq != std::string::npos) out.push_back(line.substr(line.find_first_not_of(' '), eq - line.find_first_not_of(' ')));
    p = e + 2;
  }
  return out;
}

}  // namespace

TEST(LabelFormatText, TableHoldsSeventyOneDistinctKeysAndIds) {
  std::set<int> ids;
  std::set<std::string> keys;
  int n = 0;
  for (const proptext::PropEntry* e = kLabelTable; e->id; ++e, ++n) {
    EXPECT_EQ(std::string(e->name).rfind("LABELPROP_", 0), 0u) << e->name;
    ids.insert(e->id);
    keys.insert(std::string(proptext::EntryKey(*e)));
  }
  EXPECT_EQ(n, kLabelTableEntries);
  EXPECT_EQ(ids.size(), 71u);
  EXPECT_EQ(keys.size(), 71u);
  EXPECT_EQ(proptext::EntryKey(*proptext::FindId(kLabelTable, kVarScreenXPos)), "XPOS");
}

TEST(LabelFormatText, WriterFollowsTheDriversAnswers) {
  labeltest::LabelFixture bare;  // a driver that answers nothing
  bare.driver.SetColors({0, 0, 0});
  bare.label->Extra().paperColor = 0x00112233;
  const std::string text = bare.label->LabelFormatText(2);
  EXPECT_EQ(text.rfind("  LABELFORMAT\r\n  {\r\n", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 5), "  }\r\n");
  const std::vector<std::string> expected = {
      "PRINTERNUMBER", "WIDTH", "HEIGHT", "COLUMNS", "ROWS", "HORPITCH", "VERPITCH", "LEFTMARGIN", "TOPMARGIN",
      "XOFFSET", "YOFFSET", "NOEMPTYLABELS", "UTF8", "VIEWROTATION", "PAPERCOLOR", "HEAD1COLOR", "CUTAFTERNO",
      "CUTFTERPRINT", "CUTAFTEREACH", "CUTAFTERRECORD", "BACKTOPMARGIN", "CONTINUOUS", "SENSOR", "CUTATSTART",
      "DOUBLECUT", "IGNORETIME", "DOUBLESIDED", "VIEWFRONTSIDE", "VIEWBACKSIDE", "PASSWORDPROTECTED",
      "NODBFIELDSTODISPLAY", "SHOWLABELINDBVIEW", "XPOS", "YPOS", "ENABLEPRINTERTRACKTEXT"};
  EXPECT_EQ(Keys(text), expected);
  EXPECT_NE(text.find("    PAPERCOLOR=RGB(51,34,17)\r\n"), std::string::npos);
}

TEST(LabelFormatText, RoundTripWithTheSameDriver) {
  Block a;
  CLabel& l = a.L();
  l.SetLabelPropText(kPrinterName, u"LZebra \"203\"");
  struct Setting {
    int id;
    int value;
  };
  const Setting settings[] = {
      {kWidth, 1000},        {kHeight, 500},       {kColumns, 2},        {kRows, 3},          {kHorPitch, 510},
      {kVerPitch, 260},      {kLeftMargin, -15},   {kTopMargin, 12},     {kNoEmptyLabels, 4}, {kUtf8, 1},
      {kViewRotation, 1},    {kHead1Color, 0xFF},  {kHead2Color, 0xFF00}, {kHead4Color, 7},   {kCutAfterNo, 9},
      {kCutAfterPrint, 1},   {kCutAfterRecord, 1}, {kTubeDiameter, 12},  {kTubeLength, 40},   {kTubeLabelPos, 3},
      {kBackTopMargin, -7},  {kFlipLabel, 1},      {kMediaType, 2},      {kGapOffset, 33},    {kPrintMode, 4},
      {kSensor, 5},          {kFoilSaver, 1},      {kCutAtStart, 1},     {kGap, 30},          {kHeadPressure, 6},
      {kDoubleCut, 1},       {kIgnoreTime, 1},     {kPasswordProtected, 1}, {kNoDbFieldsToDisplay, 8},
      {kShowLabelInDbView, 1}, {kVarScreenXPos, -40}, {kVarScreenYPos, 70}, {kEnablePrinterTrackText, 1},
      {kSpeed, 5},           {kDensity, 6},        {kSkipSpeed, 12},
  };
  for (const Setting& s : settings) l.SetLabelPropNumber(s.id, s.value);
  l.SetLabelPropText(kExtraDataToSend, u"/tmp/x y.prn");
  l.SetLabelPropText(kPrinterTrackTextData, u"Tr\u00e4ck");
  const std::string text = l.LabelFormatText(2);
  EXPECT_EQ(text.find("PASSWORD="), std::string::npos);
  EXPECT_EQ(text.find("    SPEED="), std::string::npos);
  EXPECT_NE(text.find("    PSPEED=50.000000\r\n"), std::string::npos);

  Block b;
  b.L().StringToLabelFormat(text.c_str(), -1, 0, 0, nullptr);
  for (const Setting& s : settings) {
    SCOPED_TRACE(s.id);
    EXPECT_EQ(b.L().LabelPropNumber(s.id), l.LabelPropNumber(s.id));
  }
  EXPECT_EQ(b.L().LabelPropText(kPrinterName), u"LZebra \"203\"");
  EXPECT_EQ(b.L().LabelPropText(kExtraDataToSend), u"/tmp/x y.prn");
  EXPECT_EQ(b.L().LabelPropText(kPrinterTrackTextData), u"Tr\u00e4ck");
  EXPECT_EQ(b.L().LabelFormatText(2), text);
}

TEST(LabelFormatText, KeysInAnyCaseAndBlanksAroundTheEqualsSign) {
  for (const char* line : {"WIDTH=321", "width = 321", "   WiDtH=321   "}) {
    SCOPED_TRACE(line);
    Block b;
    const std::string text = std::string("LABELFORMAT\r\n{\r\n") + line + "\r\nHEIGHT=99\r\n}\r\n";
    b.L().StringToLabelFormat(text.c_str(), -1, 0, 0, nullptr);
    EXPECT_EQ(b.L().Record().width, 321);
    EXPECT_EQ(b.L().Record().height, 99);
  }
}

TEST(LabelFormatText, PaperColourBlackIsKeptApartFromWhite) {
  Block a;
  EXPECT_EQ(a.L().LabelFormatText(0).find("PAPERCOLOR"), std::string::npos);
  Block b;
  b.L().StringToLabelFormat("LABELFORMAT\r\n{\r\nPAPERCOLOR=RGB(0,0,0)\r\n}\r\n", -1, 0, 0, nullptr);
  EXPECT_EQ(b.L().Extra().paperColor, 0xFF000000u);
  EXPECT_NE(b.L().LabelFormatText(0).find("  PAPERCOLOR=RGB(0,0,0)\r\n"), std::string::npos);
  // A value that is no colour leaves the colour as it was.
  b.L().StringToLabelFormat("LABELFORMAT\r\n{\r\nPAPERCOLOR=blue\r\n}\r\n", -1, 0, 0, nullptr);
  EXPECT_EQ(b.L().Extra().paperColor, 0xFF000000u);
}

TEST(LabelFormatText, PercentForms) {
  struct Case {
    int rangeAnswer, speed;
    const char* line;  // expected PSPEED line, "" for none
    int readBack;
  };
  const Case cases[] = {
      {(10 << 8) | 1, 5, "PSPEED=50.000000", 5},
      {(10 << 8) | 1, 10, "PSPEED=100.000000", 10},
      {(10 << 8) | 1, 15, "PSPEED=100.000000", 10},  // limited to the maximum first
      {(10 << 8) | 3, 2, "", -1},                    // below the minimum
      {(4 << 8) | 4, 4, "", -1},                     // a single value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    Block a;
    a.fix.driver.answers[subcode::SpeedSteps] = c.rangeAnswer;
    a.L().Record().speed = std::uint16_t(c.speed);
    const std::string text = a.L().LabelFormatText(0);
    if (!*c.line) {
      EXPECT_EQ(text.find("PSPEED"), std::string::npos);
      continue;
    }
    EXPECT_NE(text.find(std::string("  ") + c.line + "\r\n"), std::string::npos);
    Block b;
    b.fix.driver.answers[subcode::SpeedSteps] = c.rangeAnswer;
    b.L().StringToLabelFormat(text.c_str(), -1, 0, 0, nullptr);
    EXPECT_EQ(b.L().Record().speed, c.readBack);
  }
  // A percent that is no number is passed over and the rest is read.
  Block b;
  b.L().Record().speed = 7;
  b.L().StringToLabelFormat("LABELFORMAT\r\n{\r\nPSPEED=fast\r\nWIDTH=77\r\nPDENSITY=100\r\n}\r\n", -1, 0, 0, nullptr);
  EXPECT_EQ(b.L().Record().speed, 7);
  EXPECT_EQ(b.L().Record().width, 77);
  EXPECT_EQ(b.L().Record().density, 8);
}

TEST(LabelFormatText, OffsetsMoveEveryFieldWhenAsked) {
  for (int move : {0, 1}) {
    Block b;
    auto* f1 = b.fix.Text(u"A");
    auto* f2 = b.fix.Text(u"B");
    f1->Record().box = RECT{10, 20, 110, 70};
    f2->Record().box = RECT{0, 0, 5, 5};
    b.L().StringToLabelFormat("LABELFORMAT\r\n{\r\nXOFFSET=20\r\nYOFFSET=-10\r\n}\r\n", -1, move, 0, nullptr);
    if (move) {
      EXPECT_EQ(f1->Record().box.left, 30);
      EXPECT_EQ(f1->Record().box.top, 10);
      EXPECT_EQ(f1->Record().box.right, 130);
      EXPECT_EQ(f1->Record().box.bottom, 60);
      EXPECT_EQ(f2->Record().box.left, 20);
      EXPECT_EQ(f2->Record().box.top, -10);
      EXPECT_EQ(b.L().LabelPropNumber(kXOffset), 0);
      EXPECT_EQ(b.L().LabelPropNumber(kYOffset), 0);
    } else {
      EXPECT_EQ(f1->Record().box.left, 10);
      EXPECT_EQ(b.L().LabelPropNumber(kXOffset), 20);
      EXPECT_EQ(b.L().LabelPropNumber(kYOffset), -10);
    }
  }
}

TEST(LabelFormatText, DriverSettingsOnlyWhereTheDriverSupportsThemAndNotWhenSkipped) {
  const char* text =
      "LABELFORMAT\r\n{\r\nWIDTH=400\r\nGAP=44\r\nMEDIATYPE=3\r\nHEAD3COLOR=RGB(1,2,3)\r\nSKIPSPEED=9\r\n}\r\n"
      "MEDIATYPE=9\r\n";
  labeltest::LabelFixture bare;
  bare.label->StringToLabelFormat(text, -1, 0, 0, nullptr);
  EXPECT_EQ(bare.label->Record().width, 400);
  EXPECT_EQ(bare.label->Extra().gap, 0);
  EXPECT_EQ(bare.label->Extra().mediaType, 0);
  EXPECT_EQ(bare.label->Extra().headColor[2], 0u);
  EXPECT_EQ(bare.label->Extra().printerSetting16, 0);

  Block full;
  full.L().StringToLabelFormat(text, -1, 0, 1, nullptr);
  EXPECT_EQ(full.L().Record().width, 400);
  EXPECT_EQ(full.L().Extra().mediaType, 0);

  Block read;
  read.L().StringToLabelFormat(text, -1, 0, 0, nullptr);
  EXPECT_EQ(read.L().Extra().gap, 44);
  EXPECT_EQ(read.L().Extra().mediaType, 3);  // the line after the block is not read
  EXPECT_EQ(read.L().Extra().printerSetting16, 9);
}

TEST(LabelFormatText, SingleValues) {
  Block a;
  char out[5000];
  EXPECT_EQ(a.L().GetSingleLabelPropAsString(999, out), 0);
  EXPECT_STREQ(out, "");
  a.L().Record().width = 812;
  ASSERT_EQ(a.L().GetSingleLabelPropAsString(kWidth, out), 1);
  EXPECT_STREQ(out, "812");
  a.L().Record().speed = 5;
  a.L().GetSingleLabelPropAsString(kPSpeed, out);
  EXPECT_STREQ(out, "50.000000");
  a.L().Extra().printerSetting16 = 40;  // limited to sub-code 111's 20 first
  a.L().GetSingleLabelPropAsString(kPSkipSpeed, out);
  EXPECT_STREQ(out, "100.000000");
  EXPECT_EQ(a.L().Extra().printerSetting16, 20);

  labeltest::LabelFixture bare;
  bare.label->Extra().gap = 17;
  bare.label->GetSingleLabelPropAsString(kPSkipSpeed, out);
  EXPECT_STREQ(out, "0.0");
  bare.label->GetSingleLabelPropAsString(kStartAdjust, out);
  EXPECT_STREQ(out, "0");
  bare.label->GetSingleLabelPropAsString(kGap, out);  // no condition applies
  EXPECT_STREQ(out, "17");
}

TEST(LabelFormatText, BoundedWriterRefusesASmallBuffer) {
  Block a;
  char small[16];
  EXPECT_EQ(a.L().LabelFormatToString(small, sizeof small, 2), 0);
  EXPECT_STREQ(small, "");
  std::string big(10000, 'x');
  EXPECT_EQ(a.L().LabelFormatToString(big.data(), int(big.size()), 2), 1);
  EXPECT_EQ(std::string(big.c_str()), a.L().LabelFormatText(2));
}

TEST(LabelFormatText, DriverLoadOnlyWhenTheNameDiffers) {
  labeltest::LabelFixture f;
  f.driver.handlers[0] = [](char16_t* buffer, std::intptr_t) {
    if (buffer) std::char_traits<char16_t>::copy(buffer, u"DRVZPL", 7);
    return 6;
  };
  char16_t loaded[261] = {};
  EXPECT_EQ(f.label->LoadPrinterDriverIfNeeded(loaded, u"drvzpl", u"", nullptr, 1), 1);
  EXPECT_EQ(std::u16string(loaded), u"DRVZPL");
  loaded[0] = 0;
  EXPECT_EQ(f.label->LoadPrinterDriverIfNeeded(loaded, u"", u"", nullptr, 1), 0);
  EXPECT_EQ(std::u16string(loaded), u"DRVZPL");
  // The test binding loads nothing: a failed load with mode 1 still hands over the
  // parameters and answers -1; with another mode it answers 0.
  f.driver.calls.clear();
  EXPECT_EQ(f.label->LoadPrinterDriverIfNeeded(loaded, u"OTHER", u"p=1", nullptr, 1), -1);
  bool parameters = false;
  for (auto& c : f.driver.calls) parameters |= c.first == 30;
  EXPECT_TRUE(parameters);
  EXPECT_EQ(f.label->LoadPrinterDriverIfNeeded(loaded, u"OTHER", u"", nullptr, 0), 0);
}
