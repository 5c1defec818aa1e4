// Owned objects and selections: whatever way a drawing scope ends, every object it made is
// gone and every context holds again what it held before (the live handle count stays
// level; the address sanitiser's leak check sees the rest).
#include "platform/gdi/Owned.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/tests/Canvas.h"

namespace {

using namespace plat::gdi;
using plat::gdi::test::Canvas;

enum class End { Normally, Early, Throwing };

// Draws on a context of its own with a pen, brush, font and bitmap of its own, ending as told.
int DrawAndEnd(End end) {
  OwnedDC memory(CreateMemoryDC(96, 96));
  OwnedBitmap picture(CreateBitmap(20, 20, 1, 32, nullptr));
  SelectedObject onPicture(memory, picture);
  OwnedPen pen(CreatePen(PS_SOLID, 2, RGB(255, 0, 0)));
  SelectedObject withPen(memory, pen);
  OwnedBrush brush(CreateSolidBrush(RGB(0, 0, 255)));
  SelectedObject withBrush(memory, brush);
  LOGFONTW lf{};
  lf.lfHeight = -12;
  OwnedFont font(CreateFontIndirectW(&lf));
  SelectedObject withFont(memory, font);
  OwnedRegion clip(CreateRectRgn(0, 0, 10, 10));
  if (!memory || !picture || !pen || !brush || !font || !clip) return -1;
  Rectangle(memory, 1, 1, 15, 15);
  if (end == End::Early) return 1;
  TextOutW(memory, 0, 0, u"A", 1);
  if (end == End::Throwing) throw std::runtime_error("drawing failed");
  return 2;
}

// The live handle count once the stock objects, made on first use and kept, exist: each
// test runs in a process of its own, so none can count on another having made them.
std::size_t SettledHandleCount() {
  DrawAndEnd(End::Normally);
  return LiveHandleCount();
}

TEST(OwnedGdi, EveryWayOutOfAScopeLeavesTheHandleTableLevel) {
  const std::size_t before = SettledHandleCount();
  EXPECT_EQ(DrawAndEnd(End::Normally), 2);
  EXPECT_EQ(LiveHandleCount(), before);
  EXPECT_EQ(DrawAndEnd(End::Early), 1);
  EXPECT_EQ(LiveHandleCount(), before);
  EXPECT_THROW(DrawAndEnd(End::Throwing), std::runtime_error);
  EXPECT_EQ(LiveHandleCount(), before);
}

TEST(OwnedGdi, ASelectionPutsBackWhatTheContextHeld) {
  Canvas cv(8, 8);
  const HGDIOBJ pen = GetCurrentObject(cv.dc, OBJ_PEN);
  {
    OwnedPen red(CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
    SelectedObject selected(cv.dc, red);
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected.previous(), pen);
    EXPECT_EQ(GetCurrentObject(cv.dc, OBJ_PEN), red.get());
    EXPECT_FALSE(DeleteObject(red));  // still selected: the layer refuses
    selected.restore();
    EXPECT_EQ(GetCurrentObject(cv.dc, OBJ_PEN), pen);
    selected.restore();  // once only
    EXPECT_EQ(GetCurrentObject(cv.dc, OBJ_PEN), pen);
  }
  EXPECT_EQ(GetCurrentObject(cv.dc, OBJ_PEN), pen);
}

TEST(OwnedGdi, ARefusedSelectionPutsNothingBack) {
  Canvas cv(8, 8);
  OwnedDC other(CreateCompatibleDC(nullptr));
  {
    SelectedObject refused(other, cv.bmp);  // selected into the canvas already
    EXPECT_FALSE(refused);
    SelectedObject none(nullptr, cv.bmp);
    EXPECT_FALSE(none);
  }
  EXPECT_EQ(GetCurrentObject(cv.dc, OBJ_BITMAP), cv.bmp);
}

TEST(OwnedGdi, AHandedOnObjectOutlivesItsScope) {
  const std::size_t before = SettledHandleCount();
  HBITMAP kept = nullptr;
  {
    OwnedDC memory(CreateCompatibleDC(nullptr));
    OwnedBitmap picture(CreateBitmap(4, 4, 1, 1, nullptr));
    SelectedObject drawing(memory, picture);
    PatBlt(memory, 0, 0, 4, 4, BLACKNESS);
    kept = picture.release();
  }
  EXPECT_EQ(LiveHandleCount(), before + 1);
  EXPECT_EQ(GetObjectType(kept), OBJ_BITMAP);
  EXPECT_TRUE(DeleteObject(kept));  // no longer selected anywhere
  EXPECT_EQ(LiveHandleCount(), before);
  // Moving hands ownership over; resetting deletes the old object.
  OwnedBrush a(CreateSolidBrush(0));
  OwnedBrush b(std::move(a));
  EXPECT_FALSE(a);
  EXPECT_EQ(LiveHandleCount(), before + 1);
  b.reset(CreateSolidBrush(1));
  EXPECT_EQ(LiveHandleCount(), before + 1);
  b.reset();
  EXPECT_EQ(LiveHandleCount(), before);
}

// Pictures drawn in the thread's kept context: whatever the one before left set or selected
// there, each draws the pixels it draws in a context of its own; the context is one for the
// thread (a picture within a picture gets its own), and a picture's bitmap, taken or not,
// is free of it. Drawing picture after picture makes no handle that stays.
TEST(OwnedGdi, EveryPictureInTheKeptContextDrawsAsInANewOne) {
  auto draw = [](HDC dc) {
    MoveToEx(dc, 2, 3, nullptr);
    LineTo(dc, 30, 17);
    Rectangle(dc, 4, 4, 14, 12);
    TextOutW(dc, 16, 2, u"Ab", 2);
  };
  auto pixels = [](HBITMAP b) {
    std::vector<std::uint8_t> bits(40 * 4 * 20, 0xAA);
    EXPECT_EQ(GetBitmapBits(b, LONG(bits.size()), bits.data()), LONG(bits.size()));
    return bits;
  };
  // what the drawing leaves behind for the next picture
  auto leaveChanged = [](HDC dc) {
    SetMapMode(dc, MM_LOMETRIC);
    SetWindowOrgEx(dc, 5, -7, nullptr);
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_BOTTOM | TA_RIGHT);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    SelectObject(dc, GetStockObject(WHITE_PEN));
    MoveToEx(dc, 9, 9, nullptr);
    const HRGN clip = CreateRectRgn(0, 0, 3, 3);
    SelectClipRgn(dc, clip);
    DeleteObject(clip);
  };
  std::vector<std::uint8_t> want;
  {
    BitmapCanvas own;
    ASSERT_TRUE(own.Hold(CreateCompatibleDC(nullptr), CreateBitmap(40, 20, 1, 32, nullptr)));
    draw(own.dc());
    want = pixels(own.bitmap());
  }
  HDC kept = nullptr;
  std::size_t handles = 0;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    BitmapCanvas canvas;
    ASSERT_TRUE(canvas.HoldInKept(CreateBitmap(40, 20, 1, 32, nullptr)));
    if (i == 0) kept = canvas.dc();
    EXPECT_EQ(canvas.dc(), kept);
    draw(canvas.dc());
    EXPECT_EQ(pixels(canvas.bitmap()), want);
    {
      BitmapCanvas within;
      ASSERT_TRUE(within.HoldInKept(CreateBitmap(8, 8, 1, 1, nullptr)));
      EXPECT_NE(within.dc(), kept);
    }
    leaveChanged(canvas.dc());
    if (i % 2) {
      const HBITMAP taken = canvas.Take();
      EXPECT_NE(GetCurrentObject(kept, OBJ_BITMAP), taken);
      EXPECT_TRUE(DeleteObject(taken)) << "no longer selected";
    }
    if (i == 1) handles = LiveHandleCount();
  }
  EXPECT_EQ(LiveHandleCount(), handles);
}

// Drawing that restores once too often, or saves without restoring, leaves the next
// picture neither its mapping nor its bitmap held in the kept context.
TEST(OwnedGdi, AnUnevenUseOfTheKeptContextLeavesTheNextPictureAsNew) {
  for (const bool restoresTooOften : {true, false}) {
    SCOPED_TRACE(restoresTooOften);
    HBITMAP taken = nullptr;
    {
      BitmapCanvas canvas;
      ASSERT_TRUE(canvas.HoldInKept(CreateBitmap(16, 16, 1, 32, nullptr)));
      if (restoresTooOften) {
        RestoreDC(canvas.dc(), -1);
        SetMapMode(canvas.dc(), MM_LOMETRIC);
      } else {
        SaveDC(canvas.dc());
      }
      taken = canvas.Take();
    }
    const HDC other = CreateCompatibleDC(nullptr);
    const HGDIOBJ before = SelectObject(other, taken);
    EXPECT_NE(before, nullptr) << "the handed-on bitmap is free for another context";
    SelectObject(other, before);
    DeleteDC(other);
    EXPECT_TRUE(DeleteObject(taken));
    BitmapCanvas next;
    ASSERT_TRUE(next.HoldInKept(CreateBitmap(16, 16, 1, 32, nullptr)));
    EXPECT_EQ(GetMapMode(next.dc()), MM_TEXT);
  }
}

TEST(OwnedGdi, TheScreenContextIsGivenBackAtTheEnd) {
  const std::size_t before = SettledHandleCount();
  {
    const ScreenDC screen;
    ASSERT_TRUE(screen);
    EXPECT_EQ(GetDeviceType(screen), DeviceType::Screen);
    EXPECT_EQ(LiveHandleCount(), before + 1);
    const OwnedBitmap compatible(CreateCompatibleBitmap(screen, 4, 4));
    BITMAP bm{};
    ASSERT_TRUE(GetObject(compatible, sizeof bm, &bm));
    EXPECT_EQ(bm.bmBitsPixel, 32);  // the screen's depth, not a memory context's one bit
  }
  EXPECT_EQ(LiveHandleCount(), before);
}

}  // namespace
