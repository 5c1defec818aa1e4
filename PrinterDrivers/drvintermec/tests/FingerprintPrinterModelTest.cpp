// The Fingerprint printer model against the reference manual's own examples, accepted and
// refused.
#include <gtest/gtest.h>

#include "testsupport/fingerprint/FingerprintPrinterModel.h"

namespace {

using testsupport::FingerprintPrinterModel;

TEST(FingerprintPrinterModel, ReferenceExamples) {
  struct Case {
    const char* name;
    std::string stream;
    bool accepted;
    std::size_t labels;
  } cases[] = {
      // the direct protocol example of LAYOUT RUN: new separators, a layout in "tmp:", its data
      {"layout run", "INPUT ON\r\nFORMAT INPUT \"#\",\"@\",\"&\"\r\n"
                     "LAYOUT INPUT \"tmp:LABEL1\"\r\nFT \"Swiss 721 BT\"\r\nPP 100,250\r\nPT VAR1$\r\n"
                     "PP 100,200\r\nPT VAR2$\r\nLAYOUT END\r\nLAYOUT RUN \"tmp:LABEL1\"\r\n"
                     "#Line number 1&Line number 2&@\r\nPF\r\nINPUT OFF\r\n",
       true, 1},
      // a box: position, alignment and direction on one line
      {"box", "PP 250,250:AN 1:DIR 3:PX 200,200,10\r\nPF\r\n", true, 1},
      {"line", "PRPOS 50,100\r\nPRLINE 300,10\r\nPRINTFEED\r\n", true, 1},
      {"text and bar code", "PP 100,100\r\nFT \"Swiss 721 BT\",12\r\nPT \"HELLO\"\r\nPP 100,300\r\n"
                            "BARSET \"EAN13\",2,1,2,100\r\nPB \"590123412345\"\r\nPF 2\r\n",
       true, 1},
      {"unknown statement", "PRONTO 1\r\n", false, 0},
      {"box of no height", "PP 10,10\r\nPX 0,100,2\r\nPF\r\n", false, 1},  // the label feeds without it
      {"anchor out of range", "AN 10\r\n", false, 0},
      {"layout not held", "INPUT ON\r\nLAYOUT RUN \"tmp:NONE\"\r\n", false, 0},
      {"layout outside the direct protocol", "INPUT OFF\r\nLAYOUT INPUT \"tmp:A\"\r\n", false, 0},
      // the separators in effect cannot be set again inside the direct protocol
      {"separators in effect", "INPUT ON\r\nFORMAT INPUT CHR$(2),CHR$(4),CHR$(13)\r\n", false, 0},
      {"data block without its end", "INPUT ON\r\nLAYOUT INPUT \"tmp:A\"\r\nPT VAR1$\r\nLAYOUT END\r\n"
                                     "LAYOUT RUN \"tmp:A\"\r\n\x02" "abc\r",
       false, 0},
      {"printfeed inside a layout", "INPUT ON\r\nLAYOUT INPUT \"tmp:A\"\r\nPF\r\nLAYOUT END\r\n", false, 0},
      {"image not loaded", "PP 10,10\r\nPM \"LOGO.1\"\r\n", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FingerprintPrinterModel printer;
    printer.Feed(c.stream);
    printer.Finish();
    EXPECT_EQ(printer.refusals.empty(), c.accepted) << printer.RefusalText();
    EXPECT_EQ(printer.printed.size(), c.labels);
  }
}

TEST(FingerprintPrinterModel, LayoutDataReachesItsVariables) {
  FingerprintPrinterModel printer;
  printer.Feed("INPUT ON\r\nLAYOUT INPUT \"tmp:A\"\r\nPP 10,20\r\nPT VAR1$\r\nPP 10,40\r\nPT VAR2$\r\nPP 10,60\r\n"
               "PT VAR3$\r\nLAYOUT END\r\nLAYOUT RUN \"tmp:A\"\r\n\x02one\r\rthree\r\x04\r\nPF 1\r\n");
  printer.Finish();
  ASSERT_EQ(printer.RefusalText(), "");
  ASSERT_EQ(printer.printed.size(), 1u);
  const auto& f = printer.printed[0].fields;
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].data, "one");
  EXPECT_EQ(f[1].data, "");
  EXPECT_EQ(f[2].data, "three");
  EXPECT_EQ(f[2].y, 60);
}

}  // namespace
