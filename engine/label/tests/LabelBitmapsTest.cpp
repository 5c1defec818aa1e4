// Bitmaps of the whole label, turned bitmaps, view settings kept around a change and the
// mapping trace.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/setup/SetupData.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/trace/Trace.h"

namespace {

using testsupport::TestTextField;

// A field that fills its box black.
struct BlockField : TestTextField {
  BlockField(CLabel* label, RECT box) : TestTextField(label, u"Block") { Record().box = box; }
  int Draw(HDC dc, int) override {
    HBRUSH brush = CreateSolidBrush(0);
    FillRect(dc, &Record().box, brush);
    DeleteObject(brush);
    return 1;
  }
};

// A field that notes the label's second rectangle each time it is drawn.
struct SecondRectWatch : TestTextField {
  explicit SecondRectWatch(CLabel* label) : TestTextField(label, u"Watch") { Record().box = RECT{0, 0, 100, 100}; }
  int Draw(HDC, int) override {
    seen.push_back(GetLabel()->Data().secondRect);
    return 1;
  }
  std::vector<RECT> seen;
};

HBITMAP TwoPixels() {
  plat::gdi::EnsureGuiApplication();
  HDC screen = GetDC(nullptr);
  HBITMAP b = CreateCompatibleBitmap(screen, 2, 1);
  HDC m = CreateCompatibleDC(screen);
  HGDIOBJ o = SelectObject(m, b);
  SetPixel(m, 0, 0, RGB(255, 0, 0));
  SetPixel(m, 1, 0, RGB(0, 0, 255));
  SelectObject(m, o);
  DeleteDC(m);
  ReleaseDC(nullptr, screen);
  return b;
}

COLORREF PixelOf(HBITMAP b, int x, int y) {
  HDC screen = GetDC(nullptr);
  HDC m = CreateCompatibleDC(screen);
  HGDIOBJ o = SelectObject(m, b);
  const COLORREF c = GetPixel(m, x, y) & 0xFFFFFF;
  SelectObject(m, o);
  DeleteDC(m);
  ReleaseDC(nullptr, screen);
  return c;
}

SIZE SizeOf(HBITMAP b) {
  BITMAP bm{};
  GetObjectW(b, sizeof bm, &bm);
  return SIZE{bm.bmWidth, bm.bmHeight};
}

}  // namespace

TEST(LabelBitmaps, TurnedQuarterByQuarter) {
  labeltest::LabelFixture f;
  EXPECT_EQ(f.label->RotateBitmapNtimes(TwoPixels(), 0), nullptr);
  HBITMAP once = f.label->RotateBitmapNtimes(TwoPixels(), 1);
  ASSERT_NE(once, nullptr);
  EXPECT_EQ(SizeOf(once).cx, 1);
  EXPECT_EQ(SizeOf(once).cy, 2);
  HBITMAP twice = f.label->RotateBitmapNtimes(TwoPixels(), 2);
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(SizeOf(twice).cx, 2);
  EXPECT_EQ(PixelOf(twice, 0, 0), COLORREF(RGB(0, 0, 255)));
  EXPECT_EQ(PixelOf(twice, 1, 0), COLORREF(RGB(255, 0, 0)));
  DeleteObject(once);
  DeleteObject(twice);
}

TEST(LabelBitmaps, ViewSettingsComeBackExceptTheGrid) {
  labeltest::Hosts hosts;
  CSetupData setup;
  CLabel label(nullptr, &hosts.app, nullptr, &setup);
  tagINIFILE_SETUPDATA& s = setup.Data();
  s.ShowRuler = s.ShowGrid = s.ShowFieldStatus = s.ShowFieldBorder = 1;
  label.View().viewMode = kViewModeZoom;
  label.RestoreSavedViewModed();  // nothing saved: nothing changes
  EXPECT_EQ(label.View().viewMode, kViewModeZoom);
  label.SaveCurrentViewModes();
  s.ShowRuler = s.ShowGrid = s.ShowFieldStatus = s.ShowFieldBorder = 0;
  label.View().viewMode = kViewModeFit;
  label.SaveCurrentViewModes();  // already saved: the first values stay
  label.RestoreSavedViewModed();
  EXPECT_EQ(label.View().viewMode, kViewModeZoom);
  EXPECT_EQ(s.ShowRuler, 1);
  EXPECT_EQ(s.ShowFieldStatus, 1);
  EXPECT_EQ(s.ShowFieldBorder, 1);
  EXPECT_EQ(s.ShowGrid, 0);
  s.ShowRuler = 0;
  label.RestoreSavedViewModed();  // the mark is cleared
  EXPECT_EQ(s.ShowRuler, 0);
}

TEST(LabelBitmaps, MappingTraceOnlyWhenItChanged) {
  labeltest::LabelFixture f;
  f.label->View().viewportExt = SIZE{203, -203};
  std::string lines;
  plat::SetTraceSink([&](std::string_view line) { lines += std::string(line) + "\n"; });
  plat::EnableTrace(true);
  f.label->DebugShowMappingData();
  f.label->DebugShowMappingData();
  const std::string first = lines;
  EXPECT_NE(first.find("ViewportExt =    (203,-203)"), std::string::npos);
  EXPECT_EQ(first.find("ViewportExt", first.find("ViewportExt") + 1), std::string::npos);
  f.label->View().windowExt = SIZE{254, 254};
  lines.clear();
  f.label->DebugShowMappingData();
  plat::EnableTrace(false);
  plat::SetTraceSink(nullptr);
  EXPECT_NE(lines.find("WindowExt =      (254,254)"), std::string::npos);
}

TEST(LabelBitmaps, TheWholeLabelWithItsFields) {
  labeltest::LabelFixture f(600, 400);
  f.label->AddFieldEx(new BlockField(f.label.get(), RECT{300, 0, 600, 200}), 0, 0);
  f.label->View().viewMode = kViewModeActual;
  f.label->NewLabelSizeEx(0, 0);
  f.label->Data().viewRect = RECT{0, 0, 300, 200};
  HBITMAP bitmap = f.label->MakeLabelBitmapOfGivenSize(300, 200, 0);
  ASSERT_NE(bitmap, nullptr);
  const SIZE size = SizeOf(bitmap);
  ASSERT_GT(size.cx, 10);
  ASSERT_GT(size.cy, 10);
  // The right half of the top is the field, the left half paper.
  EXPECT_EQ(PixelOf(bitmap, size.cx * 3 / 4, size.cy / 4), 0u);
  EXPECT_EQ(PixelOf(bitmap, size.cx / 4, size.cy * 3 / 4), 0xFFFFFFu);
  EXPECT_EQ(f.label->Data().viewRect.right, 300);  // the window comes back
  EXPECT_EQ(f.label->bCheckIfPaintBlocked(), 0);
  DeleteObject(bitmap);
}

// While a bitmap of a given size is drawn the label rectangle of the real view waits in the
// second rectangle; afterwards it is back and the second rectangle is empty.
TEST(LabelBitmaps, GivenSizeKeepsTheLabelRectangleInTheSecondRectangle) {
  labeltest::LabelFixture f(600, 400);
  auto* watch = new SecondRectWatch(f.label.get());
  f.label->AddFieldEx(watch, 0, 0);
  f.label->View().viewMode = kViewModeFit;
  f.label->Data().viewRect = RECT{0, 0, 900, 700};
  f.label->NewLabelSizeEx(0, 0);
  const RECT before = f.label->Data().labelRect;
  ASSERT_GT(before.right - before.left, 0);
  HBITMAP bitmap = f.label->MakeLabelBitmapOfGivenSize(150, 100, 0);
  ASSERT_NE(bitmap, nullptr);
  DeleteObject(bitmap);
  ASSERT_FALSE(watch->seen.empty());
  for (const RECT& r : watch->seen) {
    EXPECT_EQ(r.left, before.left);
    EXPECT_EQ(r.top, before.top);
    EXPECT_EQ(r.right, before.right);
    EXPECT_EQ(r.bottom, before.bottom);
  }
  const RECT after = f.label->Data().labelRect, second = f.label->Data().secondRect;
  EXPECT_TRUE(after.left == before.left && after.top == before.top && after.right == before.right &&
              after.bottom == before.bottom);
  EXPECT_TRUE(second.left == 0 && second.top == 0 && second.right == 0 && second.bottom == 0);
  EXPECT_EQ(f.label->Data().viewRect.right, 900);
}
