// The parameter words, the font tables and the barcode forms of the receipt printers.
#include <gtest/gtest.h>

#include <string>

#include "PrinterDrivers/drvreceipt/ReceiptBarcodes.h"
#include "PrinterDrivers/drvreceipt/ReceiptSettings.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "testsupport/zint/ZintReference.h"

namespace receiptsettingstest {

TEST(ReceiptSettings, ModelWords) {
  struct Case {
    const char* text;
    int model, type, paperWidth, maxLength;
    bool secondFonts;
  } cases[] = {
      {"", 1, 10, 560, 936, false},
      {"cbm1000", 1, 10, 576, 936, false},
      {"TM90 nlc", 2, 11, 560, 936, false},
      {"spp-r200", 3, 12, 384, 26208, true},
      {"__spp-r210", 4, 12, 384, 26208, true},
      {"SPP-R310", 5, 12, 576, 26208, true},
      {"spp-r410 ds", 6, 12, 832, 26208, true},
      {"unknown", 1, 10, 560, 936, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ReceiptSettings s = ParseReceiptParams(c.text);
    EXPECT_EQ(s.model, c.model);
    EXPECT_EQ(s.type, c.type);
    EXPECT_EQ(s.paperWidth, c.paperWidth);
    EXPECT_EQ(s.maxLength, c.maxLength);
    EXPECT_EQ(s.secondFonts, c.secondFonts);
  }
  EXPECT_FALSE(ParseReceiptParams("tm90 nlc").countLabels);
  EXPECT_TRUE(ParseReceiptParams("tm90").countLabels);
  EXPECT_TRUE(ParseReceiptParams("spp-r410 DS").doubleStrike);
}

TEST(ReceiptSettings, FontTablesAndTheirCells) {
  const ReceiptSettings first = ParseReceiptParams("tm90"), second = ParseReceiptParams("spp-r310");
  EXPECT_EQ(ReceiptFonts(first).size(), 9u);
  EXPECT_EQ(ReceiptFonts(second).size(), 10u);
  EXPECT_EQ(ReceiptFontCell(first, 101).height, 24);
  EXPECT_EQ(ReceiptFontCell(second, 101).height, 17);
  EXPECT_STREQ(ReceiptFontCell(second, 109).name, "C - 9x24");
  // a font outside the table takes the first entry's cell
  EXPECT_EQ(ReceiptFontCell(first, 109).number, 100);
  EXPECT_EQ(ReceiptFontCell(first, 140).width, 12);
  EXPECT_FALSE(ReceiptHasFont(first, 109));
  EXPECT_TRUE(ReceiptHasFont(second, 109));
}

TEST(ReceiptBarcodes, UpcEExpandsAsZintDoes) {
  for (const char* code : {"123456", "125003", "123453", "123404", "654321", "100000"}) {
    SCOPED_TRACE(code);
    const std::optional<ReceiptBarcode> b = ReceiptBarcodeFor(bartype::UpcE, code, std::nullopt);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->letter, 'B');
    ASSERT_EQ(b->data.size(), 12u);
    // zint's UPC-A of the expansion carries the same check digit, and its UPC-E of the code
    const testsupport::ZintSymbol upcA = testsupport::EncodeWithZint({34}, b->data.substr(0, 11));
    ASSERT_TRUE(upcA.Ok()) << upcA.error;
    EXPECT_EQ(upcA.text.substr(0, 12), b->data);
    const testsupport::ZintSymbol upcE = testsupport::EncodeWithZint({37}, code);
    ASSERT_TRUE(upcE.Ok()) << upcE.error;
    EXPECT_EQ(upcE.text.substr(0, 8), std::string("0") + code + b->data.back());
  }
}

TEST(ReceiptBarcodes, LettersAndDataOfEachType) {
  struct Case {
    int type;
    const char* text;
    char letter;
    const char* data;
  } cases[] = {
      {bartype::Ean13, "5901234123457", 'C', "590123412345"},
      {bartype::Ean13, "590123412345", 'C', "590123412345"},
      {bartype::Ean8, "96385074", 'D', "9638507"},
      {bartype::UpcA, "03600029145", 'A', "03600029145"},
      {bartype::Codabar, "1234", 'G', "A1234A"},
      {bartype::Interleaved25, "1234", 'F', "1234"},
      {bartype::Itf14, "1234567890123", 'F', "1234567890123"},
      {bartype::Code93, "AB12", 'H', "AB12"},
      {bartype::Code39, "AB-12", 'E', "AB-12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<ReceiptBarcode> b = ReceiptBarcodeFor(c.type, c.text, std::nullopt);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->letter, c.letter);
    EXPECT_EQ(b->data, c.data);
  }
  // refused rather than printed as another symbol or with a wrapped length
  EXPECT_FALSE(ReceiptBarcodeFor(bartype::Msi, "1234", std::nullopt));
  EXPECT_FALSE(ReceiptBarcodeFor(bartype::Pharmacode, "1234", std::nullopt));
  EXPECT_FALSE(ReceiptBarcodeFor(bartype::Code39, std::string(256, 'A'), std::nullopt));
  EXPECT_TRUE(ReceiptBarcodeFor(bartype::Code39, std::string(255, 'A'), std::nullopt));
  EXPECT_FALSE(ReceiptBarcodeFor(bartype::Ean13, "59012341", std::nullopt));
  EXPECT_FALSE(ReceiptBarcodeFor(bartype::Code128, "A{B", std::nullopt));  // no symbol from the engine
}

TEST(ReceiptBarcodes, Code128InThePrintersNotation) {
  const std::vector<Code128Token> tokens{{Code128Op::Start, 'B'}, {Code128Op::Data, 'A'}, {Code128Op::Data, '{'},
                                         {Code128Op::Data, 'B'},  {Code128Op::Code, 'C'}, {Code128Op::Pair, 12},
                                         {Code128Op::Pair, 34},   {Code128Op::Fnc1},      {Code128Op::Stop}};
  const std::optional<ReceiptBarcode> b = ReceiptBarcodeFor(bartype::Code128, "A{B1234", tokens);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->letter, 'I');
  // the "{" doubled and the data going on after it; pairs as single bytes
  EXPECT_EQ(b->data, std::string("{BA{{B{C") + char(12) + char(34) + "{1");
}

}  // namespace receiptsettingstest
