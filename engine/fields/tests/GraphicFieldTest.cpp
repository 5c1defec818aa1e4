// The graphic field: a picture written by ImageMagick loaded, scaled into the box, turned,
// mirrored and inverted, on the view and on the printer, checked pixel by pixel against
// ImageMagick's own turned, mirrored and negated picture; limiting, poking, the kinds and
// turning by a free angle.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "engine/core/graphics/Dither.h"
#include "engine/core/graphics/GraphUtils.h"

#include "engine/core/util/FixedText.h"
#include "engine/fields/tests/GraphicTestBase.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "engine/label/tests/LabelTestBase.h"
#include "testsupport/TestPaths.h"

using namespace graphictest;
using fixedtext::View;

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

TEST(GraphicLoad, APictureWiderThanTheLabelIsLimitedWhenTheSettingAsks) {
  Picture picture;
  const auto wide = picture.Convert(picture.mono, "-scale 5000%", "wide.bmp", "BMP3:");
  for (int limit : {1, 0}) {
    SCOPED_TRACE(limit ? "limited" : "kept");
    CSetupData setup;
    setup.Data().LimitBitmapSize = limit;
    GraphicPrinter p(&setup);
    CFldGraphic* f = p.Add(u"Wide", RECT{0, 0, 10, 10});
    ASSERT_TRUE(f->LoadNewBitmap(Wide(wide), 0, 1, 1));
    POINT size{1200, 800};  // the loaded picture in tenths of a millimetre
    p.label->ConvertXYfromPixelToMM10(&size);
    ASSERT_GT(size.x, 800) << "wider than the label";
    const BITMAP& d = f->Graphic().description;
    if (limit) {
      const double h = std::floor(double(size.y) * 800 / size.x);
      EXPECT_EQ(d.bmWidth, int(800.0 / size.x * 1200));
      EXPECT_EQ(d.bmHeight, int(h / size.y * 800));
    } else {
      EXPECT_EQ(d.bmWidth, 1200);
      EXPECT_EQ(d.bmHeight, 800);
    }
    const RECT& b = f->Record().box;
    EXPECT_LE(b.right - b.left, 800) << "the box fits the label either way";
    EXPECT_LE(b.bottom - b.top, 600);
    EXPECT_GE(b.bottom - b.top, 1);
  }
}

TEST(GraphicLoad, PokingANameAndAnAngle) {
  Picture picture;
  struct Case {
    const char* angle;
    const char* imageMagick;
  } cases[] = {{"", ""}, {" 90", "-rotate 90"}, {" 450", "-rotate 90"}, {" 180", "-rotate 180"}, {" 45", ""}};
  PictureWorkspace folder(picture);
  for (const Case& c : cases) {
    for (const std::string& name : {picture.mono.string(), std::string("mono.bmp"), std::string("mono")}) {
      SCOPED_TRACE(name + c.angle);
      GraphicPrinter p(nullptr, &folder.ws);
      CFldGraphic* f = p.Add(u"Poked", RECT{0, 0, 10, 10});
      const std::string text = name + c.angle;
      ASSERT_EQ(f->PokeFieldWithNewData(std::u16string(text.begin(), text.end()).c_str()), 1);
      EXPECT_EQ(View(f->Graphic().imageName), u"mono.bmp");
      EXPECT_EQ(RowsOf(f->Picture()), picture.Reference(c.imageMagick));
    }
  }
  // nothing is read outside the graphics folder, by a whole path, a step up or a link
  Picture elsewhere;
  std::filesystem::create_symlink(elsewhere.mono, picture.tmp / "link.bmp");
  const std::string up = "../" + elsewhere.tmp.path().filename().string() + "/mono.bmp";
  for (const std::string& name : {std::string("/nonexistent/picture.bmp 90"), elsewhere.mono.string(), up,
                                  std::string("link.bmp")}) {
    SCOPED_TRACE(name);
    GraphicPrinter p(nullptr, &folder.ws);
    CFldGraphic* f = p.Add(u"Poked", RECT{0, 0, 10, 10});
    EXPECT_EQ(f->PokeFieldWithNewData(std::u16string(name.begin(), name.end()).c_str()), 0);
    EXPECT_EQ(f->Picture(), nullptr);
  }
}

// A remote caller's picture path: the field keeps the file name after either separator,
// takes the source and loads the picture; it hands nothing back.
TEST(GraphicLoad, DataAddedByPathKeepsTheFileNameAndLoadsThePicture) {
  Picture picture;
  PictureWorkspace folder(picture);
  GraphicPrinter p(nullptr, &folder.ws);
  CFldGraphic* f = p.Add(u"Added", RECT{0, 0, 10, 10});
  const std::string path = picture.mono.string();
  EXPECT_EQ(f->AddDataToField('#', 2, nullptr, std::u16string(path.begin(), path.end()).c_str()), nullptr);
  EXPECT_EQ(View(f->Graphic().imageName), u"mono.bmp");
  EXPECT_EQ(f->Graphic().dataSource, '#');
  EXPECT_EQ(f->Graphic().databaseNumber, 2);
  EXPECT_EQ(RowsOf(f->Picture()), picture.Reference(""));
  // a picture outside the graphics folder is not read
  Picture elsewhere;
  const std::string outside = elsewhere.mono.string();
  CFldGraphic* o = p.Add(u"Outside", RECT{0, 0, 10, 10});
  EXPECT_EQ(o->AddDataToField(' ', 0, nullptr, std::u16string(outside.begin(), outside.end()).c_str()), nullptr);
  EXPECT_EQ(View(o->Graphic().imageName), u"mono.bmp");
  EXPECT_EQ(o->Picture(), nullptr);

  struct Case {
    const char16_t* path;
    const char16_t* name;
  } cases[] = {{u"C:\\pictures\\logo.bmp", u"logo.bmp"},
               {u"pictures/sub\\logo.bmp", u"logo.bmp"},
               {u"logo.bmp", u"logo.bmp"},
               {u"pictures/", u""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path)));
    CFldGraphic* g = p.Add(u"Named", RECT{0, 0, 10, 10});
    EXPECT_EQ(g->AddDataToField(' ', 0, nullptr, c.path), nullptr);
    EXPECT_EQ(View(g->Graphic().imageName), c.name);
    EXPECT_EQ(g->Picture(), nullptr) << "no such file";
  }
}

TEST(GraphicKinds, DataTypesNamesAndPrintCheck) {
  GraphicPrinter p;
  CFldGraphic* f = p.Add(u"Kinds", RECT{0, 0, 10, 10});
  std::vector<int> walk;
  for (int t = f->EnumSupportedDataTypes(-1); t; t = f->EnumSupportedDataTypes(t)) walk.push_back(t);
  EXPECT_EQ(walk, (std::vector<int>{' ', '#', '$'}));
  for (char c : {' ', '#', '$'}) EXPECT_EQ(f->CheckValidDataType(c), 1);
  EXPECT_EQ(f->CheckValidDataType('"'), 0);
  EXPECT_EQ(f->GetFieldTypeID(), kFieldGraphic);
  EXPECT_EQ(f->GetFieldListBitmapID(), 12);
  char16_t name[kFieldNameChars] = {};
  f->AddAutomaticFieldName(name);
  EXPECT_EQ(std::u16string(name), u"Graphic_Fld001");
  f->Graphic().dataSource = 0;
  EXPECT_EQ(f->GetFieldDataType(), ' ');
  EXPECT_EQ(f->GetDatabaseNumber(), 255);
  EXPECT_EQ(f->pCheckSerial(nullptr, 0), 1);

  // a picture from the first database that changes during printing: not counted by the printer
  f->Graphic().dataSource = '#';
  f->Graphic().databaseNumber = 0;
  EXPECT_EQ(f->GetFieldListBitmapNoForDataType(), 1);
  EXPECT_EQ(f->HasVariableBitmap(), 1);
  EXPECT_EQ(f->pCheckSerial(nullptr, 0), 0);
  EXPECT_NE(p.label->Data().job.serialFlags & 0x200, 0);
  EXPECT_EQ(f->ImpossibleToPrintField(0x400u), 1);
  EXPECT_EQ(f->ImpossibleToPrintField(0u), 0);
}

TEST(GraphicTurn, FreeAngleTurnsThePictureAndTheBoxAboutItsCentre) {
  Picture picture;
  GraphicPrinter p;
  CFldGraphic* f = p.Add(u"Turned", RECT{100, 100, 300, 200});
  ASSERT_TRUE(f->LoadNewBitmap(Wide(picture.mono), 0, 0, 1));
  RECT box = f->Record().box;
  f->RotateOneDegreeTextOrBitmap(90, &box);
  EXPECT_TRUE(f->IsFreeAngle());
  EXPECT_EQ(f->FreeAngle(), 90);
  EXPECT_EQ(RowsOf(f->TurnedPicture()), picture.Reference("-rotate 90"));
  EXPECT_EQ(RowsOf(f->Picture()), picture.Reference("")) << "the picture itself stays";
  EXPECT_NEAR(box.right - box.left, 100, 1);
  EXPECT_NEAR(box.bottom - box.top, 200, 1);
  EXPECT_NEAR((box.left + box.right) / 2, 200, 1);
  EXPECT_NEAR((box.top + box.bottom) / 2, 150, 1);
  // a second turn starts from the kept original box
  f->Record().box = box;
  f->RotateOneDegreeTextOrBitmap(180, &box);
  EXPECT_NEAR(box.right - box.left, 200, 1);
  EXPECT_EQ(f->Graphic().originalBox.right, 300);

  // copies own their pictures
  std::unique_ptr<CField> clone(f->CloneField(p.label.get()));
  auto* copy = dynamic_cast<CFldGraphic*>(clone.get());
  ASSERT_TRUE(copy);
  EXPECT_NE(copy->Picture(), f->Picture());
  EXPECT_EQ(RowsOf(copy->TurnedPicture()), RowsOf(f->TurnedPicture()));
}

TEST(GraphicKinds, TheHostHearsTheTextAndThePictureBytesBeingWritten) {
  Picture picture;
  ViewLabel v(nullptr);
  CFldGraphic* f = v.Add(u"Framed", RECT{0, 0, 10, 10});
  v.hosts.notices.clear();
  plat::GlobalFree(f->GetFieldDescriptionToText(nullptr));
  EXPECT_EQ(v.hosts.Codes('A'), (std::vector<int>{63, 64})) << "no picture: one pair";
  ASSERT_TRUE(f->LoadNewBitmap(Wide(picture.mono), 0, 0, 1));
  v.hosts.notices.clear();
  plat::GlobalFree(f->GetFieldDescriptionToText(nullptr));
  EXPECT_EQ(v.hosts.Codes('A'), (std::vector<int>{63, 63, 64, 64})) << "the bytes framed inside";
}
