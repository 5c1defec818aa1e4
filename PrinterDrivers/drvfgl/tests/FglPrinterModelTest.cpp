// The FGL printer model against examples of the "FGL Programming Guide": what it prints of
// them, and what it refuses.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/fgl/FglPrinterModel.h"

namespace fglprintermodeltest {

testsupport::FglPrinterModel Read(const std::string& stream) {
  testsupport::FglPrinterModel m;
  m.Feed(stream);
  m.Finish();
  return m;
}

TEST(FglPrinterModelTest, ExamplesOfTheGuideAreAccepted) {
  const char* examples[] = {
      "<F3><HW1,1>\r\n<RC50,50>Your Raffle\r\n<RC80,50>Number is:\r\n<p>",
      "<F3><HW1,1>\r\n<RC100,100><EI>   EVENT NAME  \r\n<RC130,100>\r\n<LT1><BX100,320>\r\n<RC150,180><HW2,1><DI>C-A-T-S!<p>",
      "<RC0,10><X2><FP3>:123456:<p>",
      "<RC0,70><FL>:123456:<q>",
      "<RC0,70><FXL><X2>:123456:<p>",
      "<RC0,70><X2><UL5>J501234K567890L<p>",
      "<RC0,70><X2><BI><UP5>J501234K567890L<p>",
      "<RC0,70><X2><UL5>J1234K5678L<p>",
      "<RL><RC200,70><X2><uL5>J1234K5678L<p>",
      "<RC10,330><F2>TEXT<p>",
  };
  for (const char* e : examples) {
    SCOPED_TRACE(e);
    const testsupport::FglPrinterModel m = Read(e);
    EXPECT_TRUE(m.refusals.empty()) << m.refusals.front();
    EXPECT_EQ(m.tickets.size(), 1u);
  }
  const testsupport::FglPrinterModel raffle = Read(examples[0]);
  ASSERT_EQ(raffle.tickets[0].texts.size(), 2u);
  EXPECT_EQ(raffle.tickets[0].texts[1].row, 80);
  EXPECT_EQ(raffle.tickets[0].texts[1].column, 50);
  EXPECT_EQ(raffle.tickets[0].texts[1].font, 3);
  EXPECT_EQ(raffle.tickets[0].texts[1].text, "Number is:");
  const testsupport::FglPrinterModel box = Read(examples[1]);
  ASSERT_EQ(box.tickets[0].boxes.size(), 1u);
  EXPECT_EQ(box.tickets[0].boxes[0].height, 100);
  EXPECT_EQ(box.tickets[0].boxes[0].width, 320);
  EXPECT_TRUE(box.tickets[0].texts[0].inverse);
  EXPECT_EQ(box.tickets[0].texts[1].height, 2);
  EXPECT_EQ(box.tickets[0].texts[1].width, 1);
  const testsupport::FglPrinterModel wide = Read(examples[4]);
  ASSERT_EQ(wide.tickets[0].barcodes.size(), 1u);
  EXPECT_TRUE(wide.tickets[0].barcodes[0].wide);
  EXPECT_EQ(wide.tickets[0].barcodes[0].expand, 2);
  EXPECT_EQ(wide.tickets[0].barcodes[0].direction, 'L');
  EXPECT_EQ(Read(examples[2]).tickets[0].barcodes[0].height, 24);
}

TEST(FglPrinterModelTest, RefusesWhatThePrinterCannotRead) {
  const char* refused[] = {
      "<RC10>A<p>",                 // a position of one number
      "<F5>A<p>",                   // no font 5
      "<ZZ><p>",                    // no such command
      "<HW0,1>A<p>",                // a factor of 0
      "<RC0,0><NP3>12345<p>",       // Code 39 without its start and stop
      "<RC0,0><FP3>:12345:<p>",     // interleaved 2 of 5 of an odd count
      "<RC0,0><UP3>J12345K67890L<p>",  // UPC of ten digits
      "<RC0,0><G10>abc",            // a band shorter than its header
      "<RC0,0><G2>abcd<p>",         // a band longer than its header
      "<RC0,0><g4>0G00\r\n<p>",     // a hexadecimal band with another character
      "<RC0,0><NP3><p>",            // a bar code without data
      "<RC0,0",                     // no closing bracket
      "MAD:\r\nC:0970,A\r\n<p>",       // smart board data without its end line
  };
  for (const char* r : refused) {
    SCOPED_TRACE(r);
    EXPECT_FALSE(Read(r).refusals.empty());
  }
}

TEST(FglPrinterModelTest, GraphicBandsAndTheStateKeptBetweenTickets) {
  testsupport::FglPrinterModel m;
  m.Feed(std::string("<ef1>\r\n<RC8,4><G2>") + char(0x81) + char(0x01) + "<RC20,0><g4>8000\r\n<p>");
  m.Finish();
  m.Feed("<RC1,1>A<q>");
  m.Finish();
  EXPECT_TRUE(m.refusals.empty());
  ASSERT_EQ(m.tickets.size(), 2u);
  const std::set<std::pair<int, int>> ink = {{8, 4}, {15, 4}, {15, 5}, {20, 0}};
  EXPECT_EQ(m.tickets[0].ink, ink);
  EXPECT_TRUE(m.tickets[0].cut);
  EXPECT_FALSE(m.tickets[1].cut);
  EXPECT_EQ(m.magConfig, 1);
  // the font and factors stay from ticket to ticket
  EXPECT_EQ(m.tickets[1].texts[0].font, 1);
}

}  // namespace fglprintermodeltest
