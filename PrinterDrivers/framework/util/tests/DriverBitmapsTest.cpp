// Bitmap files written here are read by Qt's own BMP reader, and Qt's files are read here.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstring>

#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/framework/util/DriverBitmaps.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace drvutil;

// A 3 x 2 DIB of 8 bits with a four-colour table: red, green, blue, white.
plat::HGLOBAL SmallDib() {
  const std::size_t stride = 4, table = 4 * 4;
  plat::HGLOBAL h = plat::GlobalAlloc(plat::GHND, sizeof(BITMAPINFOHEADER) + table + stride * 2);
  auto* bytes = static_cast<std::uint8_t*>(plat::GlobalLock(h));
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = 3;
  header.biHeight = 2;
  header.biPlanes = 1;
  header.biBitCount = 8;
  header.biClrUsed = 4;
  header.biSizeImage = stride * 2;
  std::memcpy(bytes, &header, sizeof header);
  const std::uint8_t colours[16] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
  std::memcpy(bytes + sizeof header, colours, sizeof colours);
  const std::uint8_t rows[8] = {0, 1, 2, 0, 3, 3, 0, 0};  // bottom row first
  std::memcpy(bytes + sizeof header + table, rows, sizeof rows);
  plat::GlobalUnlock(h);
  return h;
}

TEST(DriverBitmaps, SavedFileReadsBackInQt) {
  EnsureDialogTestApp();
  testsupport::TempFolder tmp;
  plat::HGLOBAL dib = SmallDib();
  const auto file = tmp / "small.bmp";
  ASSERT_EQ(SaveDibFile(dib, file.c_str()), 1);
  QImage image(QString::fromStdString(file.string()), "BMP");
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(3, 2));
  EXPECT_EQ(QColor(image.pixel(0, 1)), QColor(Qt::red));  // the bottom row
  EXPECT_EQ(QColor(image.pixel(2, 1)), QColor(Qt::blue));
  EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(Qt::white));

  HPALETTE palette = CreateDibPalette(dib);
  ASSERT_TRUE(palette);
  PALETTEENTRY entries[8] = {};
  EXPECT_EQ(GetPaletteEntries(palette, 0, 8, entries), 4u);
  EXPECT_EQ(entries[1].peGreen, 255);
  DeleteObject(palette);
  EXPECT_EQ(SaveDibFile(nullptr, file.c_str()), 0);
  plat::GlobalFree(dib);
}

TEST(DriverBitmaps, QtsFileLoadsAndStretches) {
  EnsureDialogTestApp();
  testsupport::TempFolder tmp;
  QImage image(5, 4, QImage::Format_RGB32);
  image.fill(Qt::green);
  const auto file = tmp / "qt.bmp";
  ASSERT_TRUE(image.save(QString::fromStdString(file.string()), "BMP"));
  HBITMAP bitmap = LoadBitmapFile(file.c_str());
  ASSERT_TRUE(bitmap);
  BITMAP info{};
  ASSERT_TRUE(GetObject(bitmap, sizeof info, &info));
  EXPECT_EQ(info.bmWidth, 5);
  EXPECT_EQ(info.bmHeight, 4);
  HBITMAP wide = StretchBitmapCopy(bitmap, 10, 2);  // the old one is deleted
  ASSERT_TRUE(wide);
  ASSERT_TRUE(GetObject(wide, sizeof info, &info));
  EXPECT_EQ(info.bmWidth, 10);
  EXPECT_EQ(info.bmHeight, 2);
  DeleteObject(wide);
  EXPECT_EQ(LoadBitmapFile((tmp / "none.bmp").c_str()), nullptr);
  tmp.Write("text.bmp", "not a bitmap at all");
  EXPECT_EQ(LoadBitmapFile((tmp / "text.bmp").c_str()), nullptr);
  EXPECT_EQ(PixelsToFontHeight(12), -9);  // 96 pixels per inch
}

}  // namespace

namespace {

// A 4 x 1 screen bitmap of pure red, red off by 9 in sum, red off by 25, and blue.
HBITMAP RedShades() {
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 1);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  SetPixel(dc, 0, 0, RGB(255, 0, 0));
  SetPixel(dc, 1, 0, RGB(250, 4, 0));
  SetPixel(dc, 2, 0, RGB(240, 10, 0));
  SetPixel(dc, 3, 0, RGB(0, 0, 255));
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

std::vector<COLORREF> Pixels(HBITMAP bitmap) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  std::vector<COLORREF> out;
  for (int x = 0; x < 4; ++x) out.push_back(GetPixel(dc, x, 0) & 0xFFFFFF);
  SelectObject(dc, old);
  DeleteDC(dc);
  return out;
}

TEST(DriverBitmaps, ReplaceBitmapColorTakesPixelsWithinTheTolerance) {
  EnsureDialogTestApp();
  const COLORREF grey = RGB(192, 192, 192), red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
  struct Case {
    int tolerance;
    std::vector<COLORREF> expected;
  } cases[] = {
      {0, {red, RGB(250, 4, 0), RGB(240, 10, 0), blue}},
      {1, {grey, RGB(250, 4, 0), RGB(240, 10, 0), blue}},
      {10, {grey, grey, RGB(240, 10, 0), blue}},
      {kReplaceColourTolerance, {grey, grey, RGB(240, 10, 0), blue}},
      {26, {grey, grey, grey, blue}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tolerance);
    HBITMAP source = RedShades();
    HBITMAP copy = ReplaceBitmapColor(source, grey, red, c.tolerance, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Pixels(copy), c.expected);
    EXPECT_EQ(Pixels(source)[0], red);  // kept, and unchanged
    DeleteObject(copy);
    DeleteObject(source);
  }
  HBITMAP copy = ReplaceBitmapColor20(RedShades(), grey, red);  // the source goes with it
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Pixels(copy), (std::vector<COLORREF>{grey, grey, RGB(240, 10, 0), blue}));
  DeleteObject(copy);
  EXPECT_EQ(ReplaceBitmapColorDelete(nullptr, grey, red, 5), nullptr);
}

}  // namespace
