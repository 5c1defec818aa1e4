// A field's colours against a test colour table.
#include <gtest/gtest.h>

#include "engine/label/tests/LabelTestBase.h"

using labeltest::LabelFixture;
using testsupport::TestRectField;

namespace {
// black, red, green, blue, white, yellow
std::vector<BYTE> SixColours() { return {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255, 0}; }
}  // namespace

TEST(FieldColors, IndexPastTheTableGivesTheFirstColour) {
  LabelFixture fx;
  fx.driver.SetColors(SixColours());
  TestRectField f(fx.label.get());
  EXPECT_EQ(f.GetRGBFromIndex(1, 0), 0x0000FFu);
  EXPECT_EQ(f.GetRGBFromIndex(3, 0), 0xFF0000u);
  EXPECT_EQ(f.GetRGBFromIndex(6, 0), 0x000000u);
  EXPECT_EQ(f.GetRGBFromIndex(200, 0), 0x000000u);
  EXPECT_EQ(f.GetRGBFromIndex(-1, 0), 0x000000u);
  fx.label->Data().smallColorTable = 1;  // six colours count as none
  EXPECT_EQ(f.GetRGBFromIndex(1, 0), 0x000000u);
  EXPECT_EQ(f.GetRGBFromIndex(1, 1), 0xFFFFFFu);
  fx.label->Data().smallColorTable = 0;
  fx.driver.SetColors({10, 20, 30});
  EXPECT_EQ(f.GetRGBFromIndex(0, 1), (0x1E140Au ^ 0xFFFFFFu));
}

// With the label's full palette on (a pre-printed field being edited), the driver's own
// table is counted, and the flag stays on after the question.
TEST(FieldColors, RgbOnlyWithTheCapabilityAndMoreThanFourColours) {
  struct Case {
    int loaded, capabilities, colours, prePrinted, fullPalette, allowed;
  } cases[] = {
      {1, 0x100000, 6, 0, 0, 1}, {1, 0x100000, 4, 0, 0, 0}, {1, 0x0FFFFF, 6, 0, 0, 0}, {0, 0x100000, 6, 0, 0, 0},
      {0, 0, 0, 1, 0, 1},        {1, 0x100000, 4, 0, 1, 0}, {1, 0x100000, 6, 0, 1, 1},
  };
  for (const Case& c : cases) {
    LabelFixture fx;
    fx.driver.answers[subcode::ColourPrinter] = c.loaded;
    fx.driver.answers[subcode::Capabilities] = c.capabilities;
    std::vector<BYTE> table = SixColours();
    table.resize(std::size_t(c.colours) * 3);
    fx.driver.SetColors(table);
    TestRectField f(fx.label.get());
    f.SetPrePrinted(c.prePrinted);
    fx.label->SetGlobalPrePrinted(c.fullPalette);
    EXPECT_EQ(f.CanFieldHaveColorValueAsRGB(), c.allowed) << c.capabilities << " " << c.colours;
    EXPECT_EQ(fx.label->GetGlobalPrePrinted(), c.fullPalette) << "the full-palette flag as it was";
  }
}

TEST(FieldColors, ForegroundAndBackgroundMadeDifferentStayInTheTable) {
  struct Case {
    std::vector<BYTE> table;
    BYTE fg, bg, wantFg, wantBg;
  } cases[] = {
      {SixColours(), 1, 2, 1, 2},                       // already different
      {SixColours(), 0, 0, 0, 4},                       // white is black's complement
      {SixColours(), 5, 5, 5, 3},                       // blue is yellow's complement
      {SixColours(), 9, 9, 0, 4},                       // past the table: both become 0 first
      {{255, 0, 0, 0, 255, 0, 0, 0, 255}, 2, 2, 2, 0},  // last entry, no complement: wraps
      {{5, 5, 5}, 0, 0, 0, 0},                          // one colour: nothing else to take
  };
  for (const Case& c : cases) {
    LabelFixture fx;
    fx.driver.SetColors(c.table);
    TestRectField f(fx.label.get());
    BYTE fg = c.fg, bg = c.bg;
    f.EnsureForegroundBackgroundColorDifferent(&fg, &bg);
    EXPECT_EQ(fg, c.wantFg) << int(c.fg);
    EXPECT_EQ(bg, c.wantBg) << int(c.fg);
    EXPECT_LT(bg, c.table.size() / 3);
  }
}

TEST(FieldColors, CurrentColourFromTheMarkerOrTheHead) {
  LabelFixture fx;
  fx.driver.SetColors(SixColours());
  TestRectField f(fx.label.get());
  f.SetCurrentColor(3, 0);
  EXPECT_EQ(f.GetCurrentRGB(0, 0), 0xFF0000u);
  f.SetRGBcolor(0x123456, 0);
  EXPECT_EQ(f.GetCurrentRGB(0, 0), 0xFF0000u);
  f.Record().colorMarker = CField::kRgbColorMarker;
  EXPECT_EQ(f.GetCurrentRGB(0, 0), 0x123456u);
}

TEST(FieldColors, LoadedIndexesBecomeRgbWhereAllowed) {
  LabelFixture fx;
  fx.driver.answers[subcode::ColourPrinter] = 1;
  fx.driver.answers[subcode::Capabilities] = 0x100000;
  fx.driver.SetColors(SixColours());
  TestRectField f(fx.label.get());
  f.SetPrinterHeadNumber(2);
  f.SetPrinterHeadNumberBK(4);
  f.ResolveColorsAfterLoading();
  EXPECT_EQ(f.IsColorGivenInRGB(), 1);
  EXPECT_EQ(f.GetRGBcolor(0), 0x00FF00u);
  EXPECT_EQ(f.GetRGBcolor(1), 0xFFFFFFu);
  fx.driver.answers[subcode::Capabilities] = 0;
  f.ResolveColorsAfterLoading();
  EXPECT_EQ(f.IsColorGivenInRGB(), 0);
}

TEST(FieldColors, TwoSidedLabelsSelectTheFieldsPageOnce) {
  LabelFixture fx;
  fx.label->Record().flags |= kLabelDoubleSided;
  TestRectField f(fx.label.get());
  f.SetCurrentColor(1, 1);
  f.SetCurrentColor(2, 1);
  f.SetCurrentColor(0, 0);
  std::vector<std::intptr_t> sides;
  for (auto& [code, parameter] : fx.driver.calls)
    if (code == 172) sides.push_back(parameter);
  EXPECT_EQ(sides, (std::vector<std::intptr_t>{1, 0}));
  EXPECT_EQ(fx.label->GetCurrentHead(), 0);
}

TEST(FieldBase, NextOrientationAsksTheDriverUnlessPrintedAsBitmap) {
  LabelFixture fx;
  TestRectField f(fx.label.get());
  f.Record().rotation = 3;
  EXPECT_EQ(f.CalcNewOrientRotate(), 0);
  fx.driver.answers[subcode::RotationCorrection] = 1;  // the printer skips the next orientation
  f.Record().rotation = 1;
  EXPECT_EQ(f.CalcNewOrientRotate(), 3);
  EXPECT_EQ(fx.driver.calls.back().second, (std::intptr_t(kFieldRectangle) << 16) | 2);
  struct AsBitmap : TestRectField {
    using TestRectField::TestRectField;
    int IsPrintAsBitmap() override { return 1; }
  } b(fx.label.get());
  b.Record().rotation = 1;
  EXPECT_EQ(b.CalcNewOrientRotate(), 2);
}
