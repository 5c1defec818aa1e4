// The coder on its lines: a COM port mapped to a pseudo-terminal where the coder answers,
// a network address, and a spooler queue taking the job raw.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PrinterDrivers/drvcoder/tests/CoderDriverFixture.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "platform/serial/PortTable.h"
#include "testsupport/ModelPrinterPeer.h"
#include "testsupport/TempFolder.h"
#include "testsupport/coder/CoderLinePeer.h"
#include "testsupport/cups/PrivateCups.h"

namespace {

TEST_F(CoderComPort, OneLabelArrivesFramedByteForByte) {
  testsupport::CoderLinePeer coder;
  Map("COM1", coder.TerminalPath());
  Params(u"TT64 H");
  const std::string port = "COM1";
  ASSERT_EQ(Start(u"C:\\Labels\\box.lbl", 1, &port), 1);
  BoxLabel();
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string records = BoxLabelRecords();
  ASSERT_TRUE(coder.WaitForBytes(8 + records.size()));
  char header[16];
  std::snprintf(header, sizeof header, "~0%06zu", records.size());
  EXPECT_EQ(coder.Received(), header + records);
  const testsupport::CoderPrinterModel m = coder.Model();
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  EXPECT_EQ(m.directMessages, 1);
}

TEST_F(CoderComPort, ABatchGoesToEachCoderAfterItsHeaderEachMessageAcknowledged) {
  testsupport::CoderLinePeer first(testsupport::CoderPrinterModel(true)), second(testsupport::CoderPrinterModel(true));
  Map("COM1", first.TerminalPath());
  Map("COM2", second.TerminalPath());
  Params(u"NG8 MF");
  ASSERT_EQ(Function(subcode::Group, reinterpret_cast<PrnWord>(std::array<PrnWord, 2>{0, 0}.data())), 10);
  const PrnWord begin[2] = {1, reinterpret_cast<PrnWord>("lot7")};
  ASSERT_EQ(Function(subcode::Group, reinterpret_cast<PrnWord>(begin)), 1);
  const std::string ports[] = {"COM1", "COM1", "COM2"};
  for (const std::string& port : ports) {
    ASSERT_EQ(Start(u"C:\\Labels\\box.lbl", 2, &port), 1);
    Text({100, 200, 600, 300}, u"A");
    label.printer.IO_EndPrintLabel(0);
  }
  EXPECT_TRUE(first.Received().empty());  // stored until the batch is sent
  const PrnWord send[2] = {2, 0};
  ASSERT_EQ(Function(subcode::Group, reinterpret_cast<PrnWord>(send)), 1);
  struct Expect {
    testsupport::CoderLinePeer& coder;
    int messages;
  } expects[] = {{first, 2}, {second, 1}};
  for (const Expect& e : expects) {
    const testsupport::CoderPrinterModel m = e.coder.Model();
    EXPECT_EQ(Refused(m), "");
    ASSERT_EQ(m.batches.size(), 1u);
    EXPECT_EQ(m.batches[0].name, "LOT7      ");
    EXPECT_EQ(m.batches[0].count, 3);
    EXPECT_EQ(m.batches[0].speed, 98);
    EXPECT_EQ(m.batches[0].total, 6);
    EXPECT_EQ(m.storedMessages, e.messages);
    EXPECT_EQ(e.coder.AcksSent(), 1 + e.messages);
    EXPECT_EQ(e.coder.Received().substr(8, 20), "\x1BX34LOT7      003098");
  }
}

TEST_F(CoderComPort, ASilentCoderFailsTheBatch) {
  testsupport::CoderLinePeer silent(testsupport::CoderPrinterModel(true), false);
  Map("COM1", silent.TerminalPath());
  Params(u"NG8 MF");
  const PrnWord begin[2] = {1, reinterpret_cast<PrnWord>("lot7")};
  ASSERT_EQ(Function(subcode::Group, reinterpret_cast<PrnWord>(begin)), 1);
  const std::string port = "COM1";
  ASSERT_EQ(Start(u"C:\\Labels\\box.lbl", 1, &port), 1);
  Text({100, 200, 600, 300}, u"A");
  label.printer.IO_EndPrintLabel(0);
  const PrnWord send[2] = {2, 0};
  EXPECT_EQ(Function(subcode::Group, reinterpret_cast<PrnWord>(send)), 0);
  // nothing is left to send or discard
  const PrnWord discard[2] = {3, 0};
  EXPECT_EQ(Function(subcode::Group, reinterpret_cast<PrnWord>(discard)), 0);
  EXPECT_EQ(silent.Model().storedMessages, 0);
}

TEST_F(CoderComPort, HeaderlessRecordsAndPicturesGoStraightToTheLine) {
  testsupport::CoderLinePeer coder(testsupport::CoderPrinterModel(true));
  Map("COM1", coder.TerminalPath());
  Params(u"NG8 NH");
  const std::string port = "COM1";
  ASSERT_EQ(Start(u"C:\\Labels\\box.lbl", 1, &port), 1);
  ASSERT_TRUE(coder.WaitForBytes(12));  // the format's start is on the line before any field
  Text({100, 200, 600, 300}, u"A");
  HBITMAP picture = Picture(13, 120);  // a picture's rows go byte by byte
  EXPECT_EQ(label.printer.IO_pBitBlt(0, 0, picture), 1);
  DeleteObject(picture);
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(coder.WaitForPrinted(1));
  const testsupport::CoderPrinterModel m = coder.Model();
  EXPECT_EQ(Refused(m), "");
  EXPECT_EQ(m.directMessages, 0);
  ASSERT_EQ(m.printed[0].fields.size(), 2u);
  EXPECT_EQ(m.printed[0].fields[1].rows, std::vector<std::string>(120, std::string("\x80\x00", 2)));
}

TEST_F(CoderComPort, ACancelledJobWritesNothingMore) {
  testsupport::CoderLinePeer coder(testsupport::CoderPrinterModel(true));
  Map("COM1", coder.TerminalPath());
  Params(u"NG8 NH");
  const std::string port = "COM1";
  ASSERT_EQ(Start(u"C:\\Labels\\box.lbl", 1, &port), 1);
  ASSERT_TRUE(coder.WaitForBytes(12));
  Function(subcode::AbortOutput, 1);
  EXPECT_EQ(Line({10, 10, 410, 13}), 0);
  label.printer.IO_EndPrintLabel(0);
  EXPECT_EQ(coder.Received(), "\x1B" "FBOX       ");
  // the next job starts afresh
  ASSERT_EQ(Start(u"C:\\Labels\\box.lbl", 1, &port), 1);
  Line({10, 10, 410, 13});
  label.printer.IO_EndPrintLabel(0);
  ASSERT_TRUE(coder.WaitForPrinted(1));
}

TEST_F(CoderComPort, StatusReads) {
  testsupport::CoderLinePeer silent(testsupport::CoderPrinterModel(), false);
  Map("COM1", silent.TerminalPath());
  Params(u"TT64");
  // the read's result as the engine gets it: a port status reads cannot use (-3) and one that
  // does not open (-1) become -1 and 1; a start query that got no reply stays -2
  struct Case {
    const char* port;
    PrnWord result;
  } cases[] = {{"LPT1", PrnWord(-1)}, {"COM1", PrnWord(-2)}, {"COM7", PrnWord(1)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    EXPECT_EQ(Function(subcode::Alarm, reinterpret_cast<PrnWord>(c.port)), c.result);
  }
  // only the port that opened heard the start query
  ASSERT_TRUE(silent.WaitForBytes(4));
  EXPECT_EQ(silent.Received(), "\x1BZRC");
}

TEST_F(CoderDriverTest, OneLabelOverTheNetwork) {
  testsupport::ModelPrinterPeer<testsupport::CoderPrinterModel> coder;
  Params(u"TT64 H ND");
  const std::string port = coder.PortName();
  ASSERT_EQ(Start(u"C:\\Labels\\box.lbl", 2, &port), 1);
  BoxLabel();
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(coder.WaitForConnectionsEnded(1));
  EXPECT_EQ(coder.RefusalText(), "");
  const testsupport::CoderPrinterModel m = coder.Model();
  ASSERT_EQ(m.printed.size(), 1u);
  EXPECT_EQ(m.printed[0].quantity, 2);
  EXPECT_EQ(m.printed[0].fields.size(), 4u);
}

class CoderSpoolerPort : public CoderDriverTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(cups.Start());
    ASSERT_NO_FATAL_FAILURE(cups.AddQueue("coder_queue"));
    CoderDriverTest::SetUp();
  }
  void TearDown() override {
    CoderDriverTest::TearDown();
    cups.Stop();
  }
  testsupport::TempFolder spool;
  testsupport::PrivateCups cups{spool};
};

TEST_F(CoderSpoolerPort, TheQueueTakesTheFramedFormatRaw) {
  Params(u"TT64 H W");
  const std::string port = "coder_queue";
  ASSERT_EQ(Start(u"C:\\Labels\\box.lbl", 1, &port), 1) << cups.Log();
  BoxLabel();
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(cups.WaitDone("coder_queue")) << cups.Log();
  std::ifstream in(cups.Output("coder_queue"), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string records = BoxLabelRecords();
  char header[16];
  std::snprintf(header, sizeof header, "~0%06zu", records.size());
  EXPECT_EQ(bytes.str(), header + records);
}

}  // namespace
