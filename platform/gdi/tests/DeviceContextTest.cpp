// Device contexts: mapping, shapes to the pixel, text, monochrome rules, DIB rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/detail/DcImpl.h"
#include "platform/gdi/tests/Canvas.h"
#include "platform/text/Codepage.h"

namespace {

using plat::gdi::test::Canvas;

TEST(DeviceContext, RectangleCoversExactlyItsPixels) {
  struct Case {
    int pen;  // PS_ style
    RECT rc;
    RECT ink;  // expected
  } cases[] = {
      // A one-pixel pen: the frame's right and bottom edges are the last pixels inside.
      {PS_SOLID, {2, 3, 7, 9}, {2, 3, 7, 9}},
      {PS_SOLID, {7, 9, 2, 3}, {2, 3, 7, 9}},
      // Without a pen the fill stops one pixel short on the right and bottom.
      {PS_NULL, {2, 3, 7, 9}, {2, 3, 6, 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pen " << c.pen << " rect " << c.rc.left << "," << c.rc.top);
    Canvas cv(20, 20);
    HPEN pen = CreatePen(c.pen, 1, RGB(0, 0, 0));
    HBRUSH br = CreateSolidBrush(RGB(0, 0, 0));
    HGDIOBJ op = SelectObject(cv.dc, pen), ob = SelectObject(cv.dc, br);
    ASSERT_TRUE(Rectangle(cv.dc, c.rc.left, c.rc.top, c.rc.right, c.rc.bottom));
    RECT ink = cv.Ink();
    EXPECT_EQ(ink.left, c.ink.left);
    EXPECT_EQ(ink.top, c.ink.top);
    EXPECT_EQ(ink.right, c.ink.right);
    EXPECT_EQ(ink.bottom, c.ink.bottom);
    SelectObject(cv.dc, op);
    SelectObject(cv.dc, ob);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(br));
  }
}

TEST(DeviceContext, MappingModes) {
  HDC dc = plat::gdi::CreateMemoryDC(300, 300);
  struct Case {
    int mode;
    POINT in, out;
  } cases[] = {
      {MM_TEXT, {10, 20}, {10, 20}},          {MM_LOMETRIC, {254, -254}, {300, 300}},  // tenths of a millimetre, y up
      {MM_LOENGLISH, {100, -50}, {300, 150}}, {MM_HIMETRIC, {2540, -1270}, {300, 150}},
      {MM_TWIPS, {1440, -720}, {300, 150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    SetMapMode(dc, c.mode);
    POINT p = c.in;
    ASSERT_TRUE(LPtoDP(dc, &p, 1));
    EXPECT_EQ(p.x, c.out.x);
    EXPECT_EQ(p.y, c.out.y);
    ASSERT_TRUE(DPtoLP(dc, &p, 1));
    EXPECT_EQ(p.x, c.in.x);
    EXPECT_EQ(p.y, c.in.y);
  }
  // Isotropic keeps one scale: the larger viewport extent gives way.
  SetMapMode(dc, MM_ISOTROPIC);
  SetWindowExtEx(dc, 100, 100, nullptr);
  SetViewportExtEx(dc, 200, -50, nullptr);
  SIZE v;
  GetViewportExtEx(dc, &v);
  EXPECT_EQ(v.cx, 50);
  EXPECT_EQ(v.cy, -50);
  // Anisotropic with origins.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 10, 10, nullptr);
  SetViewportExtEx(dc, 30, 20, nullptr);
  SetWindowOrgEx(dc, 5, 5, nullptr);
  SetViewportOrgEx(dc, 100, 200, nullptr);
  POINT p{15, 15};
  LPtoDP(dc, &p, 1);
  EXPECT_EQ(p.x, 130);
  EXPECT_EQ(p.y, 220);
  // Saving and restoring brings the mapping back.
  int saved = SaveDC(dc);
  SetMapMode(dc, MM_TEXT);
  EXPECT_TRUE(RestoreDC(dc, saved));
  EXPECT_EQ(GetMapMode(dc), MM_ANISOTROPIC);
  p = POINT{15, 15};
  LPtoDP(dc, &p, 1);
  EXPECT_EQ(p.x, 130);
  DeleteDC(dc);
}

TEST(DeviceContext, WorldTransformMovesDrawing) {
  Canvas cv(40, 40);
  SetGraphicsMode(cv.dc, GM_ADVANCED);
  XFORM xf{1, 0, 0, 1, 10, 20};
  ASSERT_TRUE(SetWorldTransform(cv.dc, &xf));
  RECT r{0, 0, 5, 5};
  FillRect(cv.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  RECT ink = cv.Ink();
  EXPECT_EQ(ink.left, 10);
  EXPECT_EQ(ink.top, 20);
  EXPECT_EQ(ink.right, 15);
  EXPECT_EQ(ink.bottom, 25);
  // A quarter turn through the transform: (x, y) -> (-y, x) then moved.
  XFORM turn{0, 1, -1, 0, 30, 5};
  ASSERT_TRUE(SetWorldTransform(cv.dc, &turn));
  POINT p{4, 2};
  LPtoDP(cv.dc, &p, 1);
  EXPECT_EQ(p.x, 28);
  EXPECT_EQ(p.y, 9);
}

TEST(DeviceContext, TextOutDrawsInsideItsExtent) {
  Canvas cv(300, 80);
  HFONT f = CreateFontW(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, u"Arial");
  HGDIOBJ of = SelectObject(cv.dc, f);
  SetBkMode(cv.dc, TRANSPARENT);
  const std::u16string text = u"Hxlo";
  SIZE ext;
  ASSERT_TRUE(GetTextExtentPoint32W(cv.dc, text.data(), int(text.size()), &ext));
  EXPECT_GT(ext.cx, 30);
  EXPECT_GE(ext.cy, 30);
  ASSERT_TRUE(TextOutW(cv.dc, 10, 10, text.data(), int(text.size())));
  RECT ink = cv.Ink();
  ASSERT_GE(ink.right, 0) << "nothing drawn";
  EXPECT_GE(ink.left, 10);
  EXPECT_GE(ink.top, 10);
  EXPECT_LE(ink.right, 10 + ext.cx);
  EXPECT_LE(ink.bottom, 10 + ext.cy);
  TEXTMETRICW tm;
  ASSERT_TRUE(GetTextMetricsW(cv.dc, &tm));
  EXPECT_EQ(tm.tmHeight, ext.cy);
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
  SelectObject(cv.dc, of);
  DeleteObject(f);
}

TEST(DeviceContext, TextInABoxStaysInside) {
  struct Case {
    RECT box;
    const char16_t* text;
    int height;
    UINT format;
  } cases[] = {
      {{10, 10, 60, 30}, u"A rather long line that cannot fit", -16, DT_SINGLELINE | DT_VCENTER | DT_CENTER},
      {{5, 40, 120, 70}, u"Words wrap inside the box and the rest is cut off at its bottom", -14, DT_WORDBREAK},
      {{100, 5, 190, 25}, u"Supercalifragilisticexpialidocious", -20, DT_WORDBREAK | DT_RIGHT},
      {{20, 80, 40, 95}, u"W", -60, DT_SINGLELINE},
      {{130, 60, 195, 95}, u"two\r\nlines\nand more", -12, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(plat::Utf16ToUtf8(c.text));
    Canvas cv(200, 100);
    HFONT f = CreateFontW(c.height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, u"Liberation Sans");
    HGDIOBJ of = SelectObject(cv.dc, f);
    RECT rc = c.box;
    EXPECT_GT(DrawTextW(cv.dc, c.text, -1, &rc, c.format), 0);
    RECT ink = cv.Ink();
    ASSERT_GE(ink.right, 0) << "nothing drawn";
    EXPECT_GE(ink.left, c.box.left);
    EXPECT_GE(ink.top, c.box.top);
    EXPECT_LE(ink.right, c.box.right);
    EXPECT_LE(ink.bottom, c.box.bottom);
    // The same through clipped text output at the box's corner.
    Canvas cv2(200, 100);
    SelectObject(cv2.dc, f);
    std::u16string t(c.text);
    ASSERT_TRUE(
        ExtTextOutW(cv2.dc, c.box.left - 3, c.box.top - 4, ETO_CLIPPED, &c.box, t.data(), UINT(t.size()), nullptr));
    RECT ink2 = cv2.Ink();
    ASSERT_GE(ink2.right, 0) << "nothing drawn through the clip";
    EXPECT_GE(ink2.left, c.box.left);
    EXPECT_GE(ink2.top, c.box.top);
    EXPECT_LE(ink2.right, c.box.right);
    EXPECT_LE(ink2.bottom, c.box.bottom);
    SelectObject(cv2.dc, GetStockObject(SYSTEM_FONT));
    SelectObject(cv.dc, of);
    DeleteObject(f);
  }
}

TEST(DeviceContext, PerCharacterAdvances) {
  Canvas cv(200, 40);
  HFONT f = CreateFontW(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, u"Liberation Mono");
  HGDIOBJ of = SelectObject(cv.dc, f);
  SetBkMode(cv.dc, TRANSPARENT);
  const int dx[3] = {50, 50, 50};
  ASSERT_TRUE(ExtTextOutW(cv.dc, 10, 5, 0, nullptr, u"III", 3, dx));
  // Three strokes 50 pixels apart: ink in three separate columns.
  std::vector<int> columns;
  std::vector<std::uint8_t> rows = cv.Rows();
  for (int x = 0; x < 200; ++x) {
    bool any = false;
    for (int y = 0; y < 40; ++y) any = any || rows[(std::size_t(y) * 200 + std::size_t(x)) * 4] != 255;
    if (any && (columns.empty() || columns.back() != x - 1)) columns.push_back(x);
    if (any && !columns.empty() && columns.back() == x - 1) columns.back() = x;
  }
  ASSERT_EQ(columns.size(), 3u);
  EXPECT_NEAR(columns[1] - columns[0], 50, 1);
  EXPECT_NEAR(columns[2] - columns[1], 50, 1);
  SelectObject(cv.dc, of);
  DeleteObject(f);
}

TEST(DeviceContext, EveryByteOfAMonochromeBitmapReadsBackAsSet) {
  // every byte value once, then a last byte of which five pixels are in the bitmap
  constexpr int kWidth = 256 * 8 + 5;
  HBITMAP mono = CreateBitmap(kWidth, 2, 1, 1, nullptr);
  ASSERT_NE(mono, nullptr);
  BITMAP bm;
  ASSERT_EQ(GetObject(mono, sizeof bm, &bm), int(sizeof bm));
  std::vector<std::uint8_t> bits(std::size_t(bm.bmWidthBytes) * 2, 0);
  for (int row = 0; row < 2; ++row) {
    for (int v = 0; v < 256; ++v) bits[std::size_t(row * bm.bmWidthBytes + v)] = std::uint8_t(row ? 255 - v : v);
    bits[std::size_t(row * bm.bmWidthBytes + 256)] = row ? 0x50 : 0xA8;
  }
  ASSERT_EQ(SetBitmapBits(mono, DWORD(bits.size()), bits.data()), LONG(bits.size()));
  std::vector<std::uint8_t> back(bits.size(), 0x33);
  ASSERT_EQ(GetBitmapBits(mono, LONG(back.size()), back.data()), LONG(back.size()));
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i <= 256; ++i) {
      const std::size_t at = std::size_t(row * bm.bmWidthBytes + i);
      // the pixels past the bitmap's width are not kept
      const std::uint8_t mask = i < 256 ? 0xFF : 0xF8;
      EXPECT_EQ(back[at] & mask, bits[at] & mask) << "row " << row << " byte " << i;
    }
  DeleteObject(mono);
}

TEST(DeviceContext, MonochromeRules) {
  // A fresh memory context holds a monochrome bitmap, so compatible bitmaps are monochrome.
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateCompatibleBitmap(mem, 8, 2);
  BITMAP bm;
  ASSERT_EQ(GetObject(mono, sizeof bm, &bm), int(sizeof bm));
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(bm.bmWidthBytes, 2);
  // Left half black.
  const std::uint8_t bits[4] = {0x0F, 0x00, 0x0F, 0x00};
  EXPECT_EQ(SetBitmapBits(mono, 4, bits), 4);
  HGDIOBJ old = SelectObject(mem, mono);
  // Monochrome onto colour: black takes the text colour, white the background colour.
  Canvas cv(8, 2);
  SetTextColor(cv.dc, RGB(255, 0, 0));
  SetBkColor(cv.dc, RGB(0, 0, 255));
  ASSERT_TRUE(BitBlt(cv.dc, 0, 0, 8, 2, mem, 0, 0, SRCCOPY));
  EXPECT_EQ(cv.At(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(cv.At(7, 1), RGB(0, 0, 255));
  // Colour onto monochrome: the source's background colour becomes white.
  SetBkColor(cv.dc, RGB(255, 0, 0));
  ASSERT_TRUE(BitBlt(mem, 0, 0, 8, 2, cv.dc, 0, 0, SRCCOPY));
  std::uint8_t back[4];
  EXPECT_EQ(GetBitmapBits(mono, 4, back), 4);
  EXPECT_EQ(back[0], 0xF0);
  // A selected bitmap cannot be deleted.
  EXPECT_FALSE(DeleteObject(mono));
  SelectObject(mem, old);
  EXPECT_TRUE(DeleteObject(mono));
  DeleteDC(mem);
}

// One-bit rows read back as they were written, for widths inside one byte, across whole
// groups of eight and with a rest; bits past the width read 0.
TEST(DeviceContext, MonochromeBitsReadBackAsWritten) {
  std::uint32_t seed = 99;
  for (int width : {1, 7, 8, 9, 15, 16, 17, 31, 47, 48, 49, 64, 67, 95, 96, 97, 200}) {
    SCOPED_TRACE(width);
    const int rows = 3, rowBytes = (width + 15) / 16 * 2;
    std::vector<std::uint8_t> bits(std::size_t(rowBytes) * rows);
    for (auto& b : bits) b = std::uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
    HBITMAP mono = CreateBitmap(width, rows, 1, 1, bits.data());
    ASSERT_NE(mono, nullptr);
    std::vector<std::uint8_t> back(bits.size(), 0xAA);
    EXPECT_EQ(GetBitmapBits(mono, LONG(back.size()), back.data()), LONG(back.size()));
    for (int y = 0; y < rows; ++y)
      for (int i = 0; i < rowBytes; ++i) {
        const int inside = std::clamp(width - i * 8, 0, 8);
        const std::uint8_t mask = std::uint8_t(0xFF00 >> inside);
        EXPECT_EQ(back[std::size_t(y * rowBytes + i)], bits[std::size_t(y * rowBytes + i)] & mask)
            << "row " << y << " byte " << i;
      }
    DeleteObject(mono);
  }
}

// A bitmap made after one of its size was deleted on the thread (its pixels serve again) is
// white, whatever the deleted one held, was read as or was given; an image still shared
// with the deleted one keeps its own pixels; every new bitmap's image is as a new image is.
TEST(DeviceContext, ABitmapMadeAfterOneOfItsSizeIsNewInEveryWay) {
  const QImage fresh(48, 20, QImage::Format_RGB32);
  for (int depth : {1, 32}) {
    SCOPED_TRACE(depth);
    const int rowBytes = depth == 1 ? (48 + 15) / 16 * 2 : 48 * 4;
    std::vector<std::uint8_t> white(std::size_t(rowBytes) * 20, 0xFF);
    if (depth == 32)
      for (std::size_t i = 3; i < white.size(); i += 4) white[i] = 0;  // the fourth byte of a pixel reads 0
    QImage shared;
    const uchar* before = nullptr;
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(round);
      HBITMAP b = CreateBitmap(48, 20, 1, UINT(depth), nullptr);
      ASSERT_NE(b, nullptr);
      const QImage& img = b->data->img;
      if (round == 1) {
        EXPECT_EQ(img.constBits(), before) << "the pixels of the bitmap deleted before serve again";
      }
      before = img.constBits();
      EXPECT_EQ(img.dotsPerMeterX(), fresh.dotsPerMeterX());
      EXPECT_EQ(img.dotsPerMeterY(), fresh.dotsPerMeterY());
      EXPECT_TRUE(img.textKeys().isEmpty());
      std::vector<std::uint8_t> back(white.size(), 0xAA);
      EXPECT_EQ(GetBitmapBits(b, LONG(back.size()), back.data()), LONG(back.size()));
      EXPECT_EQ(back, white);
      // then ink, read (a monochrome one's rows kept), and the image given more than pixels
      HDC mem = CreateCompatibleDC(nullptr);
      HGDIOBJ old = SelectObject(mem, b);
      PatBlt(mem, 0, 0, 48, 20, BLACKNESS);
      SelectObject(mem, old);
      DeleteDC(mem);
      EXPECT_EQ(GetBitmapBits(b, LONG(back.size()), back.data()), LONG(back.size()));
      if (round == 1) {
        b->data->img.setDotsPerMeterX(1234);
        b->data->img.setText(QStringLiteral("seen"), QStringLiteral("yes"));
      }
      if (round == 2) shared = b->data->img;
      EXPECT_TRUE(DeleteObject(b));
    }
    ASSERT_FALSE(shared.isNull());
    HBITMAP next = CreateBitmap(48, 20, 1, UINT(depth), nullptr);
    EXPECT_EQ(shared.pixel(7, 7) & 0xFFFFFF, 0u) << "the shared image keeps its ink";
    EXPECT_EQ(next->data->img.pixel(7, 7) & 0xFFFFFF, 0xFFFFFFu);
    DeleteObject(next);
  }
}

// Pixels of any colour in a monochrome bitmap's store: every one but black (whatever its
// alpha) reads as a 1, for widths across the groups of 32, 16 and 8 pixels and a rest, read
// three times (the third gives the rows kept by the second).
TEST(DeviceContext, MonochromeBitsReadEveryColourButBlackAsWhite) {
  const QRgb colours[] = {0xFF000000, 0xFFFFFFFF, 0xFF000001, 0xFF000100, 0xFF010000, 0x00000000,
                          0x7F000000, 0xFF808080, 0x00FFFFFF, 0xFF0000FF, 0xFFFF0000, 0x01000080};
  std::uint32_t seed = 5;
  for (int width : {1, 8, 13, 16, 24, 31, 32, 33, 40, 47, 48, 63, 64, 65, 95, 96, 127, 288, 301}) {
    SCOPED_TRACE(width);
    const int rows = 4, rowBytes = (width + 15) / 16 * 2;
    HBITMAP mono = CreateBitmap(width, rows, 1, 1, nullptr);
    ASSERT_NE(mono, nullptr);
    QImage& img = mono->data->img;
    std::vector<std::uint8_t> expected(std::size_t(rowBytes) * rows, 0);
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < width; ++x) {
        // mostly black or white, as a picture is, with the other colours strewn among them
        seed = seed * 1103515245u + 12345u;
        const unsigned pick = (seed >> 16) % 40;
        const QRgb c = pick < 14 ? colours[0] : pick < 28 ? colours[1] : colours[pick % std::size(colours)];
        reinterpret_cast<QRgb*>(img.scanLine(y))[x] = c;
        if (c & 0xFFFFFF) expected[std::size_t(y * rowBytes + x / 8)] |= std::uint8_t(0x80 >> (x % 8));
      }
    for (int read = 0; read < 3; ++read) {
      std::vector<std::uint8_t> back(expected.size(), 0xAA);
      EXPECT_EQ(GetBitmapBits(mono, LONG(back.size()), back.data()), LONG(back.size()));
      EXPECT_EQ(back, expected) << "read " << read;
    }
    DeleteObject(mono);
  }
}

// A monochrome bitmap read after each kind of change gives its pixels as they are then (one
// read the same as the last one is given again without reading the pixels): every step's
// rows match the pixels told one by one.
TEST(DeviceContext, MonochromeBitsReadAfterEveryChange) {
  constexpr int kWide = 40, kHigh = 12, kRowBytes = (kWide + 15) / 16 * 2;
  HBITMAP mono = CreateBitmap(kWide, kHigh, 1, 1, nullptr);
  ASSERT_NE(mono, nullptr);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, mono);
  PatBlt(mem, 0, 0, kWide, kHigh, WHITENESS);
  HBITMAP source = CreateBitmap(kWide, kHigh, 1, 1, nullptr);
  HDC other = CreateCompatibleDC(nullptr);
  HGDIOBJ otherOld = SelectObject(other, source);
  PatBlt(other, 0, 0, kWide, kHigh, BLACKNESS);
  auto expected = [&] {
    std::vector<std::uint8_t> rows(std::size_t(kRowBytes) * kHigh, 0);
    for (int y = 0; y < kHigh; ++y)
      for (int x = 0; x < kWide; ++x)
        if (GetPixel(mem, x, y) & 0xFFFFFF) rows[std::size_t(y * kRowBytes + x / 8)] |= std::uint8_t(0x80 >> (x % 8));
    return rows;
  };
  auto read = [&] {
    std::vector<std::uint8_t> rows(std::size_t(kRowBytes) * kHigh, 0xAA);
    EXPECT_EQ(GetBitmapBits(mono, LONG(rows.size()), rows.data()), LONG(rows.size()));
    return rows;
  };
  const std::uint8_t setBits[kRowBytes * kHigh] = {0x0F, 0xF0, 0x33};
  const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  struct Step {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"nothing", [] {}},
      {"FillRect", [&] { const RECT r{2, 1, 9, 4}; FillRect(mem, &r, black); }},
      {"TextOutW", [&] { TextOutW(mem, 12, 0, reinterpret_cast<const WCHAR*>(u"Ab"), 2); }},
      {"nothing again", [] {}},
      {"SetPixel", [&] { SetPixel(mem, 39, 11, RGB(0, 0, 0)); }},
      {"BitBlt", [&] { BitBlt(mem, 30, 6, 5, 5, other, 0, 0, SRCCOPY); }},
      {"StretchBlt", [&] { StretchBlt(mem, 0, 8, 10, 3, other, 0, 0, 2, 2, SRCCOPY); }},
      {"LineTo", [&] { MoveToEx(mem, 0, 11, nullptr); LineTo(mem, 25, 11); }},
      {"PatBlt", [&] { PatBlt(mem, 20, 2, 6, 6, DSTINVERT); }},
      {"SetBitmapBits", [&] { SetBitmapBits(mono, sizeof setBits, setBits); }},
      {"drawn while selected elsewhere", [&] {
         SelectObject(mem, old);
         HDC third = CreateCompatibleDC(nullptr);
         HGDIOBJ thirdOld = SelectObject(third, mono);
         PatBlt(third, 5, 5, 3, 3, WHITENESS);
         SelectObject(third, thirdOld);
         DeleteDC(third);
         SelectObject(mem, mono);
       }},
  };
  std::vector<std::uint8_t> before = read();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    const std::vector<std::uint8_t> now = read();
    EXPECT_EQ(now, expected());
    // the second read keeps the rows, the third gives them back: both as the first
    EXPECT_EQ(read(), now);
    EXPECT_EQ(read(), now);
    if (std::string(step.what).rfind("nothing", 0) != 0) {
      EXPECT_NE(now, before) << "the step changed nothing";
    }
    before = now;
  }
  SelectObject(other, otherOld);
  DeleteDC(other);
  DeleteObject(source);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(mono);
}

TEST(DeviceContext, RasterOperations) {
  struct Case {
    DWORD rop;
    COLORREF src, dst, want;
  } cases[] = {
      {SRCCOPY, RGB(10, 20, 30), RGB(200, 200, 200), RGB(10, 20, 30)},
      {SRCAND, RGB(0xF0, 0x0F, 0xFF), RGB(0x3C, 0x3C, 0x00), RGB(0x30, 0x0C, 0x00)},
      {SRCPAINT, RGB(0xF0, 0x0F, 0x00), RGB(0x0C, 0x30, 0x00), RGB(0xFC, 0x3F, 0x00)},
      {SRCINVERT, RGB(0xFF, 0x00, 0x0F), RGB(0x0F, 0x0F, 0x0F), RGB(0xF0, 0x0F, 0x00)},
      {NOTSRCCOPY, RGB(0xFF, 0x00, 0x0F), RGB(1, 2, 3), RGB(0x00, 0xFF, 0xF0)},
      {DSTINVERT, RGB(1, 2, 3), RGB(0xFF, 0x00, 0x0F), RGB(0x00, 0xFF, 0xF0)},
      {WHITENESS, RGB(1, 2, 3), RGB(4, 5, 6), RGB(255, 255, 255)},
      {BLACKNESS, RGB(1, 2, 3), RGB(4, 5, 6), RGB(0, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.rop);
    Canvas s(4, 4), d(4, 4);
    RECT r{0, 0, 4, 4};
    HBRUSH bs = CreateSolidBrush(c.src), bd = CreateSolidBrush(c.dst);
    FillRect(s.dc, &r, bs);
    FillRect(d.dc, &r, bd);
    ASSERT_TRUE(BitBlt(d.dc, 0, 0, 4, 4, s.dc, 0, 0, c.rop));
    EXPECT_EQ(d.At(2, 2), c.want);
    DeleteObject(bs);
    DeleteObject(bd);
  }
}

TEST(DeviceContext, StretchMirrorsWithNegativeWidth) {
  Canvas s(4, 1), d(4, 1);
  SetPixel(s.dc, 0, 0, RGB(0, 0, 0));
  ASSERT_TRUE(StretchBlt(d.dc, 3, 0, -4, 1, s.dc, 0, 0, 4, 1, SRCCOPY));
  EXPECT_EQ(d.At(3, 0), RGB(0, 0, 0));
  EXPECT_EQ(d.At(0, 0), RGB(255, 255, 255));
}

// A symbol's modules (one pixel each, on a monochrome bitmap cleared with WHITENESS)
// stretched four times onto a monochrome and a colour surface, mirrored and not, inside a
// clip rectangle: each device pixel takes its module's colour, nothing outside the clip.
TEST(DeviceContext, StretchedModulesFillTheirCellsInsideTheClip) {
  constexpr int kModules = 3, kScale = 4, kSide = kModules * kScale;
  const bool dark[kModules][kModules] = {{true, false, true}, {false, true, false}, {true, true, false}};
  Canvas modules(kModules, kModules, 96, true);
  ASSERT_TRUE(PatBlt(modules.dc, 0, 0, kModules, kModules, BLACKNESS));
  ASSERT_TRUE(PatBlt(modules.dc, 0, 0, kModules, kModules, WHITENESS));
  EXPECT_EQ(modules.At(1, 1), RGB(255, 255, 255));
  for (int y = 0; y < kModules; ++y)
    for (int x = 0; x < kModules; ++x)
      if (dark[y][x]) SetPixel(modules.dc, x, y, RGB(0, 0, 0));
  for (bool mono : {true, false})
    for (bool mirror : {false, true}) {
      SCOPED_TRACE(testing::Message() << "mono " << mono << ", mirror " << mirror);
      Canvas d(kSide + 2, kSide + 2, 96, mono);
      RECT all{0, 0, kSide + 2, kSide + 2};
      HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
      FillRect(d.dc, &all, grey);
      DeleteObject(grey);
      const COLORREF around = d.At(0, 0);
      HRGN clip = CreateRectRgn(1, 1, kSide, kSide + 1);  // the last column left out
      SelectClipRgn(d.dc, clip);
      DeleteObject(clip);
      ASSERT_TRUE(mirror ? StretchBlt(d.dc, kSide, 1, -kSide, kSide, modules.dc, 0, 0, kModules, kModules, SRCCOPY)
                         : StretchBlt(d.dc, 1, 1, kSide, kSide, modules.dc, 0, 0, kModules, kModules, SRCCOPY));
      for (int y = 0; y < kSide + 2; ++y)
        for (int x = 0; x < kSide + 2; ++x) {
          const int i = x - 1, j = y - 1;
          COLORREF want = around;
          if (i >= 0 && j >= 0 && i < kSide - 1 && j < kSide) {
            const int m = mirror ? kModules - 1 - i / kScale : i / kScale;
            want = dark[j / kScale][m] ? RGB(0, 0, 0) : RGB(255, 255, 255);
          }
          ASSERT_EQ(d.At(x, y), want) << x << "," << y;
        }
    }
}

// A picture shrunk, copied and enlarged with each stretch mode that combines pixels, mirrored
// and not, onto a monochrome and a colour surface, some of it past the surface's edge: drawn
// without a clip, it comes out as drawn inside a clip of several rectangles that leaves all
// of it in.
TEST(DeviceContext, AStretchedPictureComesOutAsInsideAnyClip) {
  constexpr int kW = 23, kH = 17, kSide = 40;
  std::uint32_t seed = 12345;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (bool monoSource : {true, false}) {
    Canvas picture(kW, kH, 96, monoSource);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const auto r = next();
        SetPixel(picture.dc, x, y, monoSource ? (r & 1 ? RGB(0, 0, 0) : RGB(255, 255, 255)) : RGB(r & 255, r >> 7, 99));
      }
    const struct {
      int x, y, w, h;
    } targets[] = {{1, 1, 11, 7},    {5, 3, 23, 5},  {2, 2, 7, 17},  {20, 12, -9, 6}, {3, 15, 12, -8},
                   {30, 30, 19, 13}, {1, 1, kW, kH}, {2, 3, 35, 30}, {36, 4, -33, 20}};
    // the whole picture, the picture mirrored, and a part of it with some past its edges
    const RECT sources[] = {{0, 0, kW, kH}, {kW - 1, 0, -kW, kH}, {-3, -2, kW + 5, kH + 4}};
    for (const RECT& from : sources)
      for (int mode : {BLACKONWHITE, WHITEONBLACK})
        for (bool monoTarget : {true, false})
          for (const auto& t : targets) {
            SCOPED_TRACE(testing::Message() << "source mono " << monoSource << " from " << from.left << "," << from.top
                                            << ", mode " << mode << ", target mono " << monoTarget << ", " << t.x << ","
                                            << t.y << " " << t.w << "x" << t.h);
            Canvas plain(kSide, kSide, 96, monoTarget), clipped(kSide, kSide, 96, monoTarget);
            for (Canvas* c : {&plain, &clipped}) {
              PatBlt(c->dc, 0, 0, kSide, kSide, monoTarget ? WHITENESS : BLACKNESS);
              SetStretchBltMode(c->dc, mode);
            }
            // all but the corner pixel, which nothing is drawn over
            HRGN clip = CreateRectRgn(1, 0, kSide, kSide), side = CreateRectRgn(0, 1, 1, kSide);
            CombineRgn(clip, clip, side, RGN_OR);
            SelectClipRgn(clipped.dc, clip);
            DeleteObject(clip);
            DeleteObject(side);
            for (Canvas* c : {&plain, &clipped})
              ASSERT_TRUE(StretchBlt(c->dc, t.x, t.y, t.w, t.h, picture.dc, from.left, from.top, from.right,
                                     from.bottom, SRCCOPY));
            // each surface read once; a pixel's colour is its first three bytes
            const std::vector<std::uint8_t> want = plain.Rows(), got = clipped.Rows();
            for (std::size_t at = 0; at < want.size(); at += 4)
              ASSERT_TRUE(std::equal(want.begin() + std::ptrdiff_t(at), want.begin() + std::ptrdiff_t(at + 3),
                                     got.begin() + std::ptrdiff_t(at)))
                  << at / 4 % kSide << "," << at / 4 / kSide;
          }
  }
}

TEST(DeviceContext, PrinterResolution) {
  HDC p = plat::gdi::CreatePrinterDC(203, 203, 812, 1218, 5, 7);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(GetDeviceCaps(p, LOGPIXELSX), 203);
  EXPECT_EQ(GetDeviceCaps(p, HORZRES), 812);
  EXPECT_EQ(GetDeviceCaps(p, PHYSICALOFFSETY), 7);
  EXPECT_EQ(GetDeviceCaps(p, PHYSICALHEIGHT), 1218 + 14);
  EXPECT_EQ(GetDeviceCaps(p, TECHNOLOGY), DT_RASPRINTER);
  SetMapMode(p, MM_LOMETRIC);
  // 25.4 mm at 203 dpi.
  POINT pt{254, -254};
  LPtoDP(p, &pt, 1);
  EXPECT_EQ(pt.x, 203);
  EXPECT_EQ(pt.y, 203);
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
  ReleaseDC(nullptr, screen);
  DeleteDC(p);
}

}  // namespace
