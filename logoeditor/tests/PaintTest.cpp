// What the view shows at each zoom, against pictures ImageMagick makes of the same logo:
// point enlargements, the grid drawn as one-pixel rectangles, the grey surround.
#include <gtest/gtest.h>

#include <QPainter>
#include <string>

#include "logoeditor/ZoomPicture.h"
#include "logoeditor/tests/LogoTestHost.h"
#include "testsupport/ImageCompare.h"

namespace {

using logotest::LogoHost;

// ImageMagick's drawing of the grid on a logo of w x h enlarged by zf: each cell's top row
// and right column grey.
std::string GridDraw(int w, int h, int zf) {
  std::string d = "+antialias -fill '#808080' -stroke none";
  for (int y = 0; y < h; ++y)
    d += " -draw 'rectangle 0," + std::to_string(y * zf) + " " + std::to_string(w * zf - 1) + "," +
         std::to_string(y * zf) + "'";
  for (int x = 0; x < w; ++x)
    d += " -draw 'rectangle " + std::to_string(x * zf + zf - 1) + ",0 " + std::to_string(x * zf + zf - 1) + "," +
         std::to_string(h * zf - 1) + "'";
  return d;
}

struct PaintCase {
  const char* name;
  double zoom;
  bool grid;
  std::string magick;  // turns the logo into what the view shows at its top-left
  int slider;
  const char* zoomText;  // what the zoom box is told; empty: the zoom did not change from 100 %
};

// A 20 x 12 logo of 2 x 2 blocks, so that every point sampling of a half agrees.
constexpr int kW = 20, kH = 12;
const char kLogo[] =
    "-size 10x6 gradient:red-blue -fill lime -draw 'point 3,2' -fill black -draw 'point 7,4' -sample 200%";

TEST(LogoPaint, ZoomsMatchImageMagick) {
  const PaintCase cases[] = {
      {"300 % with grid", 300, true, "-sample 300% " + GridDraw(kW, kH, 3), 3, "300"},
      {"300 % without grid", 300, false, "-sample 300%", 3, "300"},
      {"200 % never draws the grid", 200, true, "-sample 200%", 2, "200"},
      {"250 % is factor 3", 250, true, "-sample 300% " + GridDraw(kW, kH, 3), 3, "300"},
      {"100 %", 100, true, "", 1, ""},
      {"50 % shows half size", 50, true, "-sample 50%", -5, "50"},
  };
  for (const PaintCase& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempFolder files;
    const auto logoPng = files / "logo.png", ref = files / "ref.png", ours = files / "ours.png";
    ASSERT_EQ(logotest::Magick(std::string(kLogo) + " PNG24:" + logoPng.string()), "");
    HBITMAP input = logotest::BitmapOfFile(logoPng);
    int size[2] = {kW, kH};
    {
      LogoHost host({.logoSize = size, .bitmap = input});
      logo::LogoView& view = host.Open();
      if (c.grid) view.OnToggleGrid();
      host.state->SetZoomPercent(c.zoom);
      QImage shown = host.Show(160, 120);
      shown = host.Picture();  // after the zoom change the helper knows the display size
      ASSERT_TRUE(logotest::SavePng(shown, ours));
      const std::string extent =
          "-background '#808080' -extent " + std::to_string(shown.width()) + "x" + std::to_string(shown.height());
      ASSERT_EQ(logotest::Magick(logoPng.string() + " " + c.magick + " " + extent + " PNG24:" + ref.string()), "");
      EXPECT_EQ(testsupport::DifferentPixels(ours.string(), ref.string(), 0), 0);
      ASSERT_FALSE(host.frame.sliders.empty());
      EXPECT_EQ(host.frame.sliders.back(), c.slider);
      EXPECT_EQ(host.frame.zoomTexts.empty() ? "" : host.frame.zoomTexts.back(), c.zoomText);
    }
    DeleteObject(input);
  }
}

TEST(LogoPaint, HalfSizeIgnoresTheScrollPosition) {
  testsupport::TempFolder files;
  const auto logoPng = files / "logo.png", ref = files / "ref.png", ours = files / "ours.png";
  ASSERT_EQ(logotest::Magick("-size 60x40 gradient:orange-teal -fill black -draw 'rectangle 10,10 20,20' "
                             "-sample 200% PNG24:" + logoPng.string()),
            "");
  HBITMAP input = logotest::BitmapOfFile(logoPng);
  int size[2] = {120, 80};
  {
    LogoHost host({.logoSize = size, .bitmap = input});
    logo::LogoView& view = host.Open();
    host.state->SetZoomPercent(50);
    host.Show(40, 30);
    view.OnVScroll(logo::kLineDown);
    view.OnHScroll(logo::kLineDown);
    QApplication::processEvents();
    const QImage shown = host.Picture();
    ASSERT_GT(view.ScrollPosition().y() + view.ScrollPosition().x(), 0);  // the helper did move
    ASSERT_TRUE(logotest::SavePng(shown, ours));
    ASSERT_EQ(logotest::Magick(logoPng.string() + " -sample 50% -crop " + std::to_string(shown.width()) + "x" +
                               std::to_string(shown.height()) + "+0+0 +repage PNG24:" + ref.string()),
              "");
    EXPECT_EQ(testsupport::DifferentPixels(ours.string(), ref.string(), 0), 0);
  }
  DeleteObject(input);
}

TEST(LogoPaint, ScrolledAtTripleSizeShowsTheEnlargementFromThePosition) {
  testsupport::TempFolder files;
  const auto logoPng = files / "logo.png", ref = files / "ref.png", ours = files / "ours.png";
  ASSERT_EQ(logotest::Magick("-size 80x60 gradient:red-navy -fill white -draw 'circle 40,30 40,50' PNG24:" +
                             logoPng.string()),
            "");
  HBITMAP input = logotest::BitmapOfFile(logoPng);
  int size[2] = {80, 60};
  for (bool grid : {false, true}) {
    SCOPED_TRACE(grid ? "grid" : "plain");
    LogoHost host({.logoSize = size, .bitmap = input});
    logo::LogoView& view = host.Open();
    if (grid) view.OnToggleGrid();
    host.state->SetZoomPercent(300);
    host.Show(120, 90);
    host.Picture();
    view.OnHScroll(logo::kLineDown);  // 60 pixels: 20 logo pixels
    view.OnVScroll(logo::kLineDown);
    QApplication::processEvents();
    const QImage shown = host.Picture();
    ASSERT_EQ(view.ScrollPosition(), QPoint(60, 60));
    ASSERT_TRUE(logotest::SavePng(shown, ours));
    ASSERT_EQ(logotest::Magick(logoPng.string() + " -sample 300% " + (grid ? GridDraw(80, 60, 3) : "") +
                               " -crop " + std::to_string(shown.width()) + "x" + std::to_string(shown.height()) +
                               "+60+60 +repage PNG24:" + ref.string()),
              "");
    EXPECT_EQ(testsupport::DifferentPixels(ours.string(), ref.string(), 0), 0);
  }
  DeleteObject(input);
}

TEST(LogoPaint, GreyTonePreviewAddsTheLevelAndClamps) {
  testsupport::TempFolder files;
  const auto logoPng = files / "logo.png";
  ASSERT_EQ(logotest::Magick("-size 4x4 xc:'rgb(250,250,250)' -fill 'rgb(30,60,90)' -draw 'point 2,2' PNG24:" +
                             logoPng.string()),
            "");
  HBITMAP input = logotest::BitmapOfFile(logoPng);
  int size[2] = {4, 4};
  {
    LogoHost host({.logoSize = size, .bitmap = input});
    logo::LogoView& view = host.Open();
    host.frame.greyPane = true;
    view.greyScale = true;
    host.state->drawing.greyLevel = 20;
    const QImage shown = host.Show(40, 40);
    EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);  // 250 + 20 held at 255
    EXPECT_EQ(shown.pixel(2, 2) & 0xFFFFFF, 0x505050u);  // (30 + 60 + 90) / 3 + 20 = 80
    // the committed image keeps its colours, and they come back when the preview ends
    EXPECT_EQ(logo::LogoImage::ColourAt(view.Model().Image(), 4, 4, 0, 0), 0xFAFAFAu);
    view.greyScale = false;
    view.restoreColors = true;
    view.viewport()->update();
    QApplication::processEvents();
    EXPECT_EQ(host.Picture().pixel(2, 2) & 0xFFFFFF, 0x1E3C5Au);
  }
  DeleteObject(input);
}

TEST(LogoPaint, BlackAndWhiteAtTripleSizeShowsTheLogoWidthOnly) {
  int size[2] = {100, 10};
  LogoHost host({.blackWhite = true, .logoSize = size});
  logo::LogoView& view = host.Open();
  view.OnToggleGrid();
  host.state->SetZoomPercent(300);
  const QImage shown = host.Show(400, 40);
  EXPECT_EQ(view.ZoomPicture().width(), 384);
  EXPECT_EQ(view.ZoomPicture().height(), 30);
  EXPECT_EQ(shown.pixel(298, 1) & 0xFFFFFF, 0xFFFFFFu);  // the last logo cell
  EXPECT_EQ(shown.pixel(299, 1) & 0xFFFFFF, 0x808080u);  // its grid column
  for (int x = 300; x < 400; ++x) ASSERT_EQ(shown.pixel(x, 1) & 0xFFFFFF, 0x808080u) << x;
}

}  // namespace

namespace {

// The enlarged picture is kept between repaints, built again once the pixels change, and
// during a plain drag refreshed only near the dragged shape.
TEST(LogoPaint, GridPictureFollowsCommitsAndDrags) {
  int size[2] = {40, 20};
  LogoHost host({.logoSize = size});
  logo::LogoView& view = host.Open();
  view.OnToggleGrid();
  host.state->SetZoomPercent(300);
  host.Show(150, 80);
  auto cell = [&](int x, int y) { return host.Picture().pixel(x * 3 + 1, y * 3 + 1) & 0xFFFFFF; };
  ASSERT_EQ(cell(2, 2), 0xFFFFFFu);
  // committed through the model: shown at the next paint
  logo::LogoImage& m = view.Model();
  logo::LogoImage::SetColourAt(m.Work(), 40, 20, 2, 2, 0x00FF00);
  view.SaveBitmapInfo();
  QApplication::processEvents();
  EXPECT_EQ(cell(2, 2), 0x00FF00u);
  // a drag from (30, 30) to (45, 36) in zoomed points: the cells up to two away are
  // refreshed from the work image, cells far from it keep the committed picture
  logo::DragState& drag = view.Drag();
  drag.buttonDown = true;
  drag.dragStart = QPoint(30, 30);
  drag.dragCurrent = QPoint(45, 36);
  m.CopyImageToWork();
  logo::LogoImage::SetColourAt(m.Work(), 40, 20, 12, 11, 0xFF0000);  // inside the widened area
  logo::LogoImage::SetColourAt(m.Work(), 40, 20, 30, 2, 0x0000FF);   // far from it
  view.viewport()->update();
  QApplication::processEvents();
  EXPECT_EQ(cell(12, 11), 0xFF0000u);
  EXPECT_EQ(cell(30, 2), 0xFFFFFFu);
  EXPECT_EQ(cell(2, 2), 0x00FF00u);
  // the drag ends and the work image is committed: all of it shows
  drag.buttonDown = false;
  view.SaveBitmapInfo();
  QApplication::processEvents();
  EXPECT_EQ(cell(30, 2), 0x0000FFu);
  EXPECT_EQ(cell(12, 11), 0xFF0000u);
}

}  // namespace

namespace {

// Pixels of a picture's line segment (both ends included) that have the colour.
int CountOnLine(const QImage& img, QPoint a, QPoint b, QRgb colour) {
  int n = 0;
  const int steps = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
  for (int i = 0; i <= steps; ++i) {
    const int x = a.x() + (b.x() - a.x()) * i / std::max(steps, 1), y = a.y() + (b.y() - a.y()) * i / std::max(steps, 1);
    if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
  }
  return n;
}

TEST(LogoPaint, SelectionAndTextFramesAreDottedBlue) {
  int size[2] = {40, 30};
  LogoHost host({.logoSize = size});
  logo::LogoView& view = host.Open();
  logo::DragState& drag = view.Drag();
  // the selection's frame takes its size from the region, at 300 %
  host.state->SetZoomPercent(300);
  drag.marquee = true;
  drag.selection = RECT{5, 4, 99, 99};
  drag.regionWidth = 10;
  drag.regionHeight = 6;
  QImage shown = host.Show(150, 110);
  shown = host.Picture();
  const QRgb blue = 0x0000FF;
  // left edge x = 15 from y = 12 to 30: dotted, so some pixels and not all
  const int left = CountOnLine(shown, {15, 12}, {15, 30}, blue);
  EXPECT_GT(left, 4);
  EXPECT_LT(left, 19);
  EXPECT_GT(CountOnLine(shown, {15, 30}, {45, 30}, blue), 4);  // bottom at 12 + 18
  EXPECT_GT(CountOnLine(shown, {45, 12}, {45, 30}, blue), 4);  // right at 15 + 30
  EXPECT_EQ(CountOnLine(shown, {20, 20}, {40, 20}, blue), 0);  // not filled
  EXPECT_EQ(CountOnLine(shown, {60, 12}, {60, 40}, blue), 0);  // not out to the rectangle's own right
  // the text box at 100 %: a frame one pixel outside the box and red marks three pixels long
  drag.marquee = false;
  drag.textFrame = true;
  drag.selection = RECT{10, 8, 30, 20};
  host.state->SetZoomPercent(100);
  view.viewport()->update();
  QApplication::processEvents();
  shown = host.Picture();
  EXPECT_GT(CountOnLine(shown, {9, 7}, {9, 20}, blue), 3);
  const QRgb red = 0xFF0000;
  EXPECT_EQ(CountOnLine(shown, {30, 14}, {32, 14}, red), 3);  // right middle: r + 0 ... r + 2
  EXPECT_EQ(CountOnLine(shown, {8, 14}, {10, 14}, red), 3);   // left middle
  EXPECT_EQ(CountOnLine(shown, {20, 6}, {20, 8}, red), 3);    // top middle
  EXPECT_EQ(CountOnLine(shown, {32, 22}, {32, 22}, red), 1);  // bottom-right corner, outermost
  EXPECT_EQ(CountOnLine(shown, {15, 12}, {25, 16}, red), 0);
}

}  // namespace

namespace {

struct RecordingTools : logo::ToolSeam {
  int textSaves = 0, regionUpdates = 0;
  void TextSave() override { ++textSaves; }
  void UpdateBufferWithSelectedRegion() override { ++regionUpdates; }
};

TEST(LogoPaint, PendingToolPixelsGoInBeforeAZoomOrTheHandBack) {
  int size[2] = {20, 20};
  LogoHost host({.logoSize = size});
  RecordingTools tools;
  host.state->tools = &tools;
  logo::LogoView& view = host.Open();
  host.state->SetCurrentTool(logo::kToolText);
  host.Show(80, 80);
  EXPECT_EQ(tools.textSaves, 0);
  host.state->SetZoomPercent(300);  // from 100 % with the text tool: the text goes in first
  QApplication::processEvents();
  EXPECT_EQ(tools.textSaves, 1);
  host.state->SetZoomPercent(100);
  QApplication::processEvents();
  view.SaveCurrImage();  // at factor 1 the text is saved, and the selection tool's region
  EXPECT_EQ(tools.textSaves, 2);
  host.state->SetCurrentTool(logo::kToolSelect);
  view.SaveCurrImage();
  EXPECT_EQ(tools.regionUpdates, 1);
  EXPECT_TRUE(view.SaveAndReturn());
}

}  // namespace

namespace {

TEST(LogoPaint, BlackAndWhiteTextFrameLightsTheGridWhereTheLogoIsWhite) {
  int size[2] = {32, 10};
  LogoHost host({.blackWhite = true, .logoSize = size});
  logo::LogoView& view = host.Open();
  view.Model().SetBWPixel(4, 0, 1, true);  // pixel (4, 0) black
  view.SaveBitmapInfo();
  view.OnToggleGrid();
  host.state->SetZoomPercent(300);
  QImage shown = host.Show(120, 40);
  shown = host.Picture();
  EXPECT_EQ(shown.pixel(7, 0) & 0xFFFFFF, 0x808080u);   // grid row over white cell (2, 0)
  EXPECT_EQ(shown.pixel(13, 0) & 0xFFFFFF, 0x808080u);  // and over the black cell (4, 0)
  view.Drag().textFrame = true;
  view.Drag().selection = RECT{20, 5, 25, 8};
  view.viewport()->update();
  QApplication::processEvents();
  shown = host.Picture();
  EXPECT_EQ(shown.pixel(7, 0) & 0xFFFFFF, 0xFFFFFFu);   // white over grey
  EXPECT_EQ(shown.pixel(13, 0) & 0xFFFFFF, 0x808080u);  // black leaves the grey
  EXPECT_EQ(shown.pixel(13, 1) & 0xFFFFFF, 0x000000u);
}

}  // namespace
