// A card through a raw queue of a private CUPS scheduler reaches the queue's device file byte
// for byte, and the printer reads it as the card sent straight to it; with the word NSPL the
// driver does not use the spooler.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "PrinterDrivers/drvcardprint/tests/CardDriverFixture.h"
#include "testsupport/cups/PrivateCups.h"

namespace cardspoolertest {

class CardSpooler : public cardtest::CardDriverTest {
 protected:
  void SetUp() override {
    CardDriverTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(cups_.Start());
    ASSERT_NO_FATAL_FAILURE(cups_.AddQueue("card_raw"));
  }
  void TearDown() override {
    cups_.Stop();
    CardDriverTest::TearDown();
  }
  int StartOn(const std::u16string& port) {
    return label.printer.IO_StartPrintLabel(port.c_str(), u"/labels/Card.lbl", 1, 648, 1016, 0, 0, 0, 0);
  }
  void Card() {
    EXPECT_EQ(Picture(100, 100, Solid(300, 200, RGB(20, 120, 220))), 1);
    EXPECT_EQ(Picture(500, 400, Solid(100, 50, RGB(0, 0, 0))), 1);
  }
  static std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  testsupport::TempFolder tmp_;
  testsupport::PrivateCups cups_{tmp_};
};

TEST_F(CardSpooler, TheQueuesDeviceGetsTheCardByteForByte) {
  Params(u"PRIMACY C0 BR");
  ASSERT_EQ(StartOn(std::u16string(out.begin(), out.end())), 1);
  Card();
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string direct = Stream();
  ASSERT_FALSE(direct.empty());

  ASSERT_EQ(StartOn(u"card_raw"), 1) << cups_.Log();
  Card();
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(cups_.WaitDone("card_raw")) << cups_.Describe("card_raw");
  const std::string spooled = Read(cups_.Output("card_raw").string());
  EXPECT_TRUE(spooled == direct) << spooled.size() << " bytes against " << direct.size();
  testsupport::CardPrinterModel printer;
  printer.Feed(spooled);
  printer.Finish();
  EXPECT_TRUE(printer.refusals.empty());
  ASSERT_EQ(printer.cards.size(), 1u);
  EXPECT_EQ(printer.cards[0].Letters(0), "ymcko");
  EXPECT_EQ(printer.cards[0].Panel(0, 'k')->Count(), 100 * 50);

  const std::size_t jobs = cups_.Jobs("card_raw").size();
  Params(u"PRIMACY C0 BR NSPL");
  EXPECT_EQ(StartOn(u"card_raw"), 0);
  EXPECT_EQ(cups_.Jobs("card_raw").size(), jobs);
}

}  // namespace cardspoolertest
