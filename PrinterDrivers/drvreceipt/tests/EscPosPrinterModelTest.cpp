// The ESC/POS printer model against examples of the public command reference: streams it
// takes and commands it refuses.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/escpos/EscPosPrinterModel.h"

namespace escposprintermodeltest {

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += char(v);
  return out;
}

testsupport::EscPosPrinterModel Read(const std::string& stream) {
  testsupport::EscPosPrinterModel m;
  m.Feed(stream);
  m.Finish();
  return m;
}

TEST(EscPosPrinterModel, APageWithTextAndTheReferencesCode128) {
  // page mode, an area of 512 x 936 dots, the upper left start, a text at (20, 30), the
  // reference's Code 128 sample "{BNo.{C" 12 34 56, and the page printed
  const std::string stream = Bytes({27, '@', 27, 'L', 27, 'W', 0, 0, 0, 0, 0, 2, 0xA8, 3, 27, 'T', 0, 29, '$', 30, 0,
                                    27, '$', 20, 0}) +
                             "Hello" + Bytes({29, 'h', 80, 29, 'w', 2, 29, 'H', 2, 29, '$', 200, 0, 27, '$', 20, 0, 29,
                                              'k', 73, 10, '{', 'B', 'N', 'o', '.', '{', 'C', 12, 34, 56, 12});
  const testsupport::EscPosPrinterModel m = Read(stream);
  EXPECT_TRUE(m.refusals.empty()) << m.refusals.front();
  ASSERT_EQ(m.printed.size(), 1u);
  const testsupport::EscPosPage& page = m.printed[0];
  EXPECT_EQ(page.areaWidth, 512);
  EXPECT_EQ(page.areaHeight, 936);
  ASSERT_EQ(page.texts.size(), 1u);
  EXPECT_EQ(page.texts[0].text, "Hello");
  EXPECT_EQ(page.texts[0].x, 20);
  EXPECT_EQ(page.texts[0].baseline, 30);
  ASSERT_EQ(page.barcodes.size(), 1u);
  EXPECT_EQ(page.barcodes[0].letter, 'I');
  EXPECT_EQ(page.barcodes[0].data, std::string("{BNo.{C") + char(12) + char(34) + char(56));
  EXPECT_EQ(page.barcodes[0].height, 80);
  EXPECT_EQ(page.barcodes[0].module, 2);
  EXPECT_EQ(page.barcodes[0].hri, 2);
  EXPECT_FALSE(m.pageMode);  // FF prints and goes back to standard mode
}

TEST(EscPosPrinterModel, CopiesCutsAndImages) {
  // ESC FF prints and keeps the page; a raster of 2 x 2 bytes; a downloaded bit image of 8 x 8
  const std::string stream =
      Bytes({27, 'L', 27, 'W', 0, 0, 0, 0, 0, 2, 100, 0, 29, '$', 50, 0, 29, 'v', '0', 0, 1, 0, 2, 0, 0x81, 0x7E, 29,
             '*', 1, 1, 0x80, 0x40, 0x20, 0x10, 8, 4, 2, 1, 29, '/', 0, 27, 12, 29, 'V', 66, 0, 12, 29, 'V', 66, 0});
  const testsupport::EscPosPrinterModel m = Read(stream);
  EXPECT_TRUE(m.refusals.empty()) << m.refusals.front();
  ASSERT_EQ(m.printed.size(), 2u);
  EXPECT_EQ(m.cutsAfter, (std::vector<int>{1, 2}));
  ASSERT_EQ(m.printed[1].images.size(), 2u);
  const testsupport::EscPosImage& raster = m.printed[1].images[0];
  EXPECT_EQ(raster.width, 8);
  EXPECT_EQ(raster.rows, 2);
  EXPECT_EQ(raster.bottom, 50);
  EXPECT_TRUE(raster.ink[0][0] && raster.ink[0][7] && !raster.ink[0][1]);
  EXPECT_TRUE(!raster.ink[1][0] && raster.ink[1][1]);
  const testsupport::EscPosImage& bits = m.printed[1].images[1];
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(bits.ink[std::size_t(i)][std::size_t(i)]);  // a diagonal
  EXPECT_FALSE(bits.ink[0][1]);
}

TEST(EscPosPrinterModel, RefusedCommands) {
  struct Case {
    std::string stream;
    const char* refusal;
  } cases[] = {
      {Bytes({29, '$', 10, 0}), "GS $ outside page mode"},
      {Bytes({27, 'W', 0, 0, 0, 0, 0, 2, 100, 0}), "ESC W outside page mode"},
      {Bytes({27, 'T', 0}), "ESC T outside page mode"},
      {Bytes({27, 12}), "ESC FF outside page mode"},
      {Bytes({27, 'L', 27, 'W', 0, 0, 0, 0, 0, 2, 100, 0, 29, '$', 200, 0, 12}), "GS $ beyond the print area"},
      {Bytes({27, 'L', 27, 'T', 5, 12}), "ESC T out of range"},
      {Bytes({29, 'w', 7}), "GS w out of range"},
      {Bytes({29, '!', 0x88}), "GS ! out of range"},
      {Bytes({29, 'k', 4, 'A', 'B', 0}), "GS k without the length byte"},
      {Bytes({29, '*', 1, 49}) + std::string(392, '\0'), "GS * out of range"},
      {Bytes({29, 'l', 0, 0, 0, 0}), "unknown command GS l"},
      {Bytes({27, 'q'}), "unknown command ESC q"},
      {Bytes({8, 'M', 0, 'C'}), "control byte 8"},
      {Bytes({27, 'L', 27, 'W', 0, 0, 0, 0, 0, 2, 100, 0}) + "left", "a page left unprinted"},
      {Bytes({29, 'v', '0', 0, 4, 0, 4, 0, 1}), "command cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    const testsupport::EscPosPrinterModel m = Read(c.stream);
    ASSERT_FALSE(m.refusals.empty());
    EXPECT_EQ(m.refusals[0].rfind(c.refusal, 0), 0u) << m.refusals[0];
  }
}

}  // namespace escposprintermodeltest
