// The ZPL printer model against the programming guide's own examples and ranges: what the
// guide says a printer reads is accepted, what it puts outside a command's range is refused.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/zpl/ZplPrinterModel.h"

namespace {

using testsupport::ZplPrinterModel;

struct Case {
  const char* source;  // where in the guide the example or the range comes from
  std::string stream;
  bool accepted;
};

TEST(ZplPrinterModel, ReadsTheGuidesExamplesAndRefusesWhatItsRangesLeaveOut) {
  const Case cases[] = {
      // accepted: the guide's examples
      {"^BQ example 1", "^XA^FO100,100^BQN,2,10^FDMM,AAC-42^FS^XZ", true},
      {"^BQ mixed mode, automatic input", "^XA^FO20,20^BQ,2,10^FDD03048F,LA,012345678912AABBqrcode^FS^XZ", true},
      {"^BX parameters (o,h,s,c,r,f,g,a)", "^XA^FO50,50^BXN,6,200,18,18^FD01034531200000111719112510ABCD1234^FS^XZ",
       true},
      {"^BX quality 0 to 140, h 0 takes ^BY's height", "^XA^BY3^FO10,10^BXN,0,140^FDAB^FS^XZ", true},
      {"^BD example (mode 2, ^FH data)",
       "^XA^FO50,50^CVY^BD^FH^FD001840152382802[)>_1E01_1D961Z00004951_1DUPSN_1D_06X610_1D159_1D1234567_1D1/1_1D_1DY"
       "_1D634 ALPHA DR_1DPITTSBURGH_1E_04^FS^PQ1^XZ",
       true},
      {"^BD mode 4", "^XA^FO50,50^BD4,1,1^FDfree form text^FS^XZ", true},
      {"^BY: 1 to 10 dots, ratio 2.0 to 3.0 in 0.1 steps", "^XA^BY10,2.0,32000^FO0,0^BCN,,Y,N^FD12^FS^XZ", true},
      {"^FO: 0 to 32000 dots, justification 0 to 2", "^XA^FO32000,32000,2^GB10,10,1^FS^XZ", true},
      {"^GB example", "^XA^FO50,50^GB300,200,10^FS^XZ", true},
      {"^FH example", "^XA^FO100,100^AD^FH^FDTilde _7e used for HEX^FS^XZ", true},
      {"^FH with another indicator", "^XA^FO10,10^A0N,30,30^FH\\^FDLine 1\\0ALine 2^FS^XZ", true},
      {"^SN format ^SNv,n,z", "^XA^FO260,110^AFN,56,30^SN001,1,Y^FS^PQ3^XZ", true},
      {"^SN: ^FH applies to its data", "^XA^FO10,10^A0N,30,30^FH^SNNo_2C 123,1,Y^FS^XZ", true},
      {"~DG then ^XG", "~DGR:SAMPLE.GRF,00080,010,FFFFFFFFFFFFFFFFFFFF,,,,,,FFFFFFFFFFFFFFFFFFFF\r\n"
                       "^XA^FO20,20^XGR:SAMPLE.GRF,1,1^FS^XZ", true},
      {"^GF, ASCII hex", "^XA^FO10,10^GFA,4,4,2,FF00FF00^FS^XZ", true},
      {"^CC changes the format prefix", "^XA^CC++FO10,10+GB10,10,1+FS+XZ", true},
      {"^PQ, ^PW, ^LL, ^LH, ^PO, ^MD, ^PR", "^XA^PW812^LL406^LH0,0^POI^MD-30^PR2,C^PQ5,0,0,N^FO1,1^GB5,5,1^FS^XZ",
       true},
      {"~SD 00 to 30, ~TA -120 to 120", "~SD15~TA-120", true},
      {"^B9 example", "^XA^FO150,100^BY3^B9N,100,Y,N,Y^FD1230000045^FS^XZ", true},
      {"^B9 manufacturer ending 000-200: product 00000 to 00999", "^XA^FO1,1^B9N,50^FD1220000999^FS^XZ", true},
      {"^B9 manufacturer not ending in 0: product 00005 to 00009", "^XA^FO1,1^B9N,50^FD1234500005^FS^XZ", true},

      // refused: outside the ranges and forms the guide gives
      {"^BY module width 1 to 10", "^XA^BY11,2.0^FO0,0^BCN,50^FD12^FS^XZ", false},
      {"^BY ratio 2.0 to 3.0", "^XA^BY2,6.0^FO0,0^BCN,50^FD12^FS^XZ", false},
      {"^BY ratio in 0.1 steps", "^XA^BY2,2.05^FO0,0^BCN,50^FD12^FS^XZ", false},
      {"^FO x 0 to 32000", "^XA^FO40000,10^GB10,10,1^FS^XZ", false},
      {"^FO justification 0 to 2", "^XA^FO10,10,3^GB10,10,1^FS^XZ", false},
      {"^BQ model 1 or 2", "^XA^FO10,10^BQN,3,5^FDMA,X^FS^XZ", false},
      {"^BQ magnification 1 to 10", "^XA^FO10,10^BQN,2,11^FDMA,X^FS^XZ", false},
      {"^BQ orientation normal only", "^XA^FO10,10^BQR,2,5^FDMA,X^FS^XZ", false},
      {"^BX quality 0, 50, 80, 100, 140, 200", "^XA^FO10,10^BXN,5,120^FDAB^FS^XZ", false},
      {"^BD mode 2 to 6", "^XA^FO10,10^BD7,1,1^FDAB^FS^XZ", false},
      {"^GB width at least the thickness", "^XA^FO10,10^GB5,100,10^FS^XZ", false},
      {"^A scalable height 10 to 32000", "^XA^FO10,10^A0N,5,5^FDA^FS^XZ", false},
      {"^A height at most 32000", "^XA^FO10,10^ADN,300000,10^FDA^FS^XZ", false},
      {"^SN counts 12 digits at most", "^XA^FO10,10^SN1234567890123,1,Y^FS^XZ", false},
      {"^SN zeros Y or N", "^XA^FO10,10^SN001,1,X^FS^XZ", false},
      {"^XG of a graphic not held", "^XA^FO10,10^XGR:NONE.GRF,1,1^FS^XZ", false},
      {"^IL of an image not held", "^XA^ILR:NONE.GRF^XZ", false},
      {"^IM of an image not held", "^XA^IMR:NONE.GRF^XZ", false},
      {"~DG data cut short", "~DGR:SHORT.GRF,00080,010,FFFFFFFFFF", false},
      {"^GF data cut short", "^XA^FO10,10^GFA,8,8,2,FF00^FS^XZ", false},
      {"^FH indicator takes two hex digits", "^XA^FO10,10^A0N,30,30^FH^FDbad _7^FS^XZ", false},
      {"an unknown command", "^XA^QQ1^XZ", false},
      {"a format command outside ^XA ... ^XZ", "^FO10,10", false},
      {"~SD 00 to 30", "~SD31", false},
      {"^B9 data exactly 10 characters", "^XA^FO1,1^B9N,50^FD123000004^FS^XZ", false},
      {"^B9 manufacturer ending 300-900: product 00000 to 00099", "^XA^FO1,1^B9N,50^FD1230000100^FS^XZ", false},
      {"^B9 manufacturer ending 10-90: product 00000 to 00009", "^XA^FO1,1^B9N,50^FD1234000010^FS^XZ", false},
      {"^B9 manufacturer not ending in 0: product 00005 to 00009", "^XA^FO1,1^B9N,50^FD1234500004^FS^XZ", false},
      {"^MD -30 to 30", "^XA^MD31^XZ", false},
      {"^PQ quantity from 1", "^XA^PQ0^FO1,1^GB5,5,1^FS^XZ", false},
      {"^PO N or I", "^XA^POR^XZ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    ZplPrinterModel printer;
    printer.Parse(c.stream);
    std::string why;
    for (const std::string& r : printer.refusals) why += r + "\n";
    EXPECT_EQ(printer.refusals.empty(), c.accepted) << c.stream << "\n" << why;
  }
}

TEST(ZplPrinterModel, ResolvesEscapesAndKeepsGraphicsAcrossStreams) {
  ZplPrinterModel printer;
  printer.Parse("~DGR:LOGO.GRF,4,2,FF00FF00");
  printer.Parse("^XA^FO10,10^XGR:LOGO.GRF,1,1^FS^FO1,1^FH^FDa_5Eb^FS^FH^SNNo_2C 7,1,N^FS^XZ");
  ASSERT_TRUE(printer.refusals.empty()) << printer.refusals.front();
  ASSERT_EQ(printer.printed.size(), 1u);
  EXPECT_EQ(printer.printed[0].recalled, std::vector<std::string>{"R:LOGO.GRF"});
  EXPECT_EQ(printer.printed[0].fieldData, std::vector<std::string>{"a^b"});
  EXPECT_EQ(printer.printed[0].serialData, std::vector<std::string>{"No, 7"});
  // a raw comma in the start value ends it: the rest is read as the step
  printer.Parse("^XA^FO1,1^SNNo, 7,1,N^FS^XZ");
  EXPECT_FALSE(printer.refusals.empty());
}

}  // namespace
