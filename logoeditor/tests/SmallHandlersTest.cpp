// The view's small handlers and bitmap operations.
#include <gtest/gtest.h>

#include "engine/core/util/Rects.h"
#include "logoeditor/StretchBitmap.h"
#include "logoeditor/tests/LogoTestHost.h"
#include "testsupport/ImageCompare.h"

namespace {

TEST(LogoHandlers, StretchBitmapCopiesOrEnlarges) {
  logotest::EnsureApp();
  testsupport::TempFolder files;
  const auto in = files / "in.png";
  ASSERT_EQ(logotest::Magick("-size 30x20 gradient:purple-yellow -fill black -draw 'point 4,5' PNG24:" + in.string()),
            "");
  struct Case {
    int cx, cy;
    const char* magick;  // ImageMagick's picture of the same stretch
    int width, height;
  } cases[] = {{0, 0, "", 30, 20}, {60, 40, "-sample 200%", 60, 40}, {90, 0, "-sample 300%x100%", 90, 20}};
  HBITMAP src = logotest::BitmapOfFile(in);
  ASSERT_NE(src, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    HBITMAP made = logo::StretchBitmap(src, c.cx, c.cy);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made, src);
    BITMAP bm{};
    ASSERT_NE(GetObject(made, sizeof bm, &bm), 0);
    EXPECT_EQ(bm.bmWidth, c.width);
    EXPECT_EQ(bm.bmHeight, c.height);
    const auto ours = files / "ours.png", ref = files / "ref.png";
    ASSERT_TRUE(logotest::SavePng(made, ours));
    ASSERT_EQ(logotest::Magick(in.string() + " " + c.magick + " PNG24:" + ref.string()), "");
    EXPECT_EQ(testsupport::DifferentPixels(ours.string(), ref.string(), 0), 0);
    DeleteObject(made);
  }
  EXPECT_EQ(logo::StretchBitmap(nullptr, 0, 0), nullptr);
  DeleteObject(src);
}

TEST(LogoHandlers, NormalizeRectOrdersTheEdges) {
  RECT r{10, 20, 5, 8};
  ovn::NormalizeRect(r);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 8);
  EXPECT_EQ(r.right, 10);
  EXPECT_EQ(r.bottom, 20);
}

TEST(LogoHandlers, ToggleCommandsFlipTheirState) {
  int size[2] = {8, 8};
  logotest::LogoHost host({.logoSize = size});
  logo::LogoView& view = host.Open();
  EXPECT_TRUE(view.OnUpdateTools());
  view.OnToggleTools();
  EXPECT_FALSE(view.OnUpdateTools());
  view.OnToggleTools();
  EXPECT_TRUE(view.OnUpdateTools());
  EXPECT_FALSE(view.Grid());
  view.OnToggleGrid();
  EXPECT_TRUE(view.Grid());
  view.OnToggleGrid();
  EXPECT_FALSE(view.Grid());
}

}  // namespace
