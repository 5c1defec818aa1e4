// The EZPL printer model against the programmer's manual's own examples: streams it takes
// and commands it refuses.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/ezpl/EzplPrinterModel.h"

namespace ezplprintermodeltest {

testsupport::EzplPrinterModel Read(const std::string& stream) {
  testsupport::EzplPrinterModel m;
  m.Feed(stream);
  m.Finish();
  return m;
}

std::string Refusals(const testsupport::EzplPrinterModel& m) {
  std::string all;
  for (const std::string& r : m.refusals) all += r + "\n";
  return all;
}

TEST(EzplPrinterModel, TheManualsSampleLabel) {
  const testsupport::EzplPrinterModel m = Read(
      "^Q25,3\r\n^W50\r\n^H10\r\n^P1\r\n^S4\r\n^AD\r\n^C1\r\n^R0\r\n~Q+0\r\n^O0\r\n^D0\r\n^E12\r\n~R200\r\n"
      "^L\r\nDy2-me-dd\r\nTh:m:s\r\nAA,10,10,1,1,0,0,GODEX\r\nBA,30,20,2,5,100,0,1,1234\r\nE\r\n");
  EXPECT_EQ(Refusals(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  const testsupport::EzplPrintedLabel& l = m.printed[0];
  EXPECT_EQ(l.copies, 1);
  EXPECT_EQ(l.lengthMm, 25);
  EXPECT_EQ(l.gapMm, 3);
  EXPECT_EQ(l.widthMm, 50);
  EXPECT_EQ(m.darkness, 10);
  EXPECT_EQ(m.speed, 4);
  EXPECT_EQ(m.media, 'D');
  ASSERT_EQ(l.fields.size(), 2u);
  EXPECT_EQ(l.fields[0].kind, "A");
  EXPECT_EQ(l.fields[0].x, 10);
  EXPECT_EQ(l.fields[0].data, "GODEX");
  EXPECT_EQ(l.fields[1].kind, "A");
  EXPECT_EQ(l.fields[1].values, (std::vector<int>{2, 5, 100, 0, 1}));
  EXPECT_EQ(l.fields[1].data, "1234");
}

TEST(EzplPrinterModel, LabelSizesOfTheManual) {
  struct Case {
    const char* stream;
    int length, gap;
  } cases[] = {{"^Q25,3\r", 25, 3}, {"^Q25,4,3+\r", 25, 4}, {"^Q25,4,3-\r", 25, 4}, {"^Q80,0,6\r", 80, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stream);
    const testsupport::EzplPrinterModel m = Read(c.stream);
    EXPECT_EQ(Refusals(m), "");
    EXPECT_EQ(m.lengthMm, c.length);
    EXPECT_EQ(m.gapMm, c.gap);
  }
}

TEST(EzplPrinterModel, StoredFormRecalledWithItsValues) {
  const testsupport::EzplPrinterModel m = Read(
      "^FSam\r\n^L\r\nC0,0042,+1\r\nV00,54,FRUIT\r\nAC,10,10,1,1,0,0,No ^C0\r\nAC,10,60,1,1,0,0,^V00\r\nE\r\n"
      "^KSam\r\n0042\r\nPears\r\nE\r\n~P2\r\n");
  EXPECT_EQ(Refusals(m), "");
  ASSERT_EQ(m.printed.size(), 2u);
  EXPECT_EQ(m.printed[0].form, "Sam");
  EXPECT_EQ(m.printed[0].copies, 1);
  EXPECT_EQ(m.printed[1].copies, 2);
  ASSERT_EQ(m.printed[0].fields.size(), 2u);
  EXPECT_EQ(m.printed[0].fields[0].data, "No 0042");
  EXPECT_EQ(m.printed[0].fields[1].data, "Pears");
}

TEST(EzplPrinterModel, RefusedCommands) {
  struct Case {
    const char* stream;
    const char* refusal;  // the start of the refusal
  } cases[] = {
      {"^H20\r", "darkness out of range"},
      {"^P0\r", "copies out of range"},
      {"^P32768\r", "copies out of range"},
      {"^Q25\r", "malformed ^Q"},
      {"^Sfast\r", "malformed ^S"},
      {"^AX\r", "malformed ^A"},
      {"^KXYZ\r", "recall of a form the printer does not hold"},
      {"ZZ\r", "unknown command"},
      {"~P1\r", "~P without a label printed before"},
      {"^L\rAA,10,10,1,1,0,0\rE\r", "format command refused"},
      {"^L\rBA,30,x,2,5,100,0,1,1234\rE\r", "format command refused"},
      {"^L\rBZ,30,20,2,5,100,0,1,1234\rE\r", "format command refused"},
      {"^L\rYlogo\rE\r", "format command refused"},
      {"^L\rY10,10,LOGO\rE\r", "placement of a graphic the printer does not hold"},
      {"~EP,LOGO,200\r\nnot a picture", "download of LOGO ends early"},
      {"^L\rAA,10,10,1,1,0,0,x", "command without its CR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stream);
    const testsupport::EzplPrinterModel m = Read(c.stream);
    ASSERT_FALSE(m.refusals.empty());
    EXPECT_EQ(m.refusals[0].rfind(c.refusal, 0), 0u) << m.refusals[0];
  }
}

}  // namespace ezplprintermodeltest
