// A ticket through a raw queue of a private CUPS scheduler reaches the queue's device file
// byte for byte; with the word nspl the driver does not use the spooler.
#include <gtest/gtest.h>

#include <string>

#include "PrinterDrivers/drvfgl/tests/FglDriverFixture.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "testsupport/cups/PrivateCups.h"
#include "testsupport/fgl/FglRfidDevice.h"

namespace fglspoolertest {

class FglSpooler : public FglDriverTest {
 protected:
  void SetUp() override {
    FglDriverTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(cups_.Start());
    ASSERT_NO_FATAL_FAILURE(cups_.AddQueue("fgl_raw"));
  }
  void TearDown() override {
    cups_.Stop();
    FglDriverTest::TearDown();
  }
  void Ticket() {
    EXPECT_EQ(Text({10, 10, 200, 40}, u"ROW 12 SEAT 4", 115), 1);
    EXPECT_EQ(Barcode({10, 60, 300, 140}, bartype::Code39, u"T1234"), 1);
    RECT box{5, 5, 400, 200};
    EXPECT_EQ(label.printer.IO_pRectangle(&box, 2, 0), 1);
  }
  testsupport::TempFolder tmp_;
  testsupport::PrivateCups cups_{tmp_};
};

TEST_F(FglSpooler, TheQueuesDeviceGetsTheTicketByteForByte) {
  Params(u"Lemur-203");
  ASSERT_EQ(Start(), 1);
  Ticket();
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string direct = Stream();
  ASSERT_FALSE(direct.empty());

  ASSERT_EQ(StartOn("fgl_raw"), 1) << cups_.Log();
  Ticket();
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(cups_.WaitDone("fgl_raw")) << cups_.Describe("fgl_raw");
  EXPECT_EQ(StreamOf(cups_.Output("fgl_raw").string()), direct);
  const testsupport::FglPrinterModel printer = Printer();
  EXPECT_EQ(Refused(printer), "");
  ASSERT_EQ(printer.tickets.size(), 1u);
  EXPECT_EQ(printer.tickets[0].texts.at(0).font, 8);

  const std::size_t jobs = cups_.Jobs("fgl_raw").size();
  Params(u"Lemur-203 nspl");
  EXPECT_EQ(StartOn("fgl_raw"), 0);
  EXPECT_EQ(cups_.Jobs("fgl_raw").size(), jobs);
}

namespace {
// A card that only has a serial number.
class SerialOnlyCard : public testsupport::FglRfidCard {
 public:
  bool Read(bool, const std::string&, int, std::string*) override { return false; }
  bool Write(bool, const std::string&, int, const std::string&) override { return false; }
  std::string Uid() override { return "1A2B3C4D"; }
};
}  // namespace

// A socket:// queue names the printer the direct link talks to.
TEST_F(FglSpooler, TheCardIdComesFromTheQueuesPrinter) {
  SerialOnlyCard card;
  testsupport::FglRfidDevice device(card);
  ASSERT_NO_FATAL_FAILURE(cups_.AddQueue("fgl_rfid", {}, "socket://127.0.0.1:" + std::to_string(device.Port())));
  Params(u"Lemur-203 rf");
  FunctionText(subcode::PortText, u"fgl_rfid");
  char text[100] = {};
  std::intptr_t record[5] = {15, 3000, reinterpret_cast<std::intptr_t>(text), 0, 0};
  EXPECT_EQ(Function(subcode::ServiceOperation, ToPrnWord(record)), 8);
  EXPECT_STREQ(text, "1A2B3C4D");
  EXPECT_EQ(device.Commands(), std::vector<std::string>{"<RFSN2,1>"});
}

}  // namespace fglspoolertest
