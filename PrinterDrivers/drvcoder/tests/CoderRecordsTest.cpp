// The record layouts of a label format and the small routines the records use.
#include <gtest/gtest.h>

#include <string>

#include "PrinterDrivers/drvcoder/CoderPortNames.h"
#include "PrinterDrivers/drvcoder/CoderRecords.h"
#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/shared/FieldTexts.h"

namespace {

CoderSettings Settings(const char* text) {
  CoderSettings s;
  ParseCoderParams(text, s);
  return s;
}

TEST(CoderRecords, TextAnchorByRotation) {
  // 12 points: 42 units high, four fifths of it 34
  const CoderBox box{100, 200, 600, 300};
  struct Case {
    int rotation, x, y;
  } cases[] = {{0, 100, 234}, {1, 566, 200}, {2, 600, 266}, {3, 134, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    const CoderPoint p = CoderTextAnchor(box, c.rotation, 12);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
  }
}

TEST(CoderRecords, BoxesLeftOrAboveTheOriginKeepTheirSize) {
  const CoderBox b = ClampCoderBox({-30, -5, 70, 45});
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.right, 100);
  EXPECT_EQ(b.top, 0);
  EXPECT_EQ(b.bottom, 50);
}

TEST(CoderRecords, LineAndGraphicNumberWidthsByModel) {
  EXPECT_EQ(CoderLineRecord(Settings("TT64"), 8, 8, 320, 2, 2, 320), "L00080008320002002320");
  EXPECT_EQ(CoderLineRecord(Settings("TT107IM"), 8, 8, 320, 2, 2, 320), "L000800080320002002" "0320");
  EXPECT_EQ(CoderLineRecord(Settings("NG8"), 8, 8, 320, 2, 2, 320), "L000080000800320000020000200320");
  EXPECT_EQ(CoderGraphicRecord(Settings("TT64"), 8, 16, 2, 5), "G00080016002005" "0");
  EXPECT_EQ(CoderGraphicRecord(Settings("NG8"), 8, 16, 2, 5), "G0000800016000020000" "5" "0");
  EXPECT_TRUE(CoderGraphicFits(Settings("TT64"), 9999, 9999, 999, 999));
  EXPECT_FALSE(CoderGraphicFits(Settings("TT64"), 0, 0, 100, 1000));
  EXPECT_TRUE(CoderGraphicFits(Settings("NG8"), 0, 0, 148, 1772));
}

TEST(CoderRecords, FormatNames) {
  EXPECT_EQ(CoderFormatName("C:\\Labels\\box.lbl"), "BOX       ");
  EXPECT_EQ(CoderFormatName("/labels/verylongname.lbl"), "VERYLONGNA");
  EXPECT_EQ(CoderFormatName("plain"), "PLAIN     ");
}

TEST(CoderRecords, JobSettingsByModel) {
  struct Case {
    const char* text;
    int speed, density;
    const char* s;
    const char* d;
  } cases[] = {
      {"TT64", 0, 0, "S145", "D500"},   {"TT64", 10, 3, "S090", "D300"}, {"TT64", 60, 20, "S300", "D800"},
      {"TT85IM", 0, 0, "S100", "D01"},  {"TT85IM", 20, 5, "S280", "D05"}, {"NG8", 10, 7, "S118", "D07"},
      {"NG8", 300, 0, "S100", "D01"},   {"TT85IM H-9", 1, 4, "S080", "D00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.speed));
    const CoderSettings s = Settings(c.text);
    EXPECT_EQ(CoderSpeedRecord(s, c.speed), c.s);
    EXPECT_EQ(CoderDensityRecord(s, c.density), c.d);
  }
  EXPECT_EQ(CoderSpeedRecord(Settings("NG8-CM"), 10), "");  // continuous motion takes no speed
  EXPECT_EQ(CoderPressure(0), 20);
  EXPECT_EQ(CoderPressure(30), 26);
  EXPECT_EQ(CoderPressure(22), 22);
}

TEST(CoderRecords, OlderTextAndBarcodeRecords) {
  CoderTextRecord t;
  t.font = 2, t.x = 120, t.y = 281, t.points = 12, t.data = "AB\x0B";
  EXPECT_EQ(CoderTextRecordText(Settings("TT64"), t), "T020120028112000FAB\x0B");
  CoderBarcodeRecord b;
  b.kind = 3, b.x = 8, b.y = 16, b.height = 80, b.bars[0] = b.spaces[0] = 2, b.bars[1] = b.spaces[1] = 5;
  b.readable = true, b.data = "123\x0B";
  EXPECT_EQ(CoderBarcodeRecordText(Settings("TT64"), b), "B03000800160800UD0205000002050000" "1F123\x0B");
  EXPECT_EQ(CoderNgFieldRecord('T', 2, 120, 281, 0, true, "F", "AB", "12L000"), "#T020012000281" "01FAB\x0B" "12L000");
}

TEST(CoderRecords, VariableMasks) {
  struct Case {
    const char* mask;
    bool ok;
    const char* name;
    int length;
  } cases[] = {{"LOT___", true, "LOT", 3}, {"A_", true, "A", 1}, {"___", false, "", 0}, {"LOT", false, "", 0},
               {"", false, "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    CoderMask m;
    EXPECT_EQ(ParseCoderMask(c.mask, &m), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(m.name, c.name);
    EXPECT_EQ(m.length, c.length);
  }
  CoderMask longest;
  ASSERT_TRUE(ParseCoderMask("X" + std::string(200, '_'), &longest));
  EXPECT_EQ(longest.length, 139);
}

TEST(CoderSmallRoutines, Table) {
  int n = 0, wide = 0;
  DotsForResolutionType(1, 3, &n, &wide);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(wide, 8);
  DotsForResolutionType(2, 3, &n, &wide);
  EXPECT_EQ(wide, 6);
  DotsForResolutionType(7, 3, &n, &wide);
  EXPECT_EQ(wide, 9);

  EXPECT_TRUE(IsComPortNumberName("com12"));
  EXPECT_FALSE(IsComPortNumberName("COM123"));
  EXPECT_FALSE(IsComPortNumberName("COMX"));

  struct Quiet {
    const char* name;
    int quiet;
  } quiet[] = {{"FILE:", 1}, {"COM2:", 1}, {"LPT1:", 0}, {"COM2", 0}, {"ip:127.0.0.1:9100", 1}};
  for (const Quiet& q : quiet) EXPECT_EQ(IsQuietPort(q.name), q.quiet) << q.name;

  std::string words;
  AppendWordWithSpace(words, "nd");
  EXPECT_EQ(words, "nd");
  AppendWordWithSpace(words, "ed");
  EXPECT_EQ(words, "nd ed");
}

}  // namespace
