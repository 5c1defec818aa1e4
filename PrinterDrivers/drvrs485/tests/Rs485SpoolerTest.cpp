// A spooler queue that prints to a TCP/IP address (a raw socket:// queue of a private CUPS
// scheduler): the labeller driver prints over that address itself, not through the queue.
#include <QWidget>

#include "PrinterDrivers/drvrs485/porttable/OpenPortTable.h"
#include "PrinterDrivers/drvrs485/tests/Rs485DriverFixture.h"
#include "PrinterDrivers/drvrs485/tests/Rs485PortExports.h"
#include "testsupport/LoopbackCapture.h"
#include "testsupport/cups/PrivateCups.h"

namespace {

class Rs485Spooler : public Rs485DriverTest {
 protected:
  void SetUp() override {
    Rs485DriverTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(cups_.Start());
    ASSERT_NO_FATAL_FAILURE(cups_.AddQueue("labeller_q", {}, "socket://127.0.0.1:" + std::to_string(capture_.Port())));
  }
  void TearDown() override {
    cups_.Stop();
    Rs485DriverTest::TearDown();
  }
  testsupport::TempFolder tmp_;
  testsupport::PrivateCups cups_{tmp_};
  testsupport::LoopbackCapture capture_;
};

TEST_F(Rs485Spooler, AQueueOfATcpAddressPrintsOverThatAddress) {
  Setup(u"nd F", u"labeller_q");
  JobValues v;
  v.port = u"labeller_q";
  v.copies = 2;
  ASSERT_EQ(Job(v), 1);
  const std::string end = "\x1b(2)\r\n\x03";
  std::string got = capture_.WaitFor(1000, 20000);
  EXPECT_TRUE(got.ends_with(end)) << testing::PrintToString(got);
  EXPECT_NE(got.find("\x1b!n000000\r\n\x1b!Z000500\r\n\x1b!F000500\r\n\x1b^6\r\n"), std::string::npos)
      << testing::PrintToString(got);
  EXPECT_TRUE(cups_.Jobs("labeller_q").empty()) << cups_.Describe("labeller_q");
}

// A holder that opens the queue's port gets the network link to the queue's address too.
TEST_F(Rs485Spooler, AHolderOpensTheQueuesAddress) {
  Rs485PortExports ports(std::filesystem::path(testsupport::BinDir()) / "DrvRs485.d32");
  ASSERT_TRUE(ports.Loaded());
  QWidget window;
  const PrnWord owner = reinterpret_cast<PrnWord>(&window);
  ASSERT_EQ(ports.open(owner, "labeller_q", 0, ports.session), owner);
  const std::string link = "IP:127.0.0.1:" + std::to_string(capture_.Port());
  EXPECT_TRUE(rs485::OpenPortTable().Find(link)) << link;
  EXPECT_EQ(ports.write(owner, "\x1b?a00\r", 6, ports.session), 6);
  EXPECT_EQ(capture_.WaitFor(6), "\x1b?a00\r");
  EXPECT_EQ(ports.close(owner, ports.session), 1);
  EXPECT_FALSE(rs485::OpenPortTable().Find(link));
  EXPECT_TRUE(cups_.Jobs("labeller_q").empty()) << cups_.Describe("labeller_q");
}

}  // namespace
