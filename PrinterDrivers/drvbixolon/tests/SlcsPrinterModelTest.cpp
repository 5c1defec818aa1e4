// The SLCS printer model on streams in the forms of the language's programming manual:
// what it takes, what it prints and what it refuses.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/slcs/SlcsPrinterModel.h"

namespace slcsprintermodeltest {

testsupport::SlcsPrinterModel Read(const std::string& stream) {
  testsupport::SlcsPrinterModel m;
  m.Feed(stream);
  m.Finish();
  return m;
}

TEST(SlcsPrinterModel, CommandsTakenAndRefused) {
  struct Case {
    const char* stream;
    bool refused;
  } cases[] = {
      {"SS3\r\nSD15\r\nSW832\r\nSL1216,24,G\r\nSM10,0\r\nSOT\r\nCS0,0\r\nCB\r\n", false},
      {"SL800,0,B,16\r\nSTt\r\nSB1\r\nCUTy,1\r\nCUTn\r\n", false},
      {"T50,100,3,1,1,0,0,N,N,'Font - 12 pt'\r\nP1\r\n", false},
      {"T50,100,a,2,2,0,1,R,B,'text'\r\nP1\r\n", false},
      {"B150,50,0,2,6,100,0,0,0,'*1234567890*'\r\nP1\r\n", false},
      {"B2200,50,Q,2,M,5,0,'QR data'\r\nP1\r\n", false},
      {"B2100,100,P,10,4,2,0,0,1,3,20,0,'PDF417 data'\r\nP1\r\n", false},
      {"B2100,100,M,2,'001,840,12345,6789,ABC'\r\nP1\r\n", false},
      {"BD50,50,300,60,O\r\nBD50,80,300,200,B,5\r\nP1\r\n", false},
      {"AC0,3,+1,'001'\r\nT10,10,0,1,1,0,0,N,N,'N'C0\r\nP2\r\n", false},
      {"TS'Tpl'\r\nSV01,3,N\r\nT10,10,0,1,1,0,0,N,N,'AB'V01\r\nTE\r\nTR'Tpl'\r\n?\r\n123\r\nP1\r\n", false},
      // refused: unknown command, bad parameter lists, recall of what the printer does not hold
      {"XYZ\r\n", true},
      {"T50,100,z,1,1,0,0,N,N,'x'\r\n", true},
      {"T50,100,3,1,1,0,4,N,N,'x'\r\n", true},
      {"T50,100,3,1,1,0,0,N,N,'unterminated\r\n", true},
      {"B150,50,12,2,6,100,0,0,0,'1'\r\n", true},
      {"B2200,50,Q,3,M,5,0,'x'\r\n", true},
      {"SL100,0,X\r\n", true},
      {"TR'None'\r\n", true},
      {"IR10,10,'NONE'\r\n", true},
      {"T10,10,0,1,1,0,0,N,N,V01\r\n", true},
      {"P0\r\n", true},
      {"TS'Tpl'\r\nSV01,2,N\r\nT10,10,0,1,1,0,0,N,N,V01\r\nTE\r\nTR'Tpl'\r\n?\r\n123\r\nP1\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stream);
    const testsupport::SlcsPrinterModel m = Read(c.stream);
    EXPECT_EQ(!m.refusals.empty(), c.refused) << (m.refusals.empty() ? "" : m.refusals[0]);
  }
}

TEST(SlcsPrinterModel, TemplateRecallFillsVariablesAndCounters) {
  const testsupport::SlcsPrinterModel m =
      Read("TD*\r\nTS'Tpl'\r\nSC0,3,N,+2\r\nSV01,3,N\r\nT10,20,1,1,1,0,0,N,N,'AB'V01\r\nT10,60,1,1,1,0,0,N,N,'N'C0\r\n"
           "TE\r\nTR'Tpl'\r\n?\r\n007\r\n123\r\nP1\r\nTR'Tpl'\r\n?\r\n009\r\n456\r\nP1\r\n");
  ASSERT_TRUE(m.refusals.empty()) << m.refusals[0];
  ASSERT_EQ(m.printed.size(), 2u);
  ASSERT_EQ(m.printed[0].fields.size(), 2u);
  EXPECT_EQ(m.printed[0].fields[0].data, "AB123");
  EXPECT_EQ(m.printed[0].fields[1].data, "N007");
  EXPECT_EQ(m.printed[1].fields[0].data, "AB456");
  EXPECT_EQ(m.printed[1].fields[1].data, "N009");
  EXPECT_EQ(m.templates.count("Tpl"), 1u);
}

TEST(SlcsPrinterModel, ImageLoadAndStoredImage) {
  // 16 x 2 dots: the first row all ink, the second the left half
  std::string load = "LD";
  for (int v : {10, 20, 2, 2}) load += char(v), load += char(0);
  load += std::string("\xFF\xFF\xFF\x00", 4);
  load += "\r\nP1\r\n";
  const testsupport::SlcsPrinterModel m = Read(load);
  ASSERT_TRUE(m.refusals.empty()) << m.refusals[0];
  ASSERT_EQ(m.printed.size(), 1u);
  ASSERT_EQ(m.printed[0].pictures.size(), 1u);
  const testsupport::SlcsPicture& p = m.printed[0].pictures[0];
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 20);
  EXPECT_EQ(p.width, 16);
  EXPECT_TRUE(p.ink[1][7]);
  EXPECT_FALSE(p.ink[1][8]);
}

}  // namespace slcsprintermodeltest
