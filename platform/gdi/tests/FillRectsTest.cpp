// Many rectangles in one FillRects call give the pixels of one FillRect call each: bars of
// every width sharing their rows, overlapping, empty, turned round and reaching past the
// surface, on rows alike and unlike, under each mapping, clip, world transform, brush kind
// and bitmap depth.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/FillRects.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/barcode/DcImage.h"

namespace {

enum class Setting {
  Plain,
  Uniform,       // no stripes: rows alike
  LowerStripes,  // stripes below the first bars only
  Lometric,
  Anisotropic,
  SimpleClip,
  ComplexClip,
  TurnedWorld,
  Hatched,
  Mono
};

constexpr int kSize = 160;

// A striped bitmap (rows unlike or alike) in a context set up for the setting; the pixels
// after `draw`.
std::vector<unsigned char> Drawn(Setting setting, void (*draw)(HDC, const std::vector<RECT>&, HBRUSH),
                                 const std::vector<RECT>& rects) {
  testsupport::DcImage image(kSize, kSize, setting == Setting::Mono);
  const int stripesFrom = setting == Setting::Uniform ? kSize : setting == Setting::LowerStripes ? 80 : 0;
  image.Stripe(stripesFrom, 5, 2, RGB(200, 220, 240));
  HDC dc = image.dc();
  switch (setting) {
    case Setting::Lometric:
      SetMapMode(dc, MM_LOMETRIC);
      SetViewportOrgEx(dc, 0, kSize, nullptr);
      break;
    case Setting::Anisotropic:
      SetMapMode(dc, MM_ANISOTROPIC);
      SetWindowExtEx(dc, 3, 2, nullptr);
      SetViewportExtEx(dc, 4, 3, nullptr);
      SetWindowOrgEx(dc, -5, 7, nullptr);
      break;
    case Setting::SimpleClip: {
      HRGN clip = CreateRectRgn(12, 9, 140, 120);
      SelectClipRgn(dc, clip);
      DeleteObject(clip);
      break;
    }
    case Setting::ComplexClip:
      image.ClipToTwo({0, 0, 60, kSize}, {80, 30, kSize, 90});
      break;
    case Setting::TurnedWorld:
      image.TurnWorld(30);
      break;
    default:
      break;
  }
  HBRUSH brush =
      setting == Setting::Hatched ? CreateHatchBrush(HS_DIAGCROSS, RGB(0, 90, 0)) : CreateSolidBrush(RGB(20, 30, 140));
  draw(dc, rects, brush);
  DeleteObject(brush);
  return image.Bits();
}

void OneByOne(HDC dc, const std::vector<RECT>& rects, HBRUSH brush) {
  for (const RECT& r : rects) ASSERT_EQ(FillRect(dc, &r, brush), 1);
}

void AllAtOnce(HDC dc, const std::vector<RECT>& rects, HBRUSH brush) {
  ASSERT_EQ(FillRects(dc, rects.data(), int(rects.size()), brush), 1);
}

TEST(FillRects, SamePixelsAsOneFillRectEach) {
  std::vector<RECT> bars;
  // Bars of widths 1 to 12 on the same rows, a taller guard among them, a second row of bars.
  for (int x = 2, w = 1; x + w < 150; x += w + 1 + w % 3, w = w % 12 + 1) bars.push_back({x, 10, x + w, 70});
  bars.push_back({40, 10, 42, 80});
  for (int x = 5; x < 150; x += 9) bars.push_back({x, 90, x + 1 + x % 4, 130});
  // Bar heights that are no multiple of the rows filled at a time (13 and 11 rows).
  for (int x = 3; x < 150; x += 11) bars.push_back({x, 71, x + 2 + x % 3, 84});
  for (int x = 7; x < 150; x += 13) bars.push_back({x, 131, x + 1 + x % 5, 142});
  // Overlapping, empty, turned-round corners, partly and wholly off the surface.
  bars.push_back({20, 20, 60, 30});
  bars.push_back({30, 25, 30, 60});
  bars.push_back({70, 65, 50, 40});
  bars.push_back({-10, 135, 20, 150});
  bars.push_back({150, 140, 200, 170});
  bars.push_back({300, 300, 310, 310});
  // Bars lying across, one per row band (a symbol turned a quarter).
  for (int y = 135; y < 158; y += 3) bars.push_back({60, y, 140, y + 2});
  for (Setting s : {Setting::Plain, Setting::Uniform, Setting::LowerStripes, Setting::Lometric, Setting::Anisotropic,
                    Setting::SimpleClip, Setting::ComplexClip, Setting::TurnedWorld, Setting::Hatched, Setting::Mono}) {
    SCOPED_TRACE(int(s));
    const std::vector<unsigned char> expected = Drawn(s, OneByOne, bars);
    EXPECT_EQ(Drawn(s, AllAtOnce, bars), expected);
  }
}

// A new bitmap is white, and filling it white again changes nothing; after any drawing,
// whatever way it reached the pixels, a white fill whitens it again.
TEST(FillRects, WhiteFillsWhitenAfterEveryKindOfDrawing) {
  struct Case {
    const char* what;
    void (*draw)(HDC dc, HBITMAP bitmap);
  };
  const Case cases[] = {
      {"nothing", [](HDC, HBITMAP) {}},
      {"SetPixel", [](HDC dc, HBITMAP) { SetPixel(dc, 5, 6, RGB(0, 0, 0)); }},
      {"LineTo",
       [](HDC dc, HBITMAP) {
         SelectObject(dc, GetStockObject(BLACK_PEN));
         MoveToEx(dc, 1, 1, nullptr);
         LineTo(dc, 30, 20);
       }},
      {"PatBlt", [](HDC dc, HBITMAP) { PatBlt(dc, 2, 3, 10, 10, BLACKNESS); }},
      {"FillRects",
       [](HDC dc, HBITMAP) {
         const RECT bars[] = {{1, 1, 3, 9}, {5, 1, 8, 9}};
         FillRects(dc, bars, 2, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
       }},
      {"BitBlt",
       [](HDC dc, HBITMAP) {
         HDC other = CreateCompatibleDC(nullptr);
         HBITMAP black = CreateBitmap(8, 8, 1, 1, nullptr);
         HGDIOBJ old = SelectObject(other, black);
         PatBlt(other, 0, 0, 8, 8, BLACKNESS);
         BitBlt(dc, 4, 4, 8, 8, other, 0, 0, SRCCOPY);
         SelectObject(other, old);
         DeleteObject(black);
         DeleteDC(other);
       }},
      {"SetBitmapBits",
       [](HDC, HBITMAP bitmap) {
         const std::vector<unsigned char> zeros(std::size_t(6) * 20, 0);
         SetBitmapBits(bitmap, LONG(zeros.size()), zeros.data());
       }},
      {"TextOut",
       [](HDC dc, HBITMAP) {
         SetTextColor(dc, RGB(0, 0, 0));
         TextOutW(dc, 2, 2, u"Wg", 2);
       }},
  };
  for (const Case& c : cases)
    for (int way = 0; way < 2; ++way) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(way);
      HDC dc = CreateCompatibleDC(nullptr);
      HBITMAP bitmap = CreateBitmap(40, 20, 1, 1, nullptr);
      HGDIOBJ old = SelectObject(dc, bitmap);
      c.draw(dc, bitmap);
      const RECT all{0, 0, 40, 20};
      if (way == 0)
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      else
        PatBlt(dc, 0, 0, 40, 20, WHITENESS);
      SelectObject(dc, old);
      std::vector<unsigned char> bits(std::size_t(6) * 20);
      ASSERT_EQ(GetBitmapBits(bitmap, LONG(bits.size()), bits.data()), LONG(bits.size()));
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
          ASSERT_TRUE(bits[std::size_t(y) * 6 + std::size_t(x / 8)] & (0x80 >> (x % 8))) << x << "," << y;
      DeleteObject(bitmap);
      DeleteDC(dc);
    }
}

TEST(FillRects, RefusesBadArguments) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH brush = CreateSolidBrush(0);
  const RECT r{0, 0, 1, 1};
  EXPECT_EQ(FillRects(nullptr, &r, 1, brush), 0);
  EXPECT_EQ(FillRects(dc, &r, 1, nullptr), 0);
  EXPECT_EQ(FillRects(dc, nullptr, 1, brush), 0);
  EXPECT_EQ(FillRects(dc, &r, -1, brush), 0);
  EXPECT_EQ(FillRects(dc, nullptr, 0, brush), 1);
  DeleteObject(brush);
  DeleteDC(dc);
}

}  // namespace
