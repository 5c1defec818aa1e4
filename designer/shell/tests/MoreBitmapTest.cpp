// The "More Bitmap" dialog on a graphic field of a test label: the threshold conversion
// counted against PIL on the same picture, the size line, the control states, and the
// label's field put back exactly after Cancel.
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QSlider>
#include <memory>

#include "designer/shell/MoreBitmap.h"
#include "designer/shell/MoreBitmapPictures.h"
#include "engine/fields/FldGraphic.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/gdi/QtBridge.h"
#include "platform/memory/GlobalMem.h"
#include "testsupport/TempFolder.h"
#include "ui/sheet/ControlIds.h"
#include "ui/tests/UiTestApp.h"

namespace morebitmaptest {

// A picture whose channels run through many sums: red across, green down, blue both.
QImage Gradient(int w = 64, int h = 48) {
  // At the default 64 x 48 no channel wraps: the last pixel is red 63 * 4 = 252, green 47 * 5 =
  // 235, blue (63 + 47) * 2 = 220. A larger picture would start the ramps again through the
  // modulo.
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 4 % 256, y * 5 % 256, (x + y) * 2 % 256));
  // The five fixed pixels overwrite the start of the top row after the ramps are drawn, so they
  // must come last. The threshold test reads four of them back by position.
  img.setPixel(0, 0, qRgb(0, 0, 0));
  img.setPixel(1, 0, qRgb(1, 1, 0));  // channel sum 2: black at every threshold
  img.setPixel(2, 0, qRgb(1, 1, 1));  // channel sum 3: white at 255
  img.setPixel(3, 0, qRgb(128, 128, 127));  // average 127
  img.setPixel(4, 0, qRgb(128, 128, 128));  // average 128
  return img;
}

// Converting to RGB32 first lets a one-bit picture be compared by colour whatever its palette
// order. Each comparison adds 1 or 0 to the count.
int WhiteCount(HBITMAP mono) {
  const QImage img = plat::gdi::ImageFromBitmap(mono).convertToFormat(QImage::Format_RGB32);
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == qRgb(255, 255, 255);
  return n;
}

// An independent count made by a Python script: a pixel is white when 255 minus its floored
// channel average is below the threshold. At 128, an average of 128 gives 127 and counts as white,
// while 127 gives 128 and does not.
int PilWhiteCount(const std::string& png, int threshold) {
  const std::string script =
      "from PIL import Image\n"
      "import sys\n"
      "im = Image.open(sys.argv[1]).convert('RGB')\n"
      "t = int(sys.argv[2])\n"
      "print(sum(1 for p in im.getdata() if 255 - (p[0] + p[1] + p[2]) // 3 < t))\n";
  testsupport::TempFolder dir;
  const std::string py = (dir / "count.py").string();
  FILE* f = std::fopen(py.c_str(), "w");
  std::fputs(script.c_str(), f);
  // Closing flushes the script to disk before Python is started on it.
  std::fclose(f);
  return std::atoi(testsupport::RunCommand("/usr/bin/python3 " + testsupport::ShellQuote(py) + " " +
                                           testsupport::ShellQuote(png) + " " + std::to_string(threshold))
                       .c_str());
}

// Both sides start from one picture: PNG is lossless, so PIL reads the same channel values that
// went into the bitmap.
TEST(MoreBitmapPictures, ThresholdsCountAsPilCountsThem) {
  uitest::EnsureApp();
  const QImage picture = Gradient();
  testsupport::TempFolder dir;
  const std::string png = (dir / "gradient.png").string();
  ASSERT_TRUE(picture.save(QString::fromStdString(png)));
  const plat::gdi::OwnedBitmap colour(plat::gdi::BitmapFromImage(picture));
  ASSERT_TRUE(morebitmap::IsColour(colour.get()));
  // The list holds both ends of the range and 128, the one value here that separates the pixels of
  // average 127 and 128. At 1 the count is still 0, as the brightest average is 707 / 3 = 235 and
  // 255 - 235 = 20 is not below 1.
  for (int t : {0, 1, 64, 128, 200, 255}) {
    SCOPED_TRACE(t);
    const plat::gdi::OwnedBitmap mono(morebitmap::MakeMonochrome(colour.get(), t));
    ASSERT_TRUE(mono);
    EXPECT_FALSE(morebitmap::IsColour(mono.get()));
    const int ours = WhiteCount(mono.get());
    EXPECT_EQ(ours, PilWhiteCount(png, t));
    if (t == 0) {
      EXPECT_EQ(ours, 0);
    }
    const QImage img = plat::gdi::ImageFromBitmap(mono.get()).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(img.pixel(1, 0), qRgb(0, 0, 0));  // sum 2
    // Sum 3 averages 1, and 255 - 1 = 254 is below 255 but not below 200, the next lower threshold
    // in the list.
    EXPECT_EQ(img.pixel(2, 0) == qRgb(255, 255, 255), t == 255);  // sum 3
    EXPECT_EQ(img.pixel(3, 0) == qRgb(255, 255, 255), t > 128);   // average 127
    EXPECT_EQ(img.pixel(4, 0) == qRgb(255, 255, 255), t > 127);   // average 128
  }
}

TEST(MoreBitmapPictures, SizeLineInKilobytesUpToOneMegabyte) {
  struct Case {
    int w, h;
    std::size_t bytes;
    const char16_t* line;
  };
  // 5000 / 1024 is 4.88, shown as 4.9. Exactly 1048576 bytes still reads in Kb, and one byte more
  // switches to Mb and shows 1.1, so the Mb figure is rounded up rather than to the nearest tenth.
  const Case cases[] = {
      {64, 48, 5000, u"64 x 48 - 4.9 Kb"},
      {100, 10, 1048576, u"100 x 10 - 1024.0 Kb"},
      {100, 10, 1048577, u"100 x 10 - 1.1 Mb"},
      {2000, 500, 3000000, u"2000 x 500 - 2.9 Mb"},
  };
  for (const Case& c : cases) EXPECT_EQ(morebitmap::SizeLine(c.w, c.h, c.bytes), c.line);
}

TEST(MoreBitmapPictures, FitAndFlags) {
  // 200 x 100 has to be halved to fit a width of 100, giving 100 x 50, and the 50 rows left over
  // are split into 25 above and 25 below.
  const RECT wide = morebitmap::FitRectToAspect(RECT{0, 0, 200, 100}, RECT{0, 0, 100, 100});
  EXPECT_EQ(wide.left, 0);
  EXPECT_EQ(wide.right, 100);
  EXPECT_EQ(wide.top, 25);
  EXPECT_EQ(wide.bottom, 75);
  // 50 x 100 already fits the height, so the width stays 50 and is centred: 10 + (100 - 50) / 2 =
  // 35. The target's offset of 10 has to be carried into the result.
  const RECT tall = morebitmap::FitRectToAspect(RECT{0, 0, 50, 100}, RECT{10, 10, 110, 110});
  EXPECT_EQ(tall.left, 35);
  EXPECT_EQ(tall.right, 85);
  // A difference of exactly 2 in both directions still counts as the same size; 3 in one direction
  // is enough to differ.
  EXPECT_FALSE(morebitmap::SizeDiffers(SIZE{66, 50}, SIZE{64, 48}));
  EXPECT_TRUE(morebitmap::SizeDiffers(SIZE{67, 48}, SIZE{64, 48}));
  EXPECT_TRUE(morebitmap::RatioKept(SIZE{128, 96}, SIZE{64, 48}));
  EXPECT_FALSE(morebitmap::RatioKept(SIZE{128, 48}, SIZE{64, 48}));
}

// A graphic field with an embedded picture on a test label, and the sheet's copy of it.
struct GraphicLabel : labeltest::LabelFixture {
  GraphicLabel(const QImage& picture, RECT box, bool mono = false) {
    uitest::EnsureApp();
    RegisterGraphicFieldType();
    field = new CFldGraphic(label.get());
    field->SetFieldName(u"Logo");
    field->Record().box = box;
    field->SetPicture(plat::gdi::BitmapFromImage(picture, mono));
    label->AddFieldEx(field, 0, 0);
    // Cloned last, once the name, box and picture are set, so that the copy starts out equal to
    // the label's field.
    edited.reset(static_cast<CFldGraphic*>(field->CloneField(label.get())));
  }
  std::u16string Description() {
    long length = 0;
    plat::GlobalHolder text(field->GetFieldDescriptionToText(&length));
    const auto* p = static_cast<const char*>(plat::GlobalLock(text.get()));
    // The length returned by the field is not used: the text is taken up to its terminating zero,
    // and a failed lock gives an empty string.
    std::u16string out(p, p + (p ? std::strlen(p) : 0));
    plat::GlobalUnlock(text.get());
    // The picture travels as a token of a memory block made for each description: the
    // bytes behind it are compared on their own.
    const auto token = out.find(u"<Bitmap,");
    if (token != std::u16string::npos) {
      // Searching from token + 8 skips the comma inside the eight-character tag, so the cut starts
      // at the next one and stops before the bracket: "<Bitmap,A,B>" becomes "<Bitmap,A>".
      const auto comma = out.find(u',', token + 8), end = out.find(u'>', token);
      if (comma != std::u16string::npos && end != std::u16string::npos) out.erase(comma, end - comma);
    }
    return out;
  }
  std::vector<std::uint8_t> Bytes(CFldGraphic* f) {
    BITMAP d{};
    return CFldGraphic::PictureBytes(f->Picture(), &d);
  }
  // Stands in for the dialog's text lookup. Only the numbers that make up the window titles
  // checked below have text; the rest come back empty.
  static std::u16string Text(int number) {
    if (number == 988) return u"Monochrome";
    if (number == 217) return u"Colour";
    if (number == 980) return u"More Bitmap";
    return {};
  }
  // A plain pointer that this struct never deletes, unlike the clone, which is destroyed before
  // the base that holds the label.
  CFldGraphic* field;
  std::unique_ptr<CFldGraphic> edited;
};

QPushButton* Button(QDialog& d, int id) { return ui::Control<QPushButton>(&d, id); }

TEST(MoreBitmap, MonochromePictureCannotBeConvertedAndSaysSo) {
  GraphicLabel g(Gradient(), RECT{100, 50, 164, 98}, true);
  CMoreBitmap d(g.edited.get(), g.field, g.label.get(), &GraphicLabel::Text);
  EXPECT_EQ(d.windowTitle(), "More Bitmap - Monochrome");
  EXPECT_FALSE(Button(d, CMoreBitmap::kConvert)->isEnabled());
  GraphicLabel c(Gradient(), RECT{100, 50, 164, 98});
  CMoreBitmap colour(c.edited.get(), c.field, c.label.get(), &GraphicLabel::Text);
  EXPECT_EQ(colour.windowTitle(), "More Bitmap - Colour");
  EXPECT_TRUE(Button(colour, CMoreBitmap::kConvert)->isEnabled());
}

TEST(MoreBitmap, AdjustOnlyWhenThePrintedSizeDiffersByMoreThanTwoPixels) {
  struct Case {
    RECT box;
    bool adjust, restore;
  };
  // Against the 64 x 48 picture the boxes measure 66 x 50, 67 x 48 and 128 x 48. The second shows
  // that 3 extra pixels of width enable Adjust while the ratio still passes as kept; doubling the
  // width alone breaks it.
  const Case cases[] = {{{100, 50, 166, 100}, false, false}, {{100, 50, 167, 98}, true, false},
                        {{100, 50, 228, 98}, true, true}};
  for (const Case& c : cases) {
    GraphicLabel g(Gradient(), c.box);
    CMoreBitmap d(g.edited.get(), g.field, g.label.get(), &GraphicLabel::Text);
    EXPECT_EQ(Button(d, CMoreBitmap::kAdjust)->isEnabled(), c.adjust);
    EXPECT_EQ(Button(d, CMoreBitmap::kRestoreRatio)->isEnabled(), c.restore);
  }
}

TEST(MoreBitmap, CancelAfterSeveralAdjustmentsLeavesTheLabelFieldExactly) {
  GraphicLabel g(Gradient(), RECT{100, 50, 228, 98});
  // Text, picture bytes and box are recorded before the dialog exists, because it works on the
  // label's own field while open.
  const std::u16string description = g.Description();
  const std::vector<std::uint8_t> bytes = g.Bytes(g.field);
  const RECT box = g.field->Record().box;
  {
    // The inner scope destroys the dialog before the final comparisons, so whatever its destructor
    // does to the field is covered too.
    CMoreBitmap d(g.edited.get(), g.field, g.label.get(), &GraphicLabel::Text);
    Button(d, CMoreBitmap::kAdjust)->click();  // 128 x 48, shown on the label
    // Proves that the field really was changed, without which the equality after Cancel would show
    // nothing.
    EXPECT_NE(g.Bytes(g.field), bytes);
    Button(d, CMoreBitmap::kRestoreRatio)->click();
    Button(d, CMoreBitmap::kConvert)->click();
    EXPECT_TRUE(d.Converting());
    EXPECT_FALSE(Button(d, CMoreBitmap::kCancel)->isEnabled());
    ui::Control<QSlider>(&d, CMoreBitmap::kThreshold)->setValue(60);
    // Saving has to come before Cancel: the button is disabled during conversion, and click() does
    // nothing on a disabled button.
    Button(d, CMoreBitmap::kSave)->click();
    EXPECT_FALSE(morebitmap::IsColour(d.Working()));
    Button(d, CMoreBitmap::kCancel)->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
  }
  EXPECT_EQ(g.Description(), description);
  EXPECT_EQ(g.Bytes(g.field), bytes);
  EXPECT_EQ(g.field->Record().box.right, box.right);
  EXPECT_EQ(g.field->Record().box.bottom, box.bottom);
}

TEST(MoreBitmap, OkGivesTheSheetsCopyThePictureAndTheLabelFieldStays) {
  GraphicLabel g(Gradient(), RECT{100, 50, 228, 98});
  const std::vector<std::uint8_t> bytes = g.Bytes(g.field);
  CMoreBitmap d(g.edited.get(), g.field, g.label.get(), &GraphicLabel::Text);
  Button(d, CMoreBitmap::kAdjust)->click();
  Button(d, CMoreBitmap::kOk)->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  BITMAP bm{};
  // GetObject returns 0 on failure, and the assertion then stops the test before the zeroed
  // structure is read.
  ASSERT_NE(GetObject(g.edited->Picture(), sizeof bm, &bm), 0);
  EXPECT_EQ(bm.bmWidth, 128);
  EXPECT_EQ(bm.bmHeight, 48);
  // The adjusted bitmap takes the size of the box, 228 - 100 = 128 by 98 - 50 = 48, so the box
  // itself keeps its width.
  EXPECT_EQ(g.edited->Record().box.right - g.edited->Record().box.left, 128);
  // Even when accepted, the change shown on the label during Adjust is undone there; only the
  // clone carries the new picture.
  EXPECT_EQ(g.Bytes(g.field), bytes);
}

}  // namespace morebitmaptest
