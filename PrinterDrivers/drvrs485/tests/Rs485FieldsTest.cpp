// Fields of a label through the engine's driver host to the tests' labeller on COM1: each
// record as it goes on the line, byte for byte, and as the labeller reads it, with the
// counters and date offsets it keeps for the format.
#include <string>
#include <vector>

#include "PrinterDrivers/drvrs485/tests/Rs485DriverFixture.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"

namespace rs485fieldstest {

std::string FieldLine(const std::string& text) { return "\x1b" + text + "\r\n"; }

constexpr int kDataMatrix = 11;  // the engine's Data Matrix symbol
constexpr int kAbsolute = 0x4000;

struct TextCall {
  RECT box;
  std::u16string text;
  int width, height, font, rotation, style = 0, attributes = 0;
};
struct BarcodeCall {
  RECT box;
  int type, ratio, module, height, readable, rotation;
  std::u16string data;
  std::uint32_t extra = 0;
};

class Rs485FieldsTest : public Rs485DriverTest {
 public:
  bool Start(int height = 500) {
    Function(subcode::PaperSize, PrnWord(height));
    return label.printer.IO_StartPrintLabel(u"COM1", u"/labels/Fields.lbl", 1, height, 400, 0, 0, 0, 0) != 0;
  }
  int Print(const TextCall& t) {
    RECT box = t.box;
    return label.printer.IO_pText(&box, t.text.c_str(), t.attributes, t.style, t.width, t.height, t.font, t.rotation, 0,
                                  0);
  }
  int Print(const BarcodeCall& b) {
    RECT box = b.box;
    return label.printer.IO_pBarCode(&box, b.type, b.ratio, b.module, b.height, b.readable, b.rotation, b.data.c_str(),
                                     b.extra);
  }
  void Counter(int argument, int step, const std::u16string& mask) {
    const std::int32_t words[4] = {argument, step, 0, 0};
    Function(subcode::CounterRecord, reinterpret_cast<PrnWord>(words));
    Text(subcode::FieldMask, mask);
  }
  // The label's format lines after "/" up to the print command, as the line carried them.
  std::string FormatBytes() {
    const std::string all = peer.Received();
    const std::size_t from = all.rfind(FieldLine("/"));
    const std::size_t to = all.rfind(FieldLine("(1)"));
    if (from == std::string::npos || to == std::string::npos || to < from) return "<no format>";
    return all.substr(from + FieldLine("/").size(), to - from - FieldLine("/").size());
  }
  static std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += FieldLine(l);
    return out;
  }
};

TEST_F(Rs485FieldsTest, FieldRecordsAsTheLabellerReadsThem) {
  struct Case {
    const char16_t* settings;
    TextCall text;
    BarcodeCall barcode;
    bool isText;
    std::vector<std::string> lines;
  } cases[] = {
      // font 102 at width 2 and height 3: the size part "0203"; the text's box cut to 100/110
      {u"nd F", {{100, 50, 300, 80}, u"HELLO", 302, 353, 102, 0}, {}, true, {"/00,77,730,2,0,0203,0;HELLO"}},
      // across the head from the other edge, never below 0
      {u"nd F", {{831, 10, 900, 40}, u"A", 301, 351, 100, 1}, {}, true, {"/10,10,0,0,0,0101,0;A"}},
      {u"nd F", {{0, 0, 50, 40}, u"B", 301, 351, 130, 2}, {}, true, {"/20,4,780,3,0,0101,0;B"}},
      // the scalable font: height in dots and width in percent of it
      {u"nd F",
       {{100, 50, 300, 177}, u"Scale", kAbsolute + 50, kAbsolute + 50, 106, 0, 0x1002},
       {},
       true,
       {"/02,150,730,1,28,142,120,100,0;Scale"}},
      // an empty text with the blank flag prints one blank
      {u"nd F", {{100, 50, 300, 80}, u"", 301, 351, 100, 0, 0, 0x8000}, {}, true, {"/00,77,730,0,0,0101,2; "}},
      // the labeller adds the check digits: EAN-13 drops the last, UPC-A makes it 0
      {u"nd F",
       {},
       {{100, 200, 300, 300}, bartype::Ean13, 0, 2, 100, 1, 0, u"12345"},
       false,
       // the text band of the readable EAN-13 off its leading edge: 200 x 10 / 95 dots
       {"/01,280,709,2,1,M10,0;1234"}},
      {u"nd F",
       {},
       {{0, 0, 200, 100}, bartype::UpcA, 0, 2, 100, 0, 0, u"123456789012"},
       false,
       // five modules of 200 / 95 dots off the bottom of the UPC-A without text
       {"/01,90,830,1012,1,M10,0;123456789010"}},
      {u"nd F",
       {},
       {{0, 0, 200, 100}, bartype::Code39, 1, 3, 150, 0, 0, u"ABC"},
       false,
       {"/01,100,830,1006,12,M15,0;ABC"}},
      {u"nd F nbt",
       {},
       {{0, 0, 200, 100}, bartype::Code39, 2, 2, 150, 0, 0, u"ABC"},
       false,
       {"/01,100,830,1006,0204,M15,0;ABC"}},
      {u"nd F mm",
       {},
       {{0, 0, 200, 100}, bartype::Code128, 0, 2, 150, 0, 0, u"ABC"},
       false,
       {"/01,100,830,1024,1,M15,0;ABC"}},
      // Data Matrix: a byte beyond "y" sends the whole data as hexadecimal pairs
      {u"nd F mm",
       {},
       {{100, 100, 200, 200}, kDataMatrix, 0, 4, 0, 0, 0, u"abcz"},
       false,
       {"/04,200,730,4,1,0,26,0,0,0,0;6162637A"}},
      {u"nd F mm",
       {},
       {{100, 100, 200, 200}, kDataMatrix, 5, 4, 0, 0, 0, u"abc", 1},
       false,
       {"/04,200,730,4,0,0,5,0,0,1,0;abc"}},
      // dates the labeller's clock fills in, an offset sent first
      {u"nd F",
       {{100, 50, 300, 80}, u"<<dDD+2.MM.YY>>", 301, 351, 100, 0},
       {},
       true,
       {"=9,2", "/00,77,730,0,0,0101,9;{Ed}.{Em}.{Ey}"}},
      {u"nd F",
       {{100, 50, 300, 80}, u"Day <<dDD.MM>>", 301, 351, 100, 0},
       {},
       true,
       {"/00,77,730,0,0,0101,9;Day {Dd}.{Dm}"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.lines));
    Setup(c.settings);
    peer.Change([](testsupport::LabellerModel& m) { m = testsupport::LabellerModel(); });
    ASSERT_TRUE(Start());
    EXPECT_EQ(c.isText ? Print(c.text) : Print(c.barcode), 1);
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    ASSERT_TRUE(peer.WaitForPrinted(1));
    EXPECT_EQ(FormatBytes(), Lines(c.lines));
    const testsupport::LabellerModel m = peer.Model();
    EXPECT_EQ(Refused(m), "");
    ASSERT_EQ(m.printed.at(0).fields.size(), 1u);
  }
}

TEST_F(Rs485FieldsTest, CountersAreDefinedOnceAndTenAtMost) {
  Setup(u"nd F");
  ASSERT_TRUE(Start());
  // a mask ending in three "^" over the data's last three digits
  Counter(0, 1, u"XXX^^^");
  EXPECT_EQ(Print(TextCall{{100, 50, 300, 80}, u"LOT007", 301, 351, 100, 0}), 1);
  // the same definition again is the same counter
  Counter(0, 1, u"XXX^^^");
  EXPECT_EQ(Print(TextCall{{100, 150, 300, 180}, u"LOT007", 301, 351, 100, 0}), 1);
  // without a mask the trailing digits count, down by 2
  Counter(0, -2, u"");
  EXPECT_EQ(Print(BarcodeCall{{0, 300, 200, 400}, bartype::Code128, 0, 2, 100, 0, 0, u"AB0950"}), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(peer.WaitForPrinted(1));
  EXPECT_EQ(FormatBytes(),
            Lines({"\\0,007,+1,3,0,0,10,1", "/00,77,730,0,0,0101,9;LOT{N0}", "/00,177,730,0,0,0101,9;LOT{N0}",
                   "\\1,0950,-2,4,0,0,10,1", "/01,400,830,1014,1,M10,9;AB{N1}"}));
  const testsupport::LabellerModel m = peer.Model();
  EXPECT_EQ(Refused(m), "");
  EXPECT_EQ(m.printed.at(0).counters.size(), 2u);

  // the eleventh distinct counter of a label is not made: its field goes with its data
  Setup(u"nd F");
  peer.Change([](testsupport::LabellerModel& model) { model = testsupport::LabellerModel(); });
  ASSERT_TRUE(Start());
  for (int i = 0; i < 11; ++i) {
    Counter(0, i + 1, u"");
    EXPECT_EQ(Print(TextCall{{100, 10 * i, 300, 10 * i + 20},
                             u"N" + std::u16string(1, char16_t(u'0' + i % 10)) + u"1",
                             301,
                             351,
                             100,
                             0}),
              1);
  }
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(peer.WaitForPrinted(1));
  const testsupport::LabellerModel eleven = peer.Model();
  EXPECT_EQ(Refused(eleven), "");
  ASSERT_EQ(eleven.printed.at(0).fields.size(), 11u);
  EXPECT_EQ(eleven.printed.at(0).counters.size(), 10u);
  EXPECT_EQ(eleven.printed.at(0).fields[9].data, "N{N9}");
  EXPECT_EQ(eleven.printed.at(0).fields[10].data, "N01");
}

TEST_F(Rs485FieldsTest, TooLongDataFailsItsFieldInsteadOfPrintingShortened) {
  Setup(u"nd F mm");
  ASSERT_TRUE(Start());
  EXPECT_EQ(Print(TextCall{{100, 50, 300, 80}, std::u16string(201, u'x'), 301, 351, 100, 0}), 0);
  EXPECT_EQ(Print(TextCall{{100, 50, 300, 80}, std::u16string(200, u'x'), 301, 351, 100, 0}), 1);
  EXPECT_EQ(Print(BarcodeCall{{0, 0, 200, 100}, bartype::Code128, 0, 2, 100, 0, 0, std::u16string(101, u'1')}), 0);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(peer.WaitForPrinted(1));
  const testsupport::LabellerModel m = peer.Model();
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.at(0).fields.size(), 1u);
  EXPECT_EQ(m.printed.at(0).fields[0].data, std::string(200, 'x'));
}

TEST_F(Rs485FieldsTest, RfidGoesAtTheEndOfTheLabelOnlyWithRf) {
  for (const char16_t* settings : {u"nd F rf", u"nd F"}) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(settings)));
    Setup(settings);
    peer.Change([](testsupport::LabellerModel& model) { model = testsupport::LabellerModel(); });
    ASSERT_TRUE(Start());
    const std::string data = "ABCDEFGHIJ";
    PRNIO_RFIDENCODE request{};
    request.tagType = 2;
    request.data = reinterpret_cast<PrnWord>(data.c_str());
    EXPECT_EQ(Function(subcode::RfidEncode, reinterpret_cast<PrnWord>(&request)), 0);
    EXPECT_EQ(Print(TextCall{{100, 50, 300, 80}, u"TAG", 301, 351, 100, 0}), 1);
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    ASSERT_TRUE(peer.WaitForPrinted(1));
    const bool rf = std::u16string(settings).ends_with(u"rf");
    // 10 bytes in blocks of 4: three blocks, two bytes of padding
    EXPECT_EQ(FormatBytes(),
              Lines(rf ? std::vector<std::string>{"/00,77,730,0,0,0101,0;TAG", "/RF,2,0,3,0,0,1;ABCDEFGHIJ00"}
                       : std::vector<std::string>{"/00,77,730,0,0,0101,0;TAG"}));
    EXPECT_EQ(Refused(peer.Model()), "");
  }
}

}  // namespace rs485fieldstest
