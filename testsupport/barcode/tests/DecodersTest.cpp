// The decoders themselves, on symbols that libzxing's own writer makes.
#include <gtest/gtest.h>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include "testsupport/barcode/Decoders.h"

using namespace testsupport;

namespace {
GreyImage Write(ZXing::BarcodeFormat f, const std::string& text, int w, int h) {
  auto m = ZXing::MultiFormatWriter(f).setMargin(10).encode(std::wstring(text.begin(), text.end()), w, h);
  GreyImage img(m.width(), m.height());
  for (int y = 0; y < m.height(); ++y)
    for (int x = 0; x < m.width(); ++x) img.at(x, y) = m.get(x, y) ? 0 : 255;
  return img;
}
}  // namespace

TEST(Decoders, ReadBackKnownSymbols) {
  auto code128 = Write(ZXing::BarcodeFormat::Code128, "ORVANE-42", 300, 80);
  auto z = ReadWithZxing(code128);
  EXPECT_TRUE(z.ok) << z.error;
  EXPECT_EQ(z.text, "ORVANE-42");
  EXPECT_EQ(z.format, "Code128");
  auto b = ReadWithZbar(code128);
  EXPECT_TRUE(b.ok);
  EXPECT_EQ(b.text, "ORVANE-42");

  auto dm = Write(ZXing::BarcodeFormat::DataMatrix, "Hello 123", 120, 120);
  auto d = ReadWithDmtx(dm);
  EXPECT_TRUE(d.ok);
  EXPECT_EQ(d.text, "Hello 123");
}
