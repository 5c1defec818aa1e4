// Graphic utilities: colour numbers, DIB blocks, palettes, blending, printing with a key colour.
#include <gtest/gtest.h>

#include <cstring>

#include "FakeLabel.h"
#include "Pictures.h"
#include "engine/core/graphics/GraphDib.h"
#include "engine/core/graphics/GraphUtils.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Dib.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace {

TEST(GraphUtils, GreyAndBrightnessNumbers) {
  struct Case {
    COLORREF in;
    int grey;
  } cases[] = {{RGB(255, 0, 0), 76}, {RGB(0, 0, 255), 29}, {RGB(0, 255, 0), 149}, {RGB(255, 255, 255), 254}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.grey);
    HBITMAP b = Picture(2, 2, [&](int, int) { return c.in; });
    CGraphUtils utils(nullptr, nullptr);
    HBITMAP g = utils.ToGray(b);
    ASSERT_NE(g, b);
    EXPECT_EQ(PixelsOf(g)[1][1], RGB(BYTE(c.grey), BYTE(c.grey), BYTE(c.grey)));
    DeleteObject(g);
    DeleteObject(b);
  }
  CGraphUtils utils(nullptr, nullptr);
  EXPECT_EQ(utils.ToGray(nullptr), nullptr);
  HBITMAP b = Picture(3, 1, [](int x, int) { return RGB(BYTE(x * 100), 10, 200); });
  HBITMAP same = CGraphUtils::ChangeBitmapBrightness(b, 0);
  EXPECT_EQ(PixelsOf(same), PixelsOf(b));
  HBITMAP white = CGraphUtils::ChangeBitmapBrightness(b, 255);
  auto whiteRows = PixelsOf(white);
  for (COLORREF c : whiteRows[0]) EXPECT_EQ(c, RGB(255, 255, 255));
  // Exponent (255 - 100) / 255 brightens: 10 -> floor((10/255)^0.6078 * 255).
  HBITMAP brighter = CGraphUtils::ChangeBitmapBrightness(b, 100);
  EXPECT_EQ(GetGValue(PixelsOf(brighter)[0][0]), CGraphUtils::GammaCorrection(10, 155.0 / 255.0));
  EXPECT_EQ(CGraphUtils::GammaCorrection(10, 155.0 / 255.0), 35);
  for (HBITMAP h : {b, same, white, brighter}) DeleteObject(h);
}

TEST(GraphUtils, DibBlocksRoundTrip) {
  HBITMAP b = Picture(7, 3, [](int x, int y) { return RGB(BYTE(x * 30), BYTE(y * 80), 5); });
  plat::HGLOBAL dib = CGraphUtils::DibFromBitmap(b, BI_RGB, 24);
  ASSERT_NE(dib, nullptr);
  auto* p = static_cast<const std::uint8_t*>(plat::GlobalLock(dib));
  EXPECT_EQ(CGraphUtils::DIBWidth(p), 7);
  EXPECT_EQ(CGraphUtils::DIBHeight(p), 3);
  EXPECT_EQ(CGraphUtils::FindDIBBits(p, plat::GlobalSize(dib)), p + 40);
  plat::GlobalUnlock(dib);
  HBITMAP back = CGraphUtils::BitmapFromDib(dib);
  EXPECT_EQ(PixelsOf(back), PixelsOf(b));
  // The top-left 4 x 2 pixels.
  plat::HGLOBAL small = CGraphUtils::ShrinkDib(dib, 4, 2);
  HBITMAP sb = CGraphUtils::BitmapFromDib(small);
  auto all = PixelsOf(b), part = PixelsOf(sb);
  ASSERT_EQ(part.size(), 2u);
  ASSERT_EQ(part[0].size(), 4u);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(part[std::size_t(y)][std::size_t(x)], all[std::size_t(y)][std::size_t(x)]);
  plat::HGLOBAL copy = CGraphUtils::MakeMemoryCopy(dib);
  EXPECT_EQ(plat::GlobalSize(copy), plat::GlobalSize(dib));
  for (plat::HGLOBAL h : {dib, small, copy}) plat::GlobalFree(h);
  for (HBITMAP h : {b, back, sb}) DeleteObject(h);
}

TEST(GraphUtils, TrueColourPalette) {
  BITMAPINFOHEADER h{40, 1, 1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  HPALETTE pal = CGraphUtils::CreateBIPalette(&h);
  ASSERT_NE(pal, nullptr);
  PALETTEENTRY e[256];
  ASSERT_EQ(GetPaletteEntries(pal, 0, 256, e), 256u);
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(CGraphUtils::ColorInTextTable(e[i].peRed, e[i].peGreen, e[i].peBlue));
  for (int i = 16; i < 256; ++i)
    EXPECT_FALSE(CGraphUtils::ColorInTextTable(e[i].peRed, e[i].peGreen, e[i].peBlue)) << i;
  EXPECT_EQ(e[16].peRed, 32);  // (0,0,0) is a fixed colour, so the cube starts at red 32
  DeleteObject(pal);
  BITMAPINFOHEADER other{40, 1, 1, 1, 16, BI_RGB, 0, 0, 0, 0, 0};
  EXPECT_EQ(CGraphUtils::CreateBIPalette(&other), nullptr);
}

TEST(GraphUtils, TransparentBlitLeavesTheBitmapAlone) {
  HBITMAP src = Picture(4, 4, [](int x, int) { return x < 2 ? RGB(200, 0, 0) : RGB(0, 0, 200); });
  auto before = PixelsOf(src);
  HDC dst = plat::gdi::CreateMemoryDC(96, 96);
  HBITMAP canvas = Picture(4, 4, [](int, int) { return RGB(0, 255, 0); });
  HGDIOBJ old = SelectObject(dst, canvas);
  // Fully transparent: the destination stays; done twice, the bitmap is the same.
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(CGraphUtils::TransparentBitBlt(dst, 0, 0, 4, 4, src, 4, 4, nullptr, 0, 0, 4, 4, 100, false, 0));
  EXPECT_EQ(GetPixel(dst, 1, 1), RGB(0, 255, 0));
  EXPECT_EQ(PixelsOf(src), before);
  // Opaque with a key colour: the key's pixels let the destination through.
  EXPECT_TRUE(CGraphUtils::TransparentBitBlt(dst, 0, 0, 4, 4, src, 4, 4, nullptr, 0, 0, 4, 4, 0, true, RGB(200, 0, 0)));
  EXPECT_EQ(GetPixel(dst, 0, 0), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dst, 3, 0), RGB(0, 0, 200));
  EXPECT_EQ(PixelsOf(src), before);
  EXPECT_EQ(CGraphUtils::TransparentBitBlt(dst, 0, -1, 4, 4, src, 4, 4, nullptr, 0, 0, 4, 4, 0, false, 0), 0);
  SelectObject(dst, old);
  DeleteDC(dst);
  DeleteObject(canvas);
  DeleteObject(src);
}

TEST(GraphUtils, PrintWithTransparentColour) {
  for (int bits : {24, 8}) {
    SCOPED_TRACE(bits);
    // Red background with a black square in the middle, printed on a blue page.
    HBITMAP pic =
        Picture(6, 6, [](int x, int y) { return x > 1 && x < 4 && y > 1 && y < 4 ? RGB(0, 0, 0) : RGB(255, 0, 0); });
    plat::HGLOBAL dib = CGraphUtils::DibFromBitmap(pic, BI_RGB, WORD(bits));
    HDC page = plat::gdi::CreatePrinterDC(203, 203, 6, 6);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT all{0, 0, 6, 6};
    FillRect(page, &all, blue);
    EXPECT_NE(CGraphUtils::PrintDibEx(page, RECT{0, 0, 5, 5}, dib, true, RGB(255, 0, 0), SRCCOPY), 0);
    // At 24 bits the key colour lets the page through; below 24 bits the picture comes
    // through both passes unchanged.
    EXPECT_EQ(GetPixel(page, 0, 0), bits == 24 ? RGB(0, 0, 255) : RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(page, 2, 2), RGB(0, 0, 0));
    DeleteObject(blue);
    DeleteDC(page);
    plat::GlobalFree(dib);
    DeleteObject(pic);
  }
}

TEST(GraphUtils, DitherModuleIsBoundOnce) {
  FakeLabel label;
  CGraphUtils g(nullptr, &label);
  std::u16string err;
  ASSERT_EQ(g.GraphInit(&err), 1);
  DitherFunction first = g.DitherEntry(0);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(g.GraphInit(&err), 1);
  EXPECT_EQ(g.DitherEntry(0), first);

  testsupport::TempFolder tmp;
  FakeLabel missing;
  missing.modules = tmp.path();
  CGraphUtils g2(nullptr, &missing);
  EXPECT_EQ(g2.GraphInit(&err), 0);
  EXPECT_EQ(err, u"Failed to load dither.dll");
  // A module of that name without the entry points.
  std::filesystem::copy_file(testsupport::BinDir() + "/JpegIO.so", tmp / "dither.so");
  CGraphUtils g3(nullptr, &missing);
  EXPECT_EQ(g3.GraphInit(&err), 0);
  EXPECT_EQ(err, u"No dither function");
}

}  // namespace

namespace {

TEST(GraphUtils, DisplayBitmapColoursMonochromePictures) {
  FakeLabel label;
  CGraphUtils g(nullptr, &label);
  HBITMAP mono = Picture(
      8, 2, [](int x, int) { return x < 4 ? RGB(0, 0, 0) : RGB(255, 255, 255); }, true);
  struct Case {
    COLORREF paper;
    bool defaultColour;
    COLORREF black, white;  // where the picture's black and white pixels end up
  } cases[] = {
      {0, false, RGB(255, 0, 0), RGB(255, 255, 255)},         // no paper colour: copied, white behind
      {RGB(0, 0, 255), false, RGB(0, 0, 0), RGB(0, 0, 255)},  // paper colour: ANDed onto the paper
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paper);
    label.paper = c.paper;
    HDC view = plat::gdi::CreateMemoryDC(96, 96);
    HBITMAP canvas = Picture(8, 2, [&](int, int) { return c.paper ? c.paper : RGB(0, 255, 0); });
    HGDIOBJ old = SelectObject(view, canvas);
    g.DisplayBitmap(view, mono, RECT{0, 0, 8, 2}, 0, c.defaultColour, false, 0, 0, false, RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(view, 1, 1), c.black);
    EXPECT_EQ(GetPixel(view, 6, 0), c.white);
    SelectObject(view, old);
    DeleteObject(canvas);
    DeleteDC(view);
  }
  DeleteObject(mono);
}

}  // namespace

namespace {

TEST(GraphUtils, DefaultPaletteGreyRamp) {
  CGraphUtils g(nullptr, nullptr);
  BITMAPINFOHEADER h{40, 4, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  HPALETTE pal = g.CreateDibPaletteFromDibData(&h, sizeof h);
  ASSERT_NE(pal, nullptr);
  PALETTEENTRY e[256];
  ASSERT_EQ(GetPaletteEntries(pal, 0, 256, e), 256u);
  const int ramp[] = {4, 8, 12, 17, 22, 28, 34, 41, 48, 56};
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(e[10 + i].peRed, ramp[i]);
    EXPECT_EQ(e[10 + i].peGreen, ramp[i]);
    EXPECT_EQ(e[10 + i].peBlue, ramp[i]);
    EXPECT_EQ(e[10 + i].peFlags, PC_NOCOLLAPSE);
  }
  EXPECT_EQ(e[9].peFlags, 0);
  EXPECT_EQ(e[245].peFlags, PC_NOCOLLAPSE);
  EXPECT_EQ(e[255].peRed, 255);
  DeleteObject(pal);
}

TEST(GraphUtils, MirroredPicturesKeepTheirDepth) {
  FakeLabel label;
  label.paper = 0;
  CGraphUtils g(nullptr, &label);
  // Red on the left, blue on the right; drawn mirrored it must stay in colour.
  HBITMAP colour = Picture(8, 2, [](int x, int) { return x < 4 ? RGB(255, 0, 0) : RGB(0, 0, 255); });
  HDC view = plat::gdi::CreateMemoryDC(96, 96);
  HBITMAP canvas = Picture(8, 2, [](int, int) { return RGB(255, 255, 255); });
  HGDIOBJ old = SelectObject(view, canvas);
  g.DisplayBitmap(view, colour, RECT{0, 0, 8, 2}, 0, false, true, 0, 0, true, 0);
  EXPECT_EQ(GetPixel(view, 1, 1), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(view, 6, 0), RGB(255, 0, 0));
  SelectObject(view, old);
  DeleteObject(canvas);
  DeleteDC(view);
  HBITMAP copy = graphics::MirroredCopy(colour);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(graphics::IsMono(copy));
  EXPECT_EQ(PixelsOf(copy)[0][0], RGB(0, 0, 255));
  DeleteObject(copy);
  HBITMAP mono = Picture(
      8, 1, [](int x, int) { return x == 0 ? RGB(0, 0, 0) : RGB(255, 255, 255); }, true);
  copy = graphics::MirroredCopy(mono);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(graphics::IsMono(copy));
  EXPECT_EQ(PixelsOf(copy)[0][7], RGB(0, 0, 0));
  EXPECT_EQ(PixelsOf(copy)[0][0], RGB(255, 255, 255));
  DeleteObject(copy);
  DeleteObject(mono);
  DeleteObject(colour);
}

}  // namespace
