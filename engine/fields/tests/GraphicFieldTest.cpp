// The graphic field: a picture written by ImageMagick loaded, scaled into the box, turned,
// mirrored and inverted, on the view and on the printer, checked pixel by pixel against
// ImageMagick's own turned, mirrored and negated picture; limiting, poking, the kinds and
// turning by a free angle.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/graphics/Dither.h"
#include "engine/core/graphics/GraphUtils.h"

#include "engine/barcodefields/FixedText.h"
#include "engine/fields/tests/GraphicTestBase.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "engine/label/tests/LabelTestBase.h"
#include "testsupport/TestPaths.h"

using namespace graphictest;

namespace {

// A canvas of screen pixels in device units, white at the start.
struct GraphicCanvas {
  GraphicCanvas(int w, int h) : dc(CreateCompatibleDC(nullptr)) {
    HDC screen = GetDC(nullptr);
    bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, w, h, WHITENESS);
  }
  ~GraphicCanvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  Rows Read(RECT r) const {
    Rows out;
    for (int y = r.top; y < r.bottom; ++y) {
      std::string row;
      for (int x = r.left; x < r.right; ++x) row += IsDark(GetPixel(dc, x, y)) ? '#' : '.';
      out.push_back(row);
    }
    return out;
  }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

// A label on the test driver (black, red and white heads), under the given settings.
struct ViewLabel : labeltest::LabelFixture {
  explicit ViewLabel(CSetupData* setup) {
    RegisterGraphicFieldType();
    label = std::make_unique<CLabel>(new CGuiIf(testsupport::RecordingHost::Function(), hosts.guiHost.UserValue()),
                                     &hosts.app, nullptr, setup);
    label->SetDriver(&driver);
    label->Record().width = 800;
    label->Record().height = 600;
    label->Data().formatDefined = 1;
    driver.SetColors({0, 0, 0, 255, 0, 0, 255, 255, 255});
  }
  CFldGraphic* Add(const char16_t* name, RECT box) {
    auto* f = new CFldGraphic(label.get());
    f->SetFieldName(name);
    f->Record().box = box;
    label->AddFieldEx(f, 0, 0);
    return f;
  }
};

struct Look {
  int line;
  std::int16_t rotation;
  bool mirror, inverse;
  const char* imageMagick;  // the same change made by ImageMagick
};

const Look kLooks[] = {
    {__LINE__, 0, false, false, ""},
    {__LINE__, 1, false, false, "-rotate 90"},
    {__LINE__, 2, false, false, "-rotate 180"},
    {__LINE__, 3, false, false, "-rotate 270"},
    {__LINE__, 0, true, false, "-flop"},
    {__LINE__, 0, false, true, "-negate"},
    {__LINE__, 1, true, true, "-rotate 90 -flop -negate"},
};

}  // namespace

TEST(GraphicLook, DrawnScaledTurnedMirroredAndInvertedAsImageMagickMakesIt) {
  Picture picture;
  for (const std::filesystem::path& file : {picture.png, picture.mono}) {
    for (const Look& look : kLooks) {
      SCOPED_TRACE("line " + std::to_string(look.line) + " " + file.filename().string());
      CSetupData setup;
      setup.Data().EnableMirror = 1;
      ViewLabel v(&setup);
      CFldGraphic* f = v.Add(u"Logo", RECT{0, 0, 10, 10});
      ASSERT_TRUE(f->LoadNewBitmap(Wide(file), look.rotation, 0, 1));
      const Rows want = picture.Reference(look.imageMagick);
      ASSERT_FALSE(want.empty());
      const int w = int(want[0].size()), h = int(want.size());
      EXPECT_EQ(f->Graphic().description.bmWidth, w);
      EXPECT_EQ(f->Graphic().description.bmHeight, h);
      f->SetMirrorField(look.mirror, 0);
      if (look.inverse) f->Graphic().flags |= kGrInverse;
      // scaled into a box three times the picture's size, drawn in device units
      f->Record().box = RECT{5, 7, 5 + 3 * w, 7 + 3 * h};
      GraphicCanvas canvas(3 * w + 20, 3 * h + 20);
      ASSERT_EQ(f->Draw(canvas.dc, 0), 1);
      EXPECT_EQ(Sampled(canvas.Read(f->Record().box), 3, 3), want);
      EXPECT_EQ(canvas.Read(RECT{0, 0, 5, 3 * h}), Rows(std::size_t(3 * h), std::string(5, '.')))
          << "nothing left of the box";
    }
  }
}

TEST(GraphicLook, PrintedStretchedIntoTheDotRectangleAndInverted) {
  Picture picture;
  for (bool inverse : {false, true}) {
    SCOPED_TRACE(inverse ? "inverse" : "plain");
    GraphicPrinter p;
    // a box of 2 x 2 dots per picture pixel at 8 dots a millimetre
    const RECT box{100, 50, 100 + Picture::kWidth * 2 * 10 / 8, 50 + Picture::kHeight * 2 * 10 / 8};
    CFldGraphic* f = p.Add(u"Logo", box);
    ASSERT_TRUE(f->LoadNewBitmap(Wide(picture.mono), 0, 0, 1));
    fixedtext::Store(f->Graphic().imageName, u"mono.bmp");
    if (inverse) f->Graphic().flags |= kGrInverse;
    RECT dots = GraphicPrinter::Dots(box);
    ASSERT_EQ(f->Print(nullptr, &dots, 0), 1);
    ASSERT_EQ(p.sent.size(), 1u);
    EXPECT_EQ(p.sent[0].x, dots.left);
    EXPECT_EQ(p.sent[0].y, dots.top);
    ASSERT_EQ(p.sent[0].rows.size(), std::size_t(dots.bottom - dots.top));
    EXPECT_EQ(Sampled(p.sent[0].rows, 2, 2), picture.Reference(inverse ? "-negate" : ""));
    EXPECT_EQ(p.names, std::vector<std::string>{"mono.bmp"});
  }
}

TEST(GraphicLook, ColourPictureOnAMonochromePrinterIsDitheredWithTheEightByEightMatrix) {
  // A grey picture: dithering leaves a pattern of dark and light dots, where the colour
  // printer keeps the loaded picture.
  Picture picture;
  const auto grey = picture.Convert(picture.png, "-fill '#808080' -draw 'rectangle 0,0 23,15'", "grey.png",
                                    "PNG24:");
  for (int colour : {0, 1}) {
    SCOPED_TRACE(colour ? "colour printer" : "monochrome printer");
    labeltest::SetupFolder setup({});
    setup.ws.WS_SetDllPath(labeltest::W(testsupport::BinDir()).c_str());
    GraphicPrinter p(&setup.setup, &setup.ws);
    p.colour = colour;
    CFldGraphic* f = p.Add(u"Grey", RECT{0, 0, 100, 100});
    ASSERT_TRUE(f->LoadNewBitmap(Wide(grey), 0, 0, 1));
    const BITMAP& d = f->Graphic().description;
    EXPECT_EQ(d.bmPlanes * d.bmBitsPixel == 1, colour == 0);
    const Rows rows = RowsOf(f->Picture());
    std::size_t dark = 0;
    for (const auto& r : rows) dark += std::size_t(std::count(r.begin(), r.end(), '#'));
    if (colour == 0) {
      EXPECT_GT(dark, rows.size() * 24 / 4) << "about half the dots dark";
      EXPECT_LT(dark, rows.size() * 24 * 3 / 4);
      // the same as the dither module's 8 x 8 matrix makes of the loaded picture
      HBITMAP loaded = p.label->GraphUtils().LoadGraphicFile(Wide(grey), nullptr);
      ASSERT_TRUE(loaded);
      HBITMAP eight = p.label->Dither().BrightSizeDither(loaded, 24, 16, 0, kGrMatrix8x8);
      HBITMAP four = p.label->Dither().BrightSizeDither(loaded, 24, 16, 0, kGrMatrix4x4);
      EXPECT_EQ(rows, RowsOf(eight));
      EXPECT_NE(rows, RowsOf(four));
      for (HBITMAP b : {loaded, eight, four}) DeleteObject(b);
    }
  }
}
