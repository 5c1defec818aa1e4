// A ticket on a COM port mapped to a pseudo-terminal: pictures go out paced, what the
// printer sends back is read and dropped, and the printer side reads the whole stream.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "PrinterDrivers/drvfgl/tests/FglDriverFixture.h"
#include "platform/serial/PortTable.h"
#include "testsupport/PtyPair.h"

namespace fglcomporttest {

class FglComPort : public FglDriverTest {
 protected:
  void SetUp() override {
    FglDriverTest::SetUp();
    tables.Write("OvnPorts.ini", "[devices]\nCOM1=" + pty.TerminalPath() + "\n[ports]\nCOM1:=115200,n,8,1\n");
    plat::serial::SetPortTableFile(tables.path() / "OvnPorts.ini");
  }
  void TearDown() override {
    plat::serial::SetPortTableFile({});
    FglDriverTest::TearDown();
  }
  testsupport::TempFolder tables;
  testsupport::PtyPair pty;
};

TEST_F(FglComPort, TicketsWithPicturesArriveWhole) {
  for (const char16_t* params : {u"Lemur-203 g-bin", u"Lemur-203 g-hex", u"Lemur-203 g-pcx"}) {
    SCOPED_TRACE(std::string(params, params + 15));
    Params(params);
    std::vector<std::vector<bool>> ink;
    HBITMAP picture = FglTestPicture(120, 30, &ink);
    std::string received;
    std::thread reader([&] {
      // the printer answers as it reads; until the ticket's end, or the bound of a loaded machine
      for (std::string piece; !(piece = pty.Read(1, 10000)).empty();) {
        received += piece;
        if (received.size() == 1) pty.Write("\x06\x06");
        if (received.ends_with("<p>")) break;
      }
    });
    EXPECT_EQ(StartOn("COM1", 1, 1), 1);
    EXPECT_EQ(Text({10, 10, 200, 40}, u"ON THE LINE"), 1);
    EXPECT_EQ(label.printer.IO_pBitBlt(16, 60, picture), 1);
    EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    reader.join();
    DeleteObject(picture);
    testsupport::FglPrinterModel m;
    m.Feed(received);
    m.Finish();
    EXPECT_EQ(Refused(m), "");
    ASSERT_EQ(m.tickets.size(), 1u);
    EXPECT_EQ(m.tickets[0].texts.at(0).text, "ON THE LINE");
    std::set<std::pair<int, int>> expected;
    for (std::size_t y = 0; y < ink.size(); ++y)
      for (std::size_t x = 0; x < ink[y].size(); ++x)
        if (ink[y][x]) expected.insert({60 + int(y), 16 + int(x)});
    EXPECT_EQ(m.tickets[0].ink, expected);
  }
}

}  // namespace fglcomporttest
