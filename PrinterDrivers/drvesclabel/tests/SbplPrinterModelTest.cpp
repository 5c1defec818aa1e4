// The SBPL printer model against the programming reference's own examples, and streams the
// reference says a printer refuses.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/sbpl/SbplPrinterModel.h"

namespace {

// "<ESC>" as the reference writes it, made the byte.
std::string Esc(std::string text) {
  for (std::size_t at; (at = text.find("<ESC>")) != std::string::npos;) text.replace(at, 5, "\x1b");
  return text;
}

TEST(SbplPrinterModel, ReferenceExamples) {
  struct Case {
    std::string stream;
    std::size_t fields;
    int quantity;
  } cases[] = {
      {"<ESC>A<ESC>H0025<ESC>V0050<ESC>L0303<ESC>MLABEL<ESC>H0100<ESC>V0150<ESC>MLABEL<ESC>Q2<ESC>Z", 2, 2},
      {"<ESC>A<ESC>H0200<ESC>V0550<ESC>BG03100>GAB>B789>C123456<ESC>H0310<ESC>V655<ESC>XSAB789123456<ESC>Q1<ESC>Z",
       2, 1},
      {"<ESC>A<ESC>H0100<ESC>V0100<ESC>FW20H0200<ESC>H0320<ESC>V0100<ESC>FW20V0200<ESC>H0350<ESC>V0100"
       "<ESC>FW1010H0200V0200<ESC>Q1<ESC>Z",
       3, 1},
      {"<ESC>A<ESC>V50<ESC>H50<ESC>GH001001FF818181818181FF<ESC>Q1<ESC>Z", 1, 1},
      {"<ESC>A<ESC>V50<ESC>H50<ESC>GB001001\xFF\x81\x81\x81\x81\x81\x81\xFF<ESC>Q1<ESC>Z", 1, 1},
      {"<ESC>A<ESC>H0100<ESC>V0100<ESC>MSERIAL NUMBER:<ESC>H0100<ESC>V0200<ESC>F0001+005<ESC>L0202<ESC>M1000"
       "<ESC>Q2<ESC>Z",
       2, 2},
      {"<ESC>A<ESC>H0100<ESC>V0050<ESC>MSERIAL NUMBER<ESC>H0100<ESC>V0100<ESC>F001+001,04,03<ESC>L0202"
       "<ESC>MABC0001B25<ESC>Q2<ESC>Z",
       2, 2},
      {"<ESC>A<ESC>H0025<ESC>V0025<ESC>L0202<ESC>XB1LABEL<ESC>H0025<ESC>V0125<ESC>L0202<ESC>P20<ESC>XB1LABEL"
       "<ESC>Q1<ESC>Z",
       2, 1},
      {"<ESC>A<ESC>H0325<ESC>V0725<ESC>D30315009827721123<ESC>L0101<ESC>H0295<ESC>V0800<ESC>OB0<ESC>H640"
       "<ESC>V0760<ESC>BF0313021826<ESC>Q1<ESC>Z",
       3, 1},
      {"<ESC>A<ESC>H0100<ESC>V0100<ESC>XMLABEL<ESC>H0100<ESC>V0200<ESC>L0402<ESC>XMLABEL<ESC>Q1<ESC>Z", 2, 1},
      {"<ESC>A<ESC>L0505<ESC>H0150<ESC>V100<ESC>K1B903F<ESC>L0303<ESC>H0125<ESC>V0250<ESC>XMTHISSIDE UP !"
       "<ESC>Q1<ESC>Z",
       2, 1},
      {"<ESC>A<ESC>H0100<ESC>V0950<ESC>BA03100123455<ESC>H0170<ESC>V1060<ESC>XS12345<ESC>Q1<ESC>Z", 2, 1},
      {"<ESC>A<ESC>H0100<ESC>V0100<ESC>$A,100,100,0<ESC>$=LABEL<ESC>Q1<ESC>Z", 1, 1},
      {"\x02<ESC>A<ESC>H0025<ESC>V0050<ESC>MLABEL<ESC>Q1<ESC>Z\x03", 1, 1},
      {"<ESC>A<ESC>H0100<ESC>V0100<ESC>XB1The current date is:<ESC>XB1<ESC>WAMM/DD/YY<ESC>H0100<ESC>V0200"
       "<ESC>XB1The current time is:<ESC>XB1<ESC>WAhh:mm<ESC>Q1<ESC>Z",
       6, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stream);
    testsupport::SbplPrinterModel printer;
    printer.Feed(Esc(c.stream));
    printer.Finish();
    EXPECT_EQ(printer.RefusalText(), "");
    ASSERT_EQ(printer.printed.size(), 1u);
    EXPECT_EQ(printer.printed[0].fields.size(), c.fields);
    EXPECT_EQ(printer.printed[0].quantity, c.quantity);
  }
}

TEST(SbplPrinterModel, RefusesWhatTheReferenceRules_Out) {
  const char* refused[] = {
      "<ESC>A<ESC>H0025<ESC>V0050<ESC>L1303<ESC>MLABEL<ESC>Q1<ESC>Z",    // expansion above 12
      "<ESC>A<ESC>H0025<ESC>V0050<ESC>MLABEL<ESC>Q1",                    // no closing ESC Z
      "<ESC>A<ESC>H0025<ESC>V0050<ESC>YLABEL<ESC>Q1<ESC>Z",              // unknown command
      "<ESC>A<ESC>H0100<ESC>V0100<ESC>D303150ABCDEFGHIJKL<ESC>Q1<ESC>Z",  // letters in EAN-13
      "<ESC>A<ESC>H0100<ESC>V0100<ESC>BF03130218<ESC>Q1<ESC>Z",         // an add-on of 3 digits
      "<ESC>A<ESC>H0100<ESC>V0100<ESC>GB002002\xFF\xFF<ESC>Q1<ESC>Z",   // graphic data cut short
      "<ESC>A<ESC>H0100<ESC>V0100<ESC>FW00H0200<ESC>Q1<ESC>Z",          // a line of width 0
      "<ESC>A<ESC>H0100<ESC>V0100<ESC>$A,20,20,0<ESC>$=LABEL<ESC>Q1<ESC>Z",  // vector size below 50
      "<ESC>A<ESC>H0100<ESC>V0100<ESC>MSA\x01TO<ESC>Q1<ESC>Z",          // a control byte in the text
      "<ESC>A<ESC>H0100<ESC>V0100<ESC>K1H9010<ESC>Q1<ESC>Z",            // a location below 21
      "LABEL<ESC>A<ESC>Q1<ESC>Z",                                        // bytes outside a job
      "\x02<ESC>A<ESC>H0025<ESC>V0050<ESC>MLABEL<ESC>Q1<ESC>Z",          // framed without its ETX
      "<ESC>A<ESC>H0100<ESC>V0100<ESC>XB1<ESC>WADD.MM.YY<ESC>Q1<ESC>Z",  // a calendar element it has not
      "<ESC>A<ESC>H0100<ESC>V0100<ESC>XB1<ESC>WAYYYY/MM/DD hh:mm:ss<ESC>Q1<ESC>Z",  // over 16 characters
  };
  for (const char* stream : refused) {
    SCOPED_TRACE(stream);
    testsupport::SbplPrinterModel printer;
    printer.Feed(Esc(stream));
    printer.Finish();
    EXPECT_FALSE(printer.refusals.empty());
  }
}

TEST(SbplPrinterModel, KeepsItsSetUpBetweenJobs) {
  testsupport::SbplPrinterModel printer;
  printer.Feed(Esc("<ESC>A<ESC>IG1<ESC>Z<ESC>A<ESC>PH0<ESC>Z"));
  printer.Finish();
  printer.Feed(Esc("<ESC>A<ESC>H1<ESC>V1<ESC>MX<ESC>Q1<ESC>Z"));
  printer.Finish();
  EXPECT_EQ(printer.RefusalText(), "");
  EXPECT_EQ(printer.sensor, 1);
  EXPECT_EQ(printer.printMethod, 0);
  EXPECT_EQ(printer.printMode, -1);
  EXPECT_EQ(printer.setupCommands, 2);
}

}  // namespace
