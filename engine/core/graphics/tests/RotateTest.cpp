// Turning bitmaps and field boxes.
#include <gtest/gtest.h>

#include "Pictures.h"
#include "engine/core/graphics/GraphUtils.h"
#include "engine/core/graphics/Rotate.h"

namespace {

COLORREF Pattern(int x, int y) { return RGB(BYTE(x * 20), BYTE(y * 30), BYTE((x * 7 + y * 13) % 256)); }

TEST(Rotate, MinusTenEqualsThreeHundredFifty) {
  HBITMAP src = Picture(17, 9, Pattern);
  HBITMAP a = CGraphUtils::BitmapRotate(src, -10), b = CGraphUtils::BitmapRotate(src, 350);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(PixelsOf(a), PixelsOf(b));
  // A turn by 0 degrees is a copy of the same size.
  HBITMAP c = CGraphUtils::BitmapRotate(src, 0);
  EXPECT_EQ(PixelsOf(c), PixelsOf(src));
  // A quarter turn by the fixed-point loop swaps the sides.
  HBITMAP d = CGraphUtils::BitmapRotate(src, 90);
  BITMAP bm;
  GetObject(d, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 9);
  EXPECT_EQ(bm.bmHeight, 17);
  for (HBITMAP h : {src, a, b, c, d}) DeleteObject(h);
}

TEST(Rotate, WorldTransformTurn) {
  // 4 x 2 with a red top-left pixel, turned a quarter counter-clockwise through the transform.
  HBITMAP src = Picture(4, 2, [](int x, int y) { return x == 0 && y == 0 ? RGB(255, 0, 0) : RGB(0, 0, 255); });
  HBITMAP out = CGraphUtils::GetRotatedBitmapNT(src, 90.0f, RGB(0, 255, 0));
  ASSERT_NE(out, nullptr);
  auto px = PixelsOf(out);
  ASSERT_EQ(px.size(), 4u);
  ASSERT_EQ(px[0].size(), 2u);
  EXPECT_EQ(px[3][0], RGB(255, 0, 0));
  EXPECT_EQ(px[0][1], RGB(0, 0, 255));
  EXPECT_EQ(PixelsOf(src)[0][0], RGB(255, 0, 0));  // the source stays
  DeleteObject(out);
  DeleteObject(src);
}

TEST(Rotate, FourQuarterTurnsGiveTheOriginal) {
  for (bool mono : {false, true}) {
    SCOPED_TRACE(mono ? "monochrome" : "colour");
    auto f =
        mono ? std::function<COLORREF(int, int)>([](int x, int y) { return (x * y + x) % 3 ? RGB(255, 255, 255) : 0; })
             : std::function<COLORREF(int, int)>(Pattern);
    HBITMAP src = Picture(13, 5, f, mono);
    auto original = PixelsOf(src);
    HBITMAP b = CGraphUtils::CopyBitmap(src);
    // A quarter turn clockwise: (x, y) goes to (H - 1 - y, x).
    b = CRotate::RotateGivenBitmap(b);
    auto once = PixelsOf(b);
    ASSERT_EQ(once.size(), 13u);
    ASSERT_EQ(once[0].size(), 5u);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 13; ++x)
        ASSERT_EQ(once[std::size_t(x)][std::size_t(4 - y)], original[std::size_t(y)][std::size_t(x)]);
    for (int i = 0; i < 3; ++i) b = CRotate::RotateGivenBitmap(b);
    EXPECT_EQ(PixelsOf(b), original);
    DeleteObject(b);
    DeleteObject(src);
  }
}

TEST(Rotate, MonochromeTenByThree) {
  HBITMAP src = CreateBitmap(10, 3, 1, 1, nullptr);
  HBITMAP out = CRotate::RotateBWbitmap90Degrees(src);
  BITMAP bm;
  ASSERT_EQ(GetObject(out, sizeof bm, &bm), int(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 3);
  EXPECT_EQ(bm.bmHeight, 10);
  EXPECT_EQ(bm.bmWidthBytes, 2);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  DeleteObject(out);
}

TEST(Rotate, RotatedRectangle) {
  struct Case {
    int degrees;
    RECT out;  // left, top (largest y), right, bottom
  } cases[] = {
      {0, {-5, 2, 5, -2}},
      {90, {-2, 5, 2, -5}},
      {180, {-5, 2, 5, -2}},
      {360, {-5, 2, 5, -2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    RECT out;
    POINT origin;
    CGraphUtils::MakeOrigoAndRotateRect(&origin, RECT{0, 0, 10, 4}, &out, c.degrees, POINT{100, 200});
    EXPECT_EQ(out.left, c.out.left + 100);
    EXPECT_EQ(out.top, c.out.top + 200);
    EXPECT_EQ(out.right, c.out.right + 100);
    EXPECT_EQ(out.bottom, c.out.bottom + 200);
  }
}

TEST(Rotate, FieldBoxesAndWords) {
  // Four quarter turns of the label give the box back (the label's sides swap each time).
  RECT box{10, 20, 110, 60};
  int w = 1000, h = 500;
  for (int i = 0; i < 4; ++i) {
    CRotate::QuarterTurnBox(&box, h);
    std::swap(w, h);
  }
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.top, 20);
  EXPECT_EQ(box.right, 110);
  EXPECT_EQ(box.bottom, 60);
  WORD word = 0;
  for (int i = 0; i < 4; ++i) word = CRotate::QuarterTurnWord(1, word, ' ');
  EXPECT_EQ(word, 0);
  // Quarter turn 3 with a half turn ends at 1.
  EXPECT_EQ(CRotate::HalfTurnWord(1, 3, ' '), 1);
  // A bitmap field keeps its word: its bitmap turns instead; one from data ("#") turns its word.
  EXPECT_EQ(CRotate::HalfTurnWord(5, 1, ' '), 1);
  EXPECT_EQ(CRotate::HalfTurnWord(5, 1, '#'), 3);
  // A small-angle field at 300 degrees ends at 30 degrees.
  WORD small = CRotate::SmallAngleWord(300);
  EXPECT_EQ(CRotate::QuarterTurnWord(1, small, ' '), WORD(30 * 4 - 32768));
  // Turned in place: the top would be -20, so it becomes 0.
  RECT inPlace{10, 10, 110, 50};
  CRotate::InPlaceTurnBox(&inPlace);
  EXPECT_EQ(inPlace.left, 40);
  EXPECT_EQ(inPlace.top, 0);
  EXPECT_EQ(inPlace.right, 80);
  EXPECT_EQ(inPlace.bottom, 100);
  RECT half{10, 20, 110, 60};
  CRotate::HalfTurnBox(&half, 1000, 500);
  EXPECT_EQ(half.left, 890);
  EXPECT_EQ(half.top, 440);
}

}  // namespace
