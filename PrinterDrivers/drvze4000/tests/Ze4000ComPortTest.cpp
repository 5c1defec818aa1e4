// A job on a COM port mapped to a pseudo-terminal, where the driver pauses between the
// stop, the memory format and the print command: the printer side reads the whole stream.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "PrinterDrivers/drvze4000/tests/Ze4000DriverFixture.h"
#include "platform/serial/PortTable.h"
#include "testsupport/PtyPair.h"

namespace {

class Ze4000ComPort : public Ze4000DriverTest {
 protected:
  void SetUp() override {
    Ze4000DriverTest::SetUp();
    tables.Write("OvnPorts.ini", "[devices]\nCOM1=" + pty.TerminalPath() + "\n[ports]\nCOM1:=9600,n,8,1\n");
    plat::serial::SetPortTableFile(tables.path() / "OvnPorts.ini");
  }
  void TearDown() override {
    plat::serial::SetPortTableFile({});
    Ze4000DriverTest::TearDown();
  }
  testsupport::TempFolder tables;
  testsupport::PtyPair pty;
};

TEST_F(Ze4000ComPort, AngleJobWithItsPausesArrivesWhole) {
  struct Case {
    const char16_t* params;
    const char* end;  // how the stream ends
  } cases[] = {{u"53XL80U", "<I,TEST,1>C20"}, {u"55sst(I)", "{I,TEST,,1}C20"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    Params(c.params);
    LabelSize(500, 300);
    std::string received;
    std::thread reader([&] {
      // until the job's end, or the bound of a loaded machine
      for (std::string piece; !(piece = pty.Read(1, 10000)).empty();) {
        received += piece;
        if (received.ends_with(c.end)) break;
      }
    });
    const std::string port = "COM1";
    EXPECT_EQ(Job([&] { Text(Box(100, 50, 400, 100), u"ABC", 101); }, u"TEST", 1, 0, 0, &port), 1);
    reader.join();
    testsupport::Ze4000PrinterModel m;
    m.Feed(received);
    m.Finish();
    EXPECT_EQ(Refusals(m), "") << received;
    ASSERT_EQ(m.printed.size(), 1u) << received;
    EXPECT_EQ(m.printed[0].fields.at(0).data, "ABC");
  }
}

}  // namespace
