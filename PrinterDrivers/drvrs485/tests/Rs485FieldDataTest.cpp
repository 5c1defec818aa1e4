// The field data the labeller takes in its own forms: GS1 check digits it computes itself,
// Code 128 in its byte codes, EAN and UPC boxes moved to the bars, and the date formats it
// can fill (sub-code 143 through the engine's driver host).
#include <string>
#include <vector>

#include "PrinterDrivers/drvrs485/Rs485FieldData.h"
#include "PrinterDrivers/drvrs485/tests/Rs485DriverFixture.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"

namespace rs485fielddatatest {

TEST(Rs485FieldData, PrinterCheckDigitsTakeThePlaceOfTheLastDigit) {
  struct Case {
    const char* what;
    std::string text;
    bool readable;
    int counterWidth, position, kind;
    std::string expected;  // the text as it stays when nothing went in
  } cases[] = {
      {"an SSCC with its parentheses", "(00)123456789012345675", true, 0, -1, 0, "(00)12345678901234567{#D}"},
      {"an SSCC in barcode data", "00123456789012345675", false, 0, -1, 0, "0012345678901234567{#D}"},
      {"a GTIN, then a batch unchanged", "0109501101530003" "10ABC", false, 0, -1, 0, "010950110153000{#C}10ABC"},
      {"blanks stay where they were", "(01) 09501101530003", true, 0, -1, 0, "(01) 0950110153000{#C}"},
      {"a counter counts with its width", "00{N0}3456789012345675", false, 2, -1, 0, "00{N0}345678901234567{#D}"},
      {"a batch alone gains nothing", "10ABC123", false, 0, -1, 0, "10ABC123"},
      {"an SSCC too short for its check digit", "0012345", false, 0, -1, 0, "0012345"},
      {"at a position: the SSCC's 17 digits", "(00)123456789012345675", true, 0, 2, 0, "(00)12345678901234567{#D}"},
      {"at a position: a GTIN's 13 digits", "GTIN 09501101530003", true, 0, 4, 1, "GTIN 0950110153000{#C}"},
      {"at a position: a letter among the digits", "1234X678901234567", false, 0, 0, 0, "1234X678901234567"},
      {"at a position: another kind", "12345678901234567", false, 0, 0, 3, "12345678901234567"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = c.text;
    const bool inserted = Rs485InsertCheckDigits(text, c.readable, c.counterWidth, c.position, c.kind);
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(inserted, c.expected != c.text);
  }
}

TEST(Rs485FieldData, Code128InTheLabellersByteCodes) {
  using Op = Code128Op;
  const std::vector<Code128Token> gs1 = {{Op::Start, 'C'}, {Op::Fnc1}, {Op::Pair, 1},  {Op::Pair, 23}, {Op::Code, 'B'},
                                         {Op::Data, 'A'},  {Op::Fnc1}, {Op::Fnc2},     {Op::Fnc3},     {Op::Fnc4},
                                         {Op::Shift},      {Op::Data, 'b'}, {Op::Stop}, {Op::Data, 'X'}};
  // the FNC1 right after the start goes with the leading flag; the others are 128
  EXPECT_EQ(Rs485Code128Bytes(gs1, true), std::string("0123A\x80\x81\x82\x83" "b"));
  EXPECT_EQ(Rs485Code128Bytes(gs1, false), std::string("\x80" "0123A\x80\x81\x82\x83" "b"));
  // the barcode engine's own shortest encoding of a GS1 text, decoded by the shared reader
  unsigned char answer[OVBAR_CODE128_BUFFER] = {};
  OVBar_EncodeShortestCode128FromAscii(answer, "0109501101530003", 1);
  const std::optional<std::vector<Code128Token>> tokens = DecodeCode128Answer(answer, sizeof answer);
  ASSERT_TRUE(tokens);
  EXPECT_EQ(Rs485Code128Bytes(*tokens, true), "0109501101530003");
  EXPECT_EQ(Rs485Code128Bytes(*tokens, false), "\x80" "0109501101530003");
}

TEST(Rs485FieldData, EanAndUpcBoxesMoveToTheBars) {
  struct Case {
    const char* what;
    int type, rotation;
    bool readable;
    PrnRect box, expected;
    int moved;
  } cases[] = {
      {"EAN-8 670 wide without text: five modules off the bottom", bartype::Ean8, 0, false, {0, 0, 670, 300},
       {0, 0, 670, 250}, 50},
      {"EAN-13 on its side without text: off the left", bartype::Ean13, 1, false, {0, 0, 300, 950}, {50, 0, 300, 950},
       50},
      {"EAN-13 with text: its leading edge in by 10/95", bartype::Ean13, 0, true, {0, 0, 950, 300}, {100, 0, 950, 300},
       100},
      {"UPC-A with text upside down: the right edge in by 8/95", bartype::UpcA, 2, true, {0, 0, 950, 300},
       {0, 0, 870, 300}, 80},
      {"EAN-8 with text stays", bartype::Ean8, 0, true, {0, 0, 670, 300}, {0, 0, 670, 300}, 0},
      {"Code 39 stays", bartype::Code39, 0, false, {0, 0, 670, 300}, {0, 0, 670, 300}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrnRect box = c.box;
    EXPECT_EQ(Rs485AdjustEanBox(box, c.rotation, c.type, c.readable), c.moved);
    EXPECT_EQ(box.left, c.expected.left);
    EXPECT_EQ(box.top, c.expected.top);
    EXPECT_EQ(box.right, c.expected.right);
    EXPECT_EQ(box.bottom, c.expected.bottom);
  }
}

class Rs485DateFormatTest : public Rs485DriverTest {};

TEST_F(Rs485DateFormatTest, TheDateFormatsTheLabellerFillsItself) {
  struct Case {
    const char16_t* settings;
    const char16_t* text;
    PrnWord answer;
  } cases[] = {
      {u"nd F", u"<<dDD.MM.YY>>", 1},
      {u"nd F", u"Best before <<dDD/MM/YY hh:mm>>", 1},
      {u"nd F ED", u"<<dDD+2.MM+1.YY>>", PrnWord(-1)},  // two offsets
      {u"nd F", u"<<dDD+2.MM.YY>>", PrnWord(-1)},       // an offset without "ED"
      {u"nd F ED", u"<<dDD+2.MM.YY>>", 1},
      {u"nd F ED", u"<<dDD-2.MM.YY>>", PrnWord(-1)},  // backwards
      {u"nd F", u"<<dDD.MM.YY RD0600>>", PrnWord(-1)},
      {u"nd F", u"no date here", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    Setup(c.settings);
    EXPECT_EQ(Function(subcode::DateField, reinterpret_cast<PrnWord>(c.text)), c.answer);
  }
}

class Rs485CheckDigitFieldTest : public Rs485DriverTest {};

// An SSCC whose serial digits the labeller counts: the labeller computes its check digit
// too, in a readable text (the AI position of sub-code 201) and in a GS1-128 symbol.
TEST_F(Rs485CheckDigitFieldTest, TheLabellerComputesTheCheckDigitBesideItsCounter) {
  Setup(u"nd F MM");
  Function(subcode::PaperSize, PrnWord(500));
  ASSERT_TRUE(label.printer.IO_StartPrintLabel(u"COM1", u"/labels/Sscc.lbl", 1, 500, 400, 0, 0, 0, 0));
  const std::int32_t counter[4] = {0, 1, 0, 0};
  Function(subcode::CounterRecord, reinterpret_cast<PrnWord>(counter));
  Text(subcode::FieldMask, u"XXXXXXXXXXXXXXXXXX^^^X");
  Function(subcode::DateFieldValues, PrnWord(-1));
  RECT text{100, 50, 500, 80};
  EXPECT_EQ(label.printer.IO_pText(&text, u"(00)123456789012345675", 0, 0, 301, 351, 100, 0, 0, 0), 1);
  Function(subcode::CounterRecord, reinterpret_cast<PrnWord>(counter));
  Text(subcode::FieldMask, u"XXXXXXXXXXXXXXXX^^^X");
  RECT bars{100, 100, 600, 300};
  EXPECT_EQ(label.printer.IO_pBarCode(&bars, bartype::Ean128, 0, 2, 100, 0, 0, u"00123456789012345675", 0), 1);
  label.printer.IO_EndPrintLabel(0);
  ASSERT_TRUE(peer.WaitForPrinted(1));
  const testsupport::LabellerModel m = peer.Model();
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  const testsupport::LabellerLabel& l = m.printed[0];
  ASSERT_EQ(l.fields.size(), 2u);
  EXPECT_EQ(l.fields[0].data, "(00)12345678901234{N0}{#D}");
  EXPECT_EQ(l.fields[1].data, "0012345678901234{N0}{#D}");
  ASSERT_EQ(l.counters.size(), 1u);  // the same counter both times
  EXPECT_EQ(l.counters.at(0), ",567,+1,3,0,0,10,1");
}

}  // namespace rs485fielddatatest
