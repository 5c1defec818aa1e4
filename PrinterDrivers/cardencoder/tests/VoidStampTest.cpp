#include <gtest/gtest.h>

#include <QImage>

#include "PrinterDrivers/cardencoder/VoidStamp.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/QtBridge.h"
#include "testsupport/FontFaces.h"
#include "testsupport/TempFolder.h"

namespace cardenc::test {
namespace {

bool Ink(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

TEST(VoidStampTest, OneBitStampReadsAsVoid) {
  ASSERT_EQ(testsupport::MissingFaces("Liberation Sans"), "");
  HBITMAP stamp = MakeVoidTextBitmap();
  ASSERT_TRUE(stamp);
  BITMAP info{};
  ASSERT_EQ(GetObject(stamp, sizeof info, &info), int(sizeof info));
  EXPECT_EQ(info.bmWidth, 500);
  EXPECT_EQ(info.bmHeight, 300);
  EXPECT_EQ(info.bmBitsPixel, 1);

  const QImage image = plat::gdi::ImageFromBitmap(stamp);
  // the letters stand in the top band, from the left edge; white everywhere else
  int left = 500, right = 0, bottom = 0, gaps = 0, lastInk = -1, narrowestGap = 500;
  bool inLetter = false;
  for (int x = 0; x < 500; ++x) {
    bool column = false;
    for (int y = 0; y < 300; ++y) {
      if (!Ink(image, x, y)) continue;
      column = true;
      left = std::min(left, x), right = std::max(right, x), bottom = std::max(bottom, y);
    }
    if (inLetter && !column) ++gaps;
    if (column && !inLetter && lastInk >= 0) narrowestGap = std::min(narrowestGap, x - lastInk);
    if (column) lastInk = x;
    inLetter = column;
  }
  EXPECT_LT(left, 20);
  EXPECT_LT(bottom, 150);
  EXPECT_GT(right, 300);
  EXPECT_EQ(gaps, 4);  // four letters apart, the last one's gap before the white right part
  EXPECT_GT(narrowestGap, 30);  // a blank between each two

  testsupport::TempFolder folder;
  // tesseract reads a picture with a margin around the text better than one cut at its edge
  QImage framed(700, 400, QImage::Format_RGB32);
  framed.fill(Qt::white);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 500; ++x)
      if (Ink(image, x, y)) framed.setPixel(x + 100, y + 50, qRgb(0, 0, 0));
  ASSERT_TRUE(framed.save(QString::fromStdString((folder / "stamp.png").string())));
  std::string read = testsupport::RunCommand("tesseract " + testsupport::ShellQuote((folder / "stamp.png").string()) +
                                             " stdout --psm 7 2>/dev/null");
  // the blanks between single letters are not words to tesseract: it reads the letters
  std::erase_if(read, [](char c) { return c == ' ' || c == '\n' || c == '\f'; });
  EXPECT_EQ(read, "VOID");

  // a second stamp is a bitmap of its own
  HBITMAP second = MakeVoidTextBitmap();
  ASSERT_TRUE(second);
  EXPECT_NE(second, stamp);
  DeleteObject(stamp);
  EXPECT_EQ(plat::gdi::ImageFromBitmap(second), image);
  DeleteObject(second);
}

}  // namespace
}  // namespace cardenc::test
