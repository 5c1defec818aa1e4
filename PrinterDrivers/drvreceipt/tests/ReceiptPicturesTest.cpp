// Pictures on the page: a raster image on the raster models and downloaded bit images in
// bands of eight rows on the others, read back by npos and by the printer model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrinterDrivers/drvreceipt/tests/ReceiptDriverFixture.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/escpos/NposSplit.h"

namespace receiptpicturestest {

using Ink = std::vector<std::vector<bool>>;

// A picture with a diagonal, a frame column and a block; bits set white, as a bitmap has
// them. `ink` gets its pixels as whole bytes wide.
HBITMAP FramedPicture(int width, int rows, Ink* ink) {
  const int rowBytes = (width + 15) / 16 * 2;
  std::vector<std::uint8_t> bits(std::size_t(rowBytes) * std::size_t(rows), 0xFF);
  ink->assign(std::size_t(rows), std::vector<bool>(std::size_t((width + 7) / 8 * 8), false));
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x)
      if (x == y || x == width - 1 || (x < width / 3 && y < rows / 2)) {
        bits[std::size_t(y * rowBytes + x / 8)] &= std::uint8_t(~(0x80 >> (x % 8)));
        (*ink)[std::size_t(y)][std::size_t(x)] = true;
      }
  return CreateBitmap(width, rows, 1, 1, bits.data());
}

Ink Padded(Ink ink, std::size_t rows) {
  ink.resize(rows, std::vector<bool>(ink.front().size(), false));
  return ink;
}

class ReceiptPicturesTest : public ReceiptDriverTest {};

TEST_F(ReceiptPicturesTest, ARasterImageOnTheRasterModels) {
  Params(u"spp-r310");
  ASSERT_EQ(Start(1, 0, 400, 576), 1);
  Ink ink;
  HBITMAP picture = FramedPicture(21, 13, &ink);
  ASSERT_EQ(label.printer.IO_pBitBlt(40, 60, picture), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  DeleteObject(picture);
  const testsupport::NposSplitting split = testsupport::SplitWithNpos(Stream());
  ASSERT_TRUE(split.ok) << split.error;
  ASSERT_EQ(split.rasters.size(), 1u);
  EXPECT_EQ(split.rasters[0], ink);
  const testsupport::EscPosPrinterModel m = Printer();
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  ASSERT_EQ(m.printed[0].images.size(), 1u);
  EXPECT_EQ(m.printed[0].images[0].x, 40);
  EXPECT_EQ(m.printed[0].images[0].bottom, 60 + 13);  // raster rows print up from the position
  EXPECT_EQ(m.printed[0].images[0].ink, ink);
}

TEST_F(ReceiptPicturesTest, BitImagesInBandsOnTheOthers) {
  Params(u"tm90");
  ASSERT_EQ(Start(), 1);
  Ink ink;
  HBITMAP picture = FramedPicture(21, 13, &ink);
  ASSERT_EQ(label.printer.IO_pBitBlt(40, 60, picture), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  DeleteObject(picture);
  const std::string stream = Stream();
  // npos splits the bit images out; their columns (bit 7 the top row) give the pixels back
  const testsupport::NposSplitting split = testsupport::SplitWithNpos(stream);
  ASSERT_TRUE(split.ok) << split.error;
  Ink fromNpos;
  for (const testsupport::NposCommand& c : split.commands) {
    if (c.name != "GS" || c.fn != "*") continue;
    const int bytes = static_cast<unsigned char>(stream[c.offset + 2]), high = static_cast<unsigned char>(stream[c.offset + 3]);
    ASSERT_EQ(c.length, std::size_t(4 + bytes * high * 8));
    Ink band(std::size_t(high * 8), std::vector<bool>(std::size_t(bytes * 8)));
    for (int x = 0; x < bytes * 8; ++x)
      for (int b = 0; b < high; ++b) {
        const int d = static_cast<unsigned char>(stream[c.offset + 4 + std::size_t(x * high + b)]);
        for (int bit = 0; bit < 8; ++bit) band[std::size_t(b * 8 + bit)][std::size_t(x)] = d & (0x80 >> bit);
      }
    fromNpos.insert(fromNpos.end(), band.begin(), band.end());
  }
  EXPECT_EQ(fromNpos, Padded(ink, 16));
  const testsupport::EscPosPrinterModel m = Printer();
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  ASSERT_EQ(m.printed[0].images.size(), 2u);
  Ink printed;
  for (const testsupport::EscPosImage& band : m.printed[0].images) {
    EXPECT_EQ(band.x, 40);
    printed.insert(printed.end(), band.ink.begin(), band.ink.end());
  }
  EXPECT_EQ(m.printed[0].images[0].bottom, 60 + 8);
  EXPECT_EQ(m.printed[0].images[1].bottom, 60 + 16);
  EXPECT_EQ(printed, Padded(ink, 16));
}

}  // namespace receiptpicturestest
