// Symbols drawn through a device context keep their pixels: fingerprints of the whole
// bitmap, recorded from drawings that zxing-cpp and zbar read back (DrawTest, RoundTripTest).
// The bitmap is striped before drawing, so the spaces must leave what was there; the cases
// cover the four turns, a scaled mapping, a colour, a clip of two rectangles, a turned world
// and a monochrome bitmap. Text is off: its pixels come from the installed fonts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/barcode/BarcodeEngine/tests/DrawHelpers.h"
#include "modules/barcode/common/tests/Fingerprint.h"

namespace bce::test {
namespace {

enum class Setting { Plain, Lometric, Clipped, TurnedWorld, Mono };

struct Case {
  int line;
  unsigned code;
  std::string data;
  int rotation;
  Setting setting;
  COLORREF colour;
  std::uint64_t expected;
};

std::uint64_t DrawnFingerprint(const Case& c) {
  DcImage image(420, 420, c.setting == Setting::Mono);
  image.Stripe(0, 7, 3, RGB(200, 220, 240));
  HDC dc = image.dc();
  RECT r{10, 10, 410, 410};
  const bool across = c.rotation % 2;
  int options = 0;
  DrawFn fn = DrawFunctionFor(c.code, options);
  const int length = OVBar_CalcBarcodeLength(c.code, 30, 2, c.data.c_str(), 0, options, 10, 10);
  (across ? r.bottom : r.right) = 10 + length;
  (across ? r.right : r.bottom) = 10 + 120;
  if (c.setting == Setting::Lometric) {
    // 0.1 mm units: the same rectangle in logical units, y upward.
    SetMapMode(dc, MM_LOMETRIC);
    POINT p[2] = {{r.left, r.top}, {r.right, r.bottom}};
    DPtoLP(dc, p, 2);
    r = RECT{p[0].x, p[0].y, p[1].x, p[1].y};
  }
  if (c.setting == Setting::Clipped) image.ClipToTwo({0, 0, 150, 420}, {200, 40, 420, 100});
  if (c.setting == Setting::TurnedWorld) image.TurnWorld(40);
  const int barHeight = c.setting == Setting::Lometric ? 254 : 100;
  EXPECT_EQ(fn(dc, &r, c.rotation, c.data.c_str(), barHeight, 30, 0, options, c.colour, 10, 10), 1);
  const std::vector<unsigned char> bits = image.Bits();
  bartest::Fingerprint f;
  f.Number(r.left).Number(r.top).Number(r.right).Number(r.bottom).Bytes(bits.data(), bits.size());
  return f.Value();
}

TEST(DrawFingerprint, SymbolsKeepTheirPixels) {
  const std::string gs1 =
      "0109501101530003\xaa"
      "17150101\xaa"
      "10AB-123";
  const COLORREF navy = RGB(10, 20, 120);
  const Case cases[] = {
      {__LINE__, OVBAR_CODE128, "Orvane label 0123456789 ABCdef", 0, Setting::Plain, 0, 0x9F53A850E218ED67ull},
      {__LINE__, OVBAR_CODE128, "Orvane label 0123456789 ABCdef", 1, Setting::Plain, 0, 0x349C21E3AB9599B7ull},
      {__LINE__, OVBAR_CODE128, "Orvane label 0123456789 ABCdef", 2, Setting::Plain, 0, 0x6AAC25DF64A90B07ull},
      {__LINE__, OVBAR_CODE128, "Orvane label 0123456789 ABCdef", 3, Setting::Plain, 0, 0x99652184C734DE77ull},
      {__LINE__, OVBAR_EAN128, gs1, 0, Setting::Plain, navy, 0xF8A319EE2B95A24Full},
      {__LINE__, OVBAR_EAN13, "4006381333931", 0, Setting::Plain, 0, 0xCAEBDDFB0D806917ull},
      {__LINE__, OVBAR_EAN13, "4006381333931", 3, Setting::Plain, navy, 0x13444B0DF6A2497ull},
      {__LINE__, OVBAR_UPCE, "0123456", 1, Setting::Plain, 0, 0xBB3570A06BBA13DFull},
      {__LINE__, OVBAR_ADDON5, "52495", 0, Setting::Plain, 0, 0xE8BA3E23502DCAB7ull},
      {__LINE__, OVBAR_CODE39, "CODE 39", 0, Setting::Plain, 0, 0x198E8CCE02915078ull},
      {__LINE__, OVBAR_INTERLEAVED25, "0123456789", 2, Setting::Plain, 0, 0x315C95A2C7D0AE7Full},
      {__LINE__, OVBAR_CODABAR, "A123456B", 0, Setting::Plain, 0, 0x91FC7B90C9F349DFull},
      {__LINE__, OVBAR_CODE128, "Mapped 42", 0, Setting::Lometric, 0, 0x3026BB8A471AFEA2ull},
      {__LINE__, OVBAR_CODE128, "Mapped 42", 1, Setting::Lometric, 0, 0x74B9F2C2F780BA5ull},
      {__LINE__, OVBAR_CODE128, "Clipped 0123456789", 0, Setting::Clipped, navy, 0x5F9209EB966700CCull},
      {__LINE__, OVBAR_CODE128, "Clipped 0123456789", 1, Setting::Clipped, 0, 0xCDC35CC46B65C330ull},
      {__LINE__, OVBAR_CODE128, "Turned 42", 0, Setting::TurnedWorld, 0, 0xE0B2C0AB7CA8AF00ull},
      {__LINE__, OVBAR_CODE128, "Mono 0123", 0, Setting::Mono, 0, 0x19B6A14602CDB188ull},
      {__LINE__, OVBAR_EAN13, "4006381333931", 1, Setting::Mono, navy, 0xBEBDED97BD76798Full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::uint64_t got = DrawnFingerprint(c);
    EXPECT_EQ(got, c.expected) << "0x" << std::hex << std::uppercase << got;
  }
}

}  // namespace
}  // namespace bce::test
