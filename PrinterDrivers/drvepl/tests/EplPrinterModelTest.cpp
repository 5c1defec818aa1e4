// The EPL2 printer model against the programming reference's own examples, accepted and
// refused, before it judges the driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/epl/EplPrinterModel.h"

namespace eplprintermodeltest {

using testsupport::EplPrinterModel;

std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

std::string Refusals(const EplPrinterModel& m) {
  std::string s;
  for (const std::string& r : m.refusals) s += r + "\n";
  return s;
}

TEST(EplPrinterModel, ReferenceExamplesAreRead) {
  struct Case {
    std::vector<std::string> stream;
    std::vector<std::string> data;  // of the printed label's fields
  } cases[] = {
      {{"", "N", "A50,0,0,1,1,1,N,\"Example 1\"", "A50,50,0,2,1,1,N,\"Example 2\"", "A50,300,0,3,2,2,R,\"Example 6\"",
        "P1"},
       {"Example 1", "Example 2", "Example 6"}},
      {{"N", "B10,10,0,3,3,7,200,B,\"998152-001\"", "P1"}, {"998152-001"}},
      {{"N", "B10,10,0,PL,5,5,5,N,\"12-34567-890123\"", "P1"}, {"12-34567-890123"}},
      {{"N", "LO50,200,400,20", "LO200,50,20,400", "X50,200,5,400,20", "P1"}, {"", "", ""}},
      {{"N", "A10,10,0,3,1,1,N,\"To print \\\"Company\\\" and \\\\code\\\\\"", "P1"},
       {"To print \"Company\" and \\code\\"}},
      {{"I8,0,001", "Q208,26", "R0,0", "S2", "D10", "ZT", "N", "B44,15,0,E30,3,6,142,B,\"123456789012\"", "P1"},
       {"123456789012"}},
      {{"FK\"CENTER\"", "FS\"CENTER\"", "V00,15,N,\"Enter Name:\"", "C0,3,N,+1,\"Enter Counter:\"",
        "A50,10,0,3,1,1,N,V00", "A50,50,0,3,1,1,N,\"No. \"C0", "FE", "FR\"CENTER\"", "?", "Smith", "007", "P1"},
       {"Smith", "No. 007"}},
      {{"TDy2.mn.dd", "TTh:m", "N", "A50,10,0,3,1,1,N,\"Date: \"TD\" \"TT", "P1"}, {"Date: 26.12.29 10:20"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Join(c.stream));
    EplPrinterModel m;
    m.Feed(Join(c.stream));
    m.Finish();
    EXPECT_EQ(Refusals(m), "");
    ASSERT_EQ(m.printed.size(), 1u);
    std::vector<std::string> data;
    for (const auto& f : m.printed[0].fields) data.push_back(f.data);
    EXPECT_EQ(data, c.data);
  }
}

TEST(EplPrinterModel, WhatThePrinterCannotReadIsRefused) {
  const std::vector<std::string> cases[] = {
      {"N", "A50,0,0,9,1,1,N,\"font\""},      // no resident font 9
      {"N", "A50,0,0,1,7,1,N,\"x\""},         // no multiplier 7
      {"N", "A50,0,0,1,1,1,N,\"unended"},     // a quoted run without its end
      {"N", "A50,0,0,1,1,1,N,V00"},           // no variable outside a form
      {"N", "B10,10,0,XX,3,7,200,B,\"1\""},   // no such bar code
      {"N", "B10,10,0,E30,3,6,142,B,\"12345\""},  // EAN-13 takes 12 digits
      {"D16"},                                // density 0-15
      {"Q208,8"},                             // a gap of 16 dots at least
      {"N", "GG0,0,\"NONE\""},                // no such graphic
      {"FR\"NONE\""},                         // no such form
      {"?"},                                  // no form recalled
      {"XYZ"},                                // no such command
      {"FS\"F\"", "V00,15,N,\"a\"", "FE", "FR\"F\"", "?", "far longer than fifteen", "P1"},
  };
  for (const std::vector<std::string>& stream : cases) {
    SCOPED_TRACE(Join(stream));
    EplPrinterModel m;
    m.Feed(Join(stream));
    m.Finish();
    EXPECT_FALSE(m.refusals.empty());
  }
}

TEST(EplPrinterModel, StoredGraphicDecodes) {
  // 10 x 2 dots: the first row's left half ink, as a PCX file of one-bit rows
  std::string pcx(128, '\0');
  pcx[0] = 10, pcx[1] = 1, pcx[2] = 1, pcx[3] = 1;
  pcx[8] = 9, pcx[10] = 1;
  pcx[65] = 1, pcx[66] = 2;
  pcx += std::string("\x07\xC1\xFF\xC2\xFF", 5);  // a byte of 0xC0 or more goes as a run
  EplPrinterModel m;
  m.Feed("GK\"SQ\"\r\nGM\"SQ\"" + std::to_string(pcx.size()) + "\r\n" + pcx + "N\r\nGG5,6,\"SQ\"\r\nP1\r\n");
  m.Finish();
  EXPECT_EQ(Refusals(m), "");
  ASSERT_EQ(m.graphics.count("SQ"), 1u);
  const auto& g = m.graphics.at("SQ");
  EXPECT_EQ(g.width, 10);
  ASSERT_EQ(g.rows, 2);
  EXPECT_EQ(g.ink[0], std::vector<bool>({true, true, true, true, true, false, false, false, false, false}));
  EXPECT_EQ(g.ink[1], std::vector<bool>(10, false));
  ASSERT_EQ(m.printed.size(), 1u);
  EXPECT_EQ(m.printed[0].fields[0].picture, "SQ");
}

}  // namespace eplprintermodeltest
