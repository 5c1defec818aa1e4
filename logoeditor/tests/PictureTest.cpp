// The picture commands on the whole image, in colour and in black and white.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <algorithm>

#include "logoeditor/tests/LogoTestHost.h"
#include "testsupport/ImageCompare.h"

namespace {

bool AllBytes(const std::vector<std::uint8_t>& buf, std::uint8_t v) {
  return std::all_of(buf.begin(), buf.end(), [v](std::uint8_t b) { return b == v; });
}

TEST(LogoPicture, InvertingTwiceRestoresEveryByte) {
  testsupport::TempFolder files;
  const auto in = files / "in.png";
  ASSERT_EQ(
      logotest::Magick("-size 40x24 gradient:orange-navy -fill black -draw 'rectangle 4,4 12,10' PNG24:" + in.string()),
      "");
  for (bool bw : {false, true}) {
    SCOPED_TRACE(bw);
    HBITMAP input = logotest::BitmapOfFile(in);
    int size[2] = {40, 24};
    logotest::LogoHost host({.blackWhite = bw, .logoSize = size, .bitmap = input});
    logo::LogoView& view = host.Open();
    const auto image = view.Model().Image(), work = view.Model().Work();
    view.OnPictureInvertcolors();
    EXPECT_NE(view.Model().Image(), image);
    EXPECT_TRUE(view.Model().modified);
    view.OnPictureInvertcolors();
    EXPECT_EQ(view.Model().Image(), image);
    EXPECT_EQ(view.Model().Work(), work);
    DeleteObject(input);
  }
}

TEST(LogoPicture, InvertedColoursAreImageMagicksNegation) {
  testsupport::TempFolder files;
  const auto in = files / "in.png", ref = files / "ref.png", out = files / "out.png";
  ASSERT_EQ(
      logotest::Magick("-size 30x20 gradient:lime-purple -fill black -draw 'rectangle 2,2 9,9' PNG24:" + in.string()),
      "");
  ASSERT_EQ(logotest::Magick(in.string() + " -negate PNG24:" + ref.string()), "");
  HBITMAP input = logotest::BitmapOfFile(in);
  int size[2] = {30, 20};
  logotest::LogoHost host({.logoSize = size, .bitmap = input});
  logo::LogoView& view = host.Open();
  view.OnPictureInvertcolors();
  // the shown bitmap follows, and black became white with its fourth byte set
  ASSERT_TRUE(logotest::SavePng(host.state->LogoBitmap(), out));
  EXPECT_EQ(testsupport::DifferentPixels(out.string(), ref.string(), 0), 0);
  const auto& img = view.Model().Image();
  const std::size_t blackPixel = (std::size_t(20 - 1 - 5) * 30 + 5) * 4;
  EXPECT_EQ(std::vector<std::uint8_t>(img.begin() + long(blackPixel), img.begin() + long(blackPixel) + 4),
            (std::vector<std::uint8_t>{255, 255, 255, 255}));
  EXPECT_TRUE(std::all_of(view.Model().regionColour.begin(), view.Model().regionColour.end(),
                          [](int v) { return v == 0x00FFFFFF; }));
  DeleteObject(input);
}

TEST(LogoPicture, ClearMakesEveryByteWhite) {
  for (bool bw : {false, true}) {
    SCOPED_TRACE(bw);
    int size[2] = {50, 10};
    logotest::LogoHost host({.blackWhite = bw, .logoSize = size});
    logo::LogoView& view = host.Open();
    host.state->drawing.currentTool = logo::kToolRectangle;
    logo::Raster(view.Model(), 1).Rectangle(1, 1, 8, 8, 0, 0, 0, 1.0, true);
    view.SaveBitmapInfo();
    view.Model().modified = false;
    view.Drag().marquee = true;
    view.Drag().selection = RECT{1, 1, 5, 5};
    view.OnPictureClearimage();
    EXPECT_TRUE(AllBytes(view.Model().Image(), 255));
    EXPECT_TRUE(AllBytes(view.Model().Work(), 255));
    EXPECT_TRUE(view.Model().modified);
    EXPECT_FALSE(view.Drag().marquee);
    // the colour selection is emptied; the black-and-white one is left
    EXPECT_EQ(view.Drag().selection.right, bw ? 5 : 0);
    if (!bw) continue;
    view.OnPictureInvertcolors();
    EXPECT_TRUE(AllBytes(view.Model().Image(), 0));
    EXPECT_TRUE(AllBytes(view.Model().Work(), 0));
    EXPECT_TRUE(std::all_of(view.Model().regionBW.begin(), view.Model().regionBW.end(), [](int v) { return v == 0; }));
    const QImage shown = plat::gdi::ImageFromBitmap(host.state->LogoBitmap());
    EXPECT_EQ(shown.pixel(25, 5) & 0xFFFFFF, 0u);
  }
}

TEST(LogoPicture, AttributesShowTheCallersWidth) {
  struct Case {
    bool bw;
    int width, height;
  } cases[] = {{true, 50, 20}, {false, 50, 20}, {true, 64, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    int size[2] = {c.width, c.height};
    logotest::LogoHost host({.blackWhite = c.bw, .logoSize = size});
    logo::LogoView& view = host.Open();
    view.OnPictureAttributies();
    auto* dialog = view.findChild<QDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Image Attributes");
    auto* width = dialog->findChild<QLineEdit*>("width");
    auto* height = dialog->findChild<QLineEdit*>("height");
    EXPECT_EQ(width->text(), QString::number(c.width));
    EXPECT_EQ(height->text(), QString::number(c.height));
    EXPECT_FALSE(width->isEnabled());
    EXPECT_FALSE(height->isEnabled());
  }
}

}  // namespace
