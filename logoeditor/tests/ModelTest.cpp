// The logo model built from the caller's size and bitmap, judged by what the run hands back
// against ImageMagick's own crops and extents of the same file.
#include <gtest/gtest.h>

#include "logoeditor/tests/LogoTestHost.h"
#include "testsupport/ImageCompare.h"

namespace {

using logotest::LogoHost;

// 40 x 30: a red-to-blue gradient with a black square, a dark grey square and one pixel a
// step away from black.
const char kSmallInput[] =
    "-size 40x30 gradient:red-blue -fill black -draw 'rectangle 3,3 8,8' -fill '#404040' "
    "-draw 'rectangle 10,3 15,8' -fill '#010101' -draw 'point 20,20'";

struct OverlapCase {
  const char* name;
  bool blackWhite;
  const char* input;  // convert arguments making the input picture
  int width, height;  // the logo's size
  const char* expect; // convert arguments turning the input into the expected logo
};
const OverlapCase kOverlapCases[] = {
    {"smaller lands top-left on white", false, kSmallInput, 100, 80, "-background white -extent 100x80"},
    {"larger is cropped", false, "-size 150x120 gradient:yellow-navy -fill black -draw 'circle 120,100 130,110'",
     100, 80, "-crop 100x80+0+0 +repage"},
    {"narrower but taller copies the overlap", false,
     "-size 40x120 gradient:green-magenta -fill black -draw 'line 0,0 39,119'", 100, 80,
     "-crop 100x80+0+0 +repage -background white -extent 100x80"},
    // black and white: only exact black stays black, the dark greys turn white
    {"black and white keeps exact black only", true, kSmallInput, 100, 80,
     "-fill white +opaque black -background white -extent 100x80"},
    {"black and white, larger, cropped", true,
     "-size 200x50 xc:white -fill black -draw 'rectangle 10,10 180,40' -fill '#0a0a0a' -draw 'rectangle 50,20 60,30'",
     64, 40, "-fill white +opaque black -crop 64x40+0+0 +repage"},
};

TEST(LogoModel, CallerBitmapOverlapMatchesImageMagick) {
  for (const OverlapCase& c : kOverlapCases) {
    SCOPED_TRACE(c.name);
    testsupport::TempFolder files;
    const auto in = files / "in.png", ref = files / "ref.png", ours = files / "ours.png";
    ASSERT_EQ(logotest::Magick(std::string(c.input) + " PNG24:" + in.string()), "");
    ASSERT_EQ(logotest::Magick(in.string() + " " + c.expect + " PNG24:" + ref.string()), "");
    HBITMAP input = logotest::BitmapOfFile(in);
    ASSERT_NE(input, nullptr);
    int size[2] = {c.width, c.height};
    {
      LogoHost host({.blackWhite = c.blackWhite, .logoSize = size, .bitmap = input});
      ASSERT_TRUE(host.state);
      host.Open();
      HBITMAP back = host.Close(true);
      ASSERT_NE(back, nullptr);
      ASSERT_TRUE(logotest::SavePng(back, ours));
    }
    EXPECT_EQ(testsupport::DifferentPixels(ours.string(), ref.string(), 0), 0);
    // the caller's bitmap is the caller's: still there and unchanged in size
    BITMAP bm{};
    EXPECT_NE(GetObject(input, sizeof bm, &bm), 0);
    DeleteObject(input);
  }
}

TEST(LogoModel, BlackAndWhiteWidthIsRoundedForTheBuffersOnly) {
  struct Case {
    int width;
    int recordAfter;  // the caller's record after the build
  } cases[] = {{100, 128}, {64, 64}, {1, 32}, {33, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    int size[2] = {c.width, 20};
    LogoHost host({.blackWhite = true, .logoSize = size});
    logo::LogoView& view = host.Open();
    EXPECT_EQ(size[0], c.recordAfter);
    EXPECT_EQ(view.Model().Width(), c.recordAfter);
    EXPECT_EQ(view.Model().LogoWidth(), c.width);
    EXPECT_EQ(view.Model().BufferBytes(), std::size_t(c.recordAfter) * 20 / 8);
    HBITMAP back = host.Close(true);
    BITMAP bm{};
    ASSERT_NE(GetObject(back, sizeof bm, &bm), 0);
    EXPECT_EQ(bm.bmWidth, c.width);
    EXPECT_EQ(bm.bmHeight, 20);
    EXPECT_EQ(bm.bmBitsPixel, 1);
  }
}

TEST(LogoModel, NoSizeRecordAndCancelGiveAnEmptyLogoInGrey) {
  LogoHost host({});
  bool asked = false;
  host.state->askLogoSize = [&](int&, int&) {
    asked = true;
    return false;  // Cancel
  };
  logo::LogoView& view = host.Open();
  EXPECT_TRUE(asked);
  EXPECT_EQ(view.Model().Width(), 0);
  EXPECT_EQ(view.Model().Height(), 0);
  const QImage shown = host.Show(120, 90);
  for (int y = 0; y < shown.height(); y += 7)
    for (int x = 0; x < shown.width(); x += 7) ASSERT_EQ(shown.pixel(x, y), QRgb(0xFF808080)) << x << "," << y;
}

TEST(LogoModel, SizeDialogOkGivesItsSize) {
  LogoHost host({});
  host.state->askLogoSize = [](int& w, int& h) {
    w = 30;
    h = 12;
    return true;
  };
  logo::LogoView& view = host.Open();
  EXPECT_EQ(view.Model().Width(), 30);
  EXPECT_EQ(view.Model().Height(), 12);
}

TEST(LogoModel, PresetShapesAreDrawnAtStart) {
  const logo::PresetShape shapes[] = {
      {.kind = 1, .x1 = 2, .y1 = 2, .x2 = 17, .y2 = 2, .colour = 0x000000FF, .reserved = 0},   // red line
      {.kind = 0x100, .x1 = 5, .y1 = 6, .x2 = 12, .y2 = 14, .colour = 0x00FF0000, .reserved = 0},  // blue rectangle
  };
  int size[2] = {20, 20};
  LogoHost host({.logoSize = size, .presets = shapes, .presetCount = 2});
  logo::LogoView& view = host.Open();
  const auto& img = view.Model().Image();
  auto at = [&](int x, int y) { return logo::LogoImage::ColourAt(img, 20, 20, x, y); };
  for (int x = 2; x <= 17; ++x) EXPECT_EQ(at(x, 2), 0xFF0000u) << x;
  for (int x = 5; x <= 12; ++x) EXPECT_EQ(at(x, 6), 0x0000FFu) << x;
  for (int y = 6; y <= 14; ++y) EXPECT_EQ(at(12, y), 0x0000FFu) << y;
  EXPECT_EQ(at(8, 10), 0xFFFFFFu);  // an outline, not filled
  EXPECT_EQ(at(1, 2), 0xFFFFFFu);
  // the shapes are committed: the shown bitmap carries them
  const QImage shown = plat::gdi::ImageFromBitmap(host.state->LogoBitmap());
  EXPECT_EQ(shown.pixel(17, 2) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(shown.pixel(5, 14) & 0xFFFFFF, 0x0000FFu);
}

TEST(LogoModel, ClosingWithoutSaveAndReturnHandsNothingBack) {
  testsupport::TempFolder files;
  ASSERT_EQ(logotest::Magick(std::string(kSmallInput) + " PNG24:" + (files / "in.png").string()), "");
  HBITMAP input = logotest::BitmapOfFile(files / "in.png");
  int size[2] = {50, 50};
  {
    LogoHost host({.logoSize = size, .bitmap = input});
    host.Open();
    EXPECT_EQ(host.Close(false), nullptr);
  }
  BITMAP bm{};
  EXPECT_NE(GetObject(input, sizeof bm, &bm), 0);
  DeleteObject(input);
}

TEST(LogoModel, ASecondRunIsRefusedWhileOneIsOpen) {
  int size[2] = {10, 10};
  auto first = logo::EditorState::Open({.logoSize = size});
  ASSERT_TRUE(first);
  EXPECT_FALSE(logo::EditorState::Open({.logoSize = size}));
  first.reset();
  EXPECT_TRUE(logo::EditorState::Open({.logoSize = size}));
}

TEST(LogoModel, BlackAndWhitePixelsAreBitsOfTheWorkBuffer) {
  int size[2] = {40, 4};
  LogoHost host({.blackWhite = true, .logoSize = size});
  logo::LogoImage& m = host.Open().Model();
  ASSERT_EQ(m.Width(), 64);
  // zoomed point (9, 5) at factor 3 is pixel (3, 1): buffer row 4 - 1 - 1 = 2, bit 7 - 3
  m.SetBWPixel(9, 5, 3, true);
  EXPECT_EQ(m.Work()[2 * 8 + 0], 0xEF);
  EXPECT_TRUE(logo::LogoImage::BlackAt(m.Work(), 64, 4, 3, 1));
  EXPECT_FALSE(logo::LogoImage::BlackAt(m.Image(), 64, 4, 3, 1));  // the work image only
  m.SetBWPixel(9, 5, 3, false);
  EXPECT_EQ(m.Work()[16], 0xFF);
  m.SetBWPixel(500, 500, 1, true);  // outside: nothing
  EXPECT_EQ(m.Work(), m.Image());
}

}  // namespace

namespace {

TEST(LogoModel, SizesOutOfRangeAreRefusedAndLogged) {
  for (std::array<int, 2> bad : {std::array<int, 2>{-5, 10}, std::array<int, 2>{10, -1}, std::array<int, 2>{40000, 10}}) {
    SCOPED_TRACE(bad[0]);
    int size[2] = {bad[0], bad[1]};
    LogoHost host({.logoSize = size});
    logo::LogoView& view = host.Open();
    EXPECT_EQ(view.Model().Width(), 0);
    EXPECT_EQ(view.Model().BufferBytes(), 0u);
    EXPECT_NE(host.LogText().find("InitializeBitmapInfo failed\n"), std::string::npos);
    const QImage shown = host.Show(30, 30);
    EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(host.Close(true), nullptr);
  }
}

}  // namespace
