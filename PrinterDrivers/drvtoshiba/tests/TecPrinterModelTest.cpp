// The TEC printer model against command shapes of the TPCL reference, read and refused.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/tec/TecPrinterModel.h"

namespace tecprintermodeltest {

std::string Esc(const std::string& text) { return "\x1b" + text + std::string("\n\0", 2); }

TEST(TecPrinterModel, ReferenceCommands) {
  struct Case {
    std::string stream;
    bool accepted;
  } cases[] = {
      {Esc("D0508,0760,0468"), true},
      {Esc("D0508,0760"), false},
      {Esc("C"), true},
      {Esc("AY;+03,0"), true},
      {Esc("AY;3"), false},
      {Esc("PC000;0010,0050,1,1,A,00,B"), true},
      {Esc("PC01;0100,0150,2,2,G,+05,11,W"), true},
      {Esc("PC001;0100,0150,2,2,G,44,B"), false},  // no such rotation
      {Esc("PV00;0100,0200,0100,0100,A,00,B"), true},
      {Esc("PV00;0100,0200,0010,0100,A,00,B"), false},  // below the smallest character
      {Esc("XB01;0300,0000,9,3,02,0,0100,+0000000000,000,0,00"), true},
      {Esc("XB01;0300,0000,3,1,02,02,06,06,02,0,0150,+0000000000,1,00"), true},
      {Esc("XB40;0300,0000,9,3,02,0,0100"), false},  // barcode numbers end at 31
      {Esc("XB01;0300,0000,5,3,20,0,0100"), false},  // module width above 15
      {Esc("XR;0000,0000,0100,0100,A"), true},
      {Esc("XS;I,0001,0002C3000"), true},
      {Esc("XS;I,1,2"), false},
      {Esc("QQ"), false},
      {Esc("PC000;0010,0050,1,1,A,00,B") + Esc("RC000;ABC"), true},
      {Esc("RC003;ABC"), false},  // no format for the data
      {Esc("XB00;0300,0000,5,3,02,0,0100") + Esc("RB00;400638133393"), true},
      {Esc("XB00;0300,0000,5,3,02,0,0100") + Esc("RB00;40063"), false},
      {"\x1b" "C", false},  // cut short
      {"C" + std::string("\n\0", 2), false},  // no command start
      {Esc("SG;0000,0000,0008,0002,1,") .substr(0, 0) + "\x1bSG;0000,0000,0008,0002,1,\x80\x01" + std::string("\n\0", 2),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stream);
    testsupport::TecPrinterModel m;
    m.Feed(c.stream);
    m.Finish();
    EXPECT_EQ(m.refusals.empty(), c.accepted) << (m.refusals.empty() ? "" : m.refusals[0]);
  }
}

TEST(TecPrinterModel, BraceFramingAndIssue) {
  testsupport::TecPrinterModel m(3, true);
  m.Feed("{D1000,0500,1000|}\r\n{C|}\r\n{PC000;0010,0050,1,1,A,00,B|}\r\n{RC000;Hello|}\r\n");
  m.Feed("{SG;0010,0020,0009,0001,1,\xff\x80|}\r\n{XS;I,0002,0002C3000|}\r\n");
  m.Finish();
  ASSERT_TRUE(m.refusals.empty()) << m.refusals[0];
  ASSERT_EQ(m.printed.size(), 1u);
  const testsupport::TecPrintedLabel& l = m.printed[0];
  EXPECT_EQ(l.copies, 2);
  EXPECT_EQ(l.pitch, 1000);
  ASSERT_EQ(l.fields.size(), 1u);
  EXPECT_EQ(l.fields[0].data, "Hello");
  ASSERT_EQ(l.pictures.size(), 1u);
  EXPECT_EQ(l.pictures[0].ink[0], std::vector<bool>(9, true));
}

}  // namespace tecprintermodeltest
