// Size codes of printer-resident fonts, the driver's limits on them, and where a line of
// text starts inside its field's box.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/label/tests/LabelTestBase.h"

namespace {

struct FontFixture : labeltest::LabelFixture {
  FontFixture() { field = Text(u"T"); }
  // Sub-code 47: smallest and largest width, smallest and largest height.
  void Limits(int minW, int maxW, int minH, int maxH) {
    driver.handlers[47] = [=](char16_t*, std::intptr_t p) {
      auto* words = reinterpret_cast<std::uint32_t*>(p);
      words[0] = std::uint32_t(minW) | (std::uint32_t(maxW) << 16);
      words[1] = std::uint32_t(minH) | (std::uint32_t(maxH) << 16);
      return 1;
    };
  }
  CField* field;
};

}  // namespace

TEST(FieldPrintFont, SizeCodes) {
  EXPECT_EQ(CField::GetAbsoluteWidth(312), 256);
  EXPECT_EQ(CField::GetAbsoluteWidth(0x4000 | 77), 77);
  EXPECT_EQ(CField::GetAbsoluteHeight(0x4064), 100);
  EXPECT_EQ(CField::GetAbsoluteHeight(353), 64);
  EXPECT_EQ(CField::getPhysicalSize(0x4010, 300), 16);
  EXPECT_EQ(CField::getPhysicalSize(305, 300), 5);
  EXPECT_EQ(CField::MakeIntFromWord(0xFFFE), -2);
}

TEST(FieldPrintFont, InternalSizeValueStepsOnlyForSmallFixedSizes) {
  FontFixture f;
  EXPECT_EQ(f.field->SetInternalFontSizeValue(0, 12, 1), 362);
  EXPECT_EQ(f.field->SetInternalFontSizeValue(0, 12, 0), 312);
  EXPECT_EQ(f.field->SetInternalFontSizeValue(0, 13, 1), 0x400D);
  EXPECT_EQ(f.field->SetInternalFontSizeValue(1, 5, 1), 0x4005);
  f.driver.answers[subcode::Capabilities] = 0x8000;  // scalable printer fonts
  EXPECT_EQ(f.field->SetInternalFontSizeValue(0, 5, 1), 0x4005);
}

TEST(FieldPrintFont, WidthAndHeightLimits) {
  FontFixture f;
  EXPECT_EQ(f.field->setHeight(1, 0, 0), 0x4002);
  EXPECT_EQ(f.field->setWidth(1, 0, 0), 0x4001);
  EXPECT_EQ(f.field->setWidth(1, 0, 1), 0x4002);
  f.Limits(10, 90, 20, 80);
  f.driver.answers[subcode::LargestWidth] = 70;  // largest width along an upright text
  f.driver.answers[subcode::LargestHeight] = 60;
  EXPECT_EQ(f.field->setWidth(5, 0, 1), 0x4000 | 10);
  EXPECT_EQ(f.field->setWidth(95, 0, 1), 0x4000 | 70);
  EXPECT_EQ(f.field->setWidth(95, 1, 1), 0x4000 | 60);
  EXPECT_EQ(f.field->setWidth(95, 0, 0), 0x4000 | 95);
  EXPECT_EQ(f.field->setHeight(5, 0, 1), 0x4000 | 20);
  EXPECT_EQ(f.field->setHeight(79, 0, 1), 0x4000 | 60);
  EXPECT_EQ(f.field->setHeight(79, 1, 1), 0x4000 | 70);
  EXPECT_EQ(f.field->setHeight(79, 1, 0), 0x4000 | 79);
}

TEST(FieldPrintFont, ScalableDefaultsFollowTheLabelWidth) {
  FontFixture f;  // 800 wide
  EXPECT_EQ(f.field->newScalableHeight(), 0x4000 | 29);
  EXPECT_EQ(f.field->newScalableWidth(0x4000 | 50), 0x4000 | 31);
  f.label->Record().width = 300;
  EXPECT_EQ(f.field->newScalableHeight(), 0x4000 | 24);
  f.driver.answers[subcode::Capabilities] = 0x8000;
  EXPECT_EQ(f.field->newScalableWidth(0x4000 | 50), 0x4000 | 25);
  EXPECT_EQ(f.field->newScalableWidth(360), 0x4000 | 5);
}

TEST(FieldPrintFont, CapabilitiesAndFieldData) {
  FontFixture f;
  EXPECT_EQ(f.field->PrinterCanInverse(0), 1);
  EXPECT_EQ(f.field->PrinterCanInverse(1), 0);
  EXPECT_EQ(f.field->PrinterSupportsFieldID(), 0);
  f.field->Print_Send_CommonData();
  EXPECT_EQ(f.driver.calls.back().first, 248);
  f.driver.answers[subcode::Capabilities] = 0x800008;
  EXPECT_EQ(f.field->PrinterCanInverse(1), 1);
  f.driver.calls.clear();
  f.field->Print_Send_CommonData();
  std::vector<int> sent;
  for (auto& c : f.driver.calls)
    if (c.first != 1) sent.push_back(c.first);
  EXPECT_EQ(sent, (std::vector<int>{247, 248}));
}

TEST(FieldPrintFont, PrinterFontNameByNumber) {
  struct Fonts : testsupport::TestDriver {
    int PrinterEnumFonts(char16_t* name, int, int previous) override {
      static const char16_t* names[] = {u"Small", u"Large"};
      const int next = previous == 0 ? 11 : previous == 11 ? 12 : 0;
      if (next) std::char_traits<char16_t>::copy(name, names[next - 11], 6);
      return next;
    }
  } fonts;
  FontFixture f;
  f.label->SetDriver(&fonts);
  EXPECT_EQ(f.field->GetPrinterFontNameFromFontID(12), u"Large");
  EXPECT_EQ(f.field->GetPrinterFontNameFromFontID(13), u"");
  f.label->SetDriver(nullptr);
}

TEST(FieldPrintFont, RealRectangleOfATextByRotation) {
  struct Case {
    int rotation;
    RECT expected;
  } cases[] = {{0, {100, 200, 150, 210}},
               {1, {90, 200, 100, 250}},
               {2, {50, 190, 100, 200}},
               {3, {100, 150, 110, 200}},
               {4, {100, 200, 150, 210}},  // no quarter turn: upright
               {-1, {100, 200, 150, 210}}};
  for (auto c : cases) {
    RECT r{};
    CField::CalcRealFieldRectangle(&r, c.rotation, 100, 200, 50, 10);
    EXPECT_EQ(r.left, c.expected.left) << c.rotation;
    EXPECT_EQ(r.top, c.expected.top) << c.rotation;
    EXPECT_EQ(r.right, c.expected.right) << c.rotation;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.rotation;
  }
}

TEST(FieldPrintFont, StartPointAlignment) {
  const RECT box{0, 0, 200, 100};
  struct Case {
    int alignment, rotation, length;
    POINT expected;
  } cases[] = {
      {1, 0, 100, {50, 0}},  {2, 0, 100, {100, 0}}, {2, 1, 40, {0, 60}},   {2, 2, 100, {-100, 0}},
      {2, 3, 40, {0, -60}},  {1, 3, 40, {0, -30}},  {2, 0, 300, {0, 0}},   {0, 0, 100, {0, 0}},
  };
  for (auto c : cases) {
    POINT p{0, 0};
    CField::AdjustStartPositionForAlignment(c.alignment, c.rotation, &box, &p, c.length);
    EXPECT_EQ(p.x, c.expected.x) << c.alignment << "/" << c.rotation;
    EXPECT_EQ(p.y, c.expected.y) << c.alignment << "/" << c.rotation;
  }
}

TEST(FieldPrintFont, AlignmentAgainstTheTextSize) {
  const RECT box{0, 0, 200, 100};
  const SIZE text{60, 20};
  struct Case {
    int rotation, alignment;
    POINT along, across;
  } cases[] = {
      {0, 2, {140, 0}, {0, 80}},
      {1, 2, {0, 40}, {-180, 0}},
      {2, 1, {-70, 0}, {0, -40}},
      {3, 2, {0, -40}, {180, 0}},
  };
  for (auto c : cases) {
    int x = 0, y = 0;
    CField::ModifyStartPositionFromHorizontalAlignment(text, &box, c.rotation, c.alignment, &x, &y);
    EXPECT_EQ(x, c.along.x) << c.rotation;
    EXPECT_EQ(y, c.along.y) << c.rotation;
    x = y = 0;
    CField::ModifyStartPositionFromVerticalAlignment(text, &box, c.rotation, c.alignment, &x, &y);
    EXPECT_EQ(x, c.across.x) << c.rotation;
    EXPECT_EQ(y, c.across.y) << c.rotation;
  }
}

TEST(FieldPrintFont, ClipRectangleMovesPastARun) {
  const int advances[] = {10, 12, 8};
  struct Case {
    int escapement;
    RECT clip;
    POINT start;
  } cases[] = {{0, {30, 0, 100, 50}, {30, 0}},
               {900, {0, 0, 100, 20}, {0, -30}},
               {1800, {0, 0, 70, 50}, {-30, 0}},
               {2700, {0, 30, 100, 50}, {0, 30}}};
  for (auto c : cases) {
    RECT clip{0, 0, 100, 50};
    int x = 0, y = 0;
    CField::UpdateClipRectangle(&clip, &x, &y, advances, 3, c.escapement);
    EXPECT_EQ(clip.left, c.clip.left);
    EXPECT_EQ(clip.top, c.clip.top);
    EXPECT_EQ(clip.right, c.clip.right);
    EXPECT_EQ(clip.bottom, c.clip.bottom);
    EXPECT_EQ(x, c.start.x);
    EXPECT_EQ(y, c.start.y);
  }
}
