// The RING driver's ports: the direct serial line on a pseudo-terminal (line settings as
// `stty -a` shows them, the printer's answers read back before writing, the pauses a
// printer on a line needs), a COM port without line settings, and a spooler queue of a
// private CUPS scheduler.
#include <sys/ioctl.h>
#include <asm/termbits.h>
#include <fcntl.h>
#include <unistd.h>

#include <thread>

#include "PrinterDrivers/drvautonics/tests/RingDriverFixture.h"
#include "PrinterDrivers/framework/PortNames.h"
#include "platform/trace/Trace.h"
#include "testsupport/driver/ModalBoxCanceller.h"
#include "platform/serial/SerialPort.h"
#include "testsupport/PtyPair.h"
#include "testsupport/cups/PrivateCups.h"
#include "testsupport/Eventually.h"
#include "testsupport/ring/RingPrinterPeer.h"

namespace {

// Bytes waiting in the terminal side's input queue: what the driver has not read.
int Unread(const std::string& terminal) {
  const int fd = ::open(terminal.c_str(), O_RDWR | O_NOCTTY);
  int n = -1;
  if (fd >= 0) ::ioctl(fd, FIONREAD, &n);
  ::close(fd);
  return n;
}

class RingSerialTest : public RingDriverTest {
 protected:
  void SetUp() override {
    SetPortTableFile(folder.path() / "OvnPorts.ini");
    RingDriverTest::SetUp();
  }
  void TearDown() override {
    RingDriverTest::TearDown();
    SetPortTableFile({});
  }
  void Table(const std::string& text) { std::ofstream(folder.path() / "OvnPorts.ini") << text; }
  // A job on the line while the printer's side reads it.
  std::string Job(const std::u16string& port, bool newFormat = true, const char16_t* text = u"SERIAL") {
    std::string received;
    std::atomic<bool> done{false};
    std::thread reader([&] {
      for (;;) {
        const std::string piece = pty.Read(1 << 16, 50);
        received += piece;
        if (piece.empty() && done) break;
      }
    });
    if (newFormat)
      Label(600, 800);
    else
      Function(subcode::PaperSize, (600 << 16) | 800);  // the format the printer holds
    EXPECT_EQ(Start(1, 0, 16, 0, port), 1);
    Passes([&] { Text({20, 20, 200, 60}, text); });
    EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    done = true;
    reader.join();
    return received;
  }

  testsupport::PtyPair pty;
};

TEST_F(RingSerialTest, TheLineSettingsOfThePortTable) {
  Table("[devices]\nCOM3=" + pty.TerminalPath() + "\nCOM5=" + pty.TerminalPath() +
        "\n[ports]\nCOM3:=19200,e,7,1,x\nCOM5:=128000,n,8,1\n");
  const std::string received = Job(u"COM3");
  testsupport::RingPrinterModel printer;
  printer.Feed(received);
  EXPECT_TRUE(printer.refusals.empty()) << Refusals(printer);
  ASSERT_EQ(printer.printed.size(), 1u);
  EXPECT_EQ(printer.printed[0].content.fields.at(1).data, "SERIAL");
  // a pseudo-terminal keeps speed, stop bits and flow control; it forces eight data bits
  // without parity, so those are checked on the settings the line was opened with
  const std::string stty = pty.SttyAll();
  EXPECT_NE(stty.find("speed 19200 baud"), std::string::npos) << stty;
  for (const char* flag : {"-cstopb", "ixon", "ixoff", "-crtscts"})
    EXPECT_TRUE(pty.SttyWords().count(flag)) << flag << " in " << stty;
  int index = 0, flow = 0;
  unsigned settings = 0;
  ASSERT_TRUE(ParseComPortName("COM3", &index, &settings, &flow));
  ComLineFlags line;
  ASSERT_TRUE(ComLineFor(settings, flow, &line));
  EXPECT_EQ(line.cflag & (CSIZE | PARENB | PARODD | CSTOPB), unsigned(CS7 | PARENB));

  Job(u"COM5");
  const int fd = ::open(pty.TerminalPath().c_str(), O_RDWR | O_NOCTTY);
  struct termios2 t {};
  ASSERT_EQ(ioctl(fd, TCGETS2, &t), 0);
  ::close(fd);
  EXPECT_EQ(t.c_ospeed, 128000u);
}

// The printer's answers are read and dropped before the job's bytes go out; a job after a
// job on the line waits for the printer, and the line is emptied before it closes.
TEST_F(RingSerialTest, TheJobReadsThePrintersAnswersAndWaits) {
  Table("[devices]\nCOM3=" + pty.TerminalPath() + "\n[ports]\nCOM3:=9600,n,8,1\n");
  // the answer waits on the terminal side before the job (the line hands it on in its own
  // time; a raw terminal counts it without an end of line)
  testsupport::RunCommand("stty -F " + testsupport::ShellQuote(pty.TerminalPath()) + " raw -echo");
  ASSERT_TRUE(pty.Write("\x06READY\x06"));
  ASSERT_TRUE(testsupport::Eventually([&] { return Unread(pty.TerminalPath()) == 7; }));
  waits.Reset();
  Job(u"COM3");
  EXPECT_EQ(Unread(pty.TerminalPath()), 0);
  const unsigned first = waits.Waited();
  EXPECT_GE(first, 510u);  // the line empties, then settles before it closes
  EXPECT_LT(first, 7000u);

  waits.Reset();
  const std::string received = Job(u"COM3", false, u"NEXT");
  EXPECT_GE(waits.Waited(), 7000u);  // the printer digests the previous job first
  EXPECT_EQ(received.rfind("SFM(1)\r\n", 0), 0u) << received;
}

// Option S: the COM port goes through the port layer with the same line settings, without
// the direct line's reading back and pauses.
TEST_F(RingSerialTest, OptionSPrintsThroughThePortLayer) {
  Table("[devices]\nCOM3=" + pty.TerminalPath() + "\n[ports]\nCOM3:=38400,n,8,2\n");
  Options(u"s");
  waits.Reset();
  const std::string received = Job(u"COM3");
  testsupport::RingPrinterModel printer;
  printer.Feed(received);
  EXPECT_TRUE(printer.refusals.empty()) << Refusals(printer);
  ASSERT_EQ(printer.printed.size(), 1u);
  EXPECT_LT(waits.Waited(), 500u);
  const std::string stty = pty.SttyAll();
  EXPECT_NE(stty.find("speed 38400 baud"), std::string::npos) << stty;
  EXPECT_TRUE(pty.SttyWords().count("cstopb")) << stty;
}

TEST_F(RingSerialTest, NoDelayLeavesOutTheWaitBetweenJobs) {
  Table("[devices]\nCOM3=" + pty.TerminalPath() + "\n[ports]\nCOM3:=9600,n,8,1\n");
  Options(u"nodel");
  Job(u"COM3");
  waits.Reset();
  Job(u"COM3");
  EXPECT_LT(waits.Waited(), 7000u);
}

// A COM port without line settings is refused with a message that names what is missing,
// rather than opened with whatever settings the previous job left.
TEST_F(RingSerialTest, APortWithoutLineSettingsIsRefused) {
  Table("[devices]\nCOM4=" + pty.TerminalPath() + "\n");
  // the module's message box is traced; where an earlier test of the process made a screen
  // it is shown too, and closed here
  testsupport::ModalBoxCanceller boxes("RINGPORTSETTINGS");
  std::string traced;
  plat::EnableTrace(true);
  plat::SetTraceSink([&](std::string_view line) { traced.append(line).append("\n"); });
  EXPECT_EQ(Start(1, 0, 16, 0, u"COM4"), 0);
  plat::SetTraceSink({});
  plat::EnableTrace(false);
  EXPECT_NE(traced.find("Cannot open port: COM4 has no line settings"), std::string::npos) << traced;
  EXPECT_EQ(pty.Read(1, 200), "");
  // option S prints through the port layer, which needs the same settings
  Options(u"s");
  EXPECT_EQ(Start(1, 0, 16, 0, u"COM4"), 0);
}

class RingSpoolerPort : public RingDriverTest {
 protected:
  void SetUp() override {
    SetPortTableFile(folder.path() / "OvnPorts.ini");
    ASSERT_NO_FATAL_FAILURE(cups.Start());
    ASSERT_NO_FATAL_FAILURE(cups.AddQueue("ring_queue"));
    RingDriverTest::SetUp();
  }
  void TearDown() override {
    RingDriverTest::TearDown();
    cups.Stop();
    SetPortTableFile({});
  }
  testsupport::TempFolder spool;
  testsupport::PrivateCups cups{spool};
};

TEST_F(RingSpoolerPort, TheDocumentIsNamedAfterTheLabel) {
  Label(600, 800);
  ASSERT_EQ(Start(1, 0, 16, 0, u"ring_queue", u"C:\\Labels\\Stock.2024.lbl"), 1) << cups.Log();
  Passes([&] { Text({20, 20, 200, 60}, u"SPOOLED"); });
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(cups.WaitDone("ring_queue")) << cups.Log();
  const auto jobs = cups.Jobs("ring_queue");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].title, "Stock_2024");
  std::ifstream in(cups.Output("ring_queue"), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  testsupport::RingPrinterModel printer;
  printer.Feed(bytes.str());
  EXPECT_TRUE(printer.refusals.empty()) << Refusals(printer);
  ASSERT_EQ(printer.printed.size(), 1u);
  EXPECT_EQ(printer.printed[0].content.fields.at(1).data, "SPOOLED");
}

// A printer on the network keeps the format of one job for the next, which only selects it;
// a printer that never got the format refuses the selection.
TEST_F(RingDriverTest, AnIpPrinterKeepsTheFormatBetweenJobs) {
  testsupport::RingPrinterPeer peer(1279);
  const std::string name = peer.PortName();
  const std::u16string port(name.begin(), name.end());
  Label(1180, 800);
  ASSERT_EQ(Start(1, 0, 16, 0, port), 1);
  Passes([&] { Text({20, 20, 200, 60}, u"FIRST"); });
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(peer.WaitForConnectionsEnded(1, 20000));
  // the stored format keeps its fixed fields; a variable field is defined and filled anew
  Function(subcode::PaperSize, (1180 << 16) | 800);
  ASSERT_EQ(Start(2, 0, 16, 0, port), 1);
  Passes([&] {
    Function(subcode::VariableField);
    Text({20, 20, 200, 60}, u"SECOND");
  });
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(peer.WaitForConnectionsEnded(2, 20000));
  EXPECT_EQ(peer.RefusalText(), "");
  const auto printed = peer.Printed();
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(printed[0].content.width, "1180d");  // the label's width
  EXPECT_EQ(printed[1].quantity, 2);
  EXPECT_EQ(printed[1].content.fields.at(1).data, "SECOND");

  testsupport::RingPrinterPeer fresh;
  const std::string other = fresh.PortName();
  Function(subcode::PaperSize, (1180 << 16) | 800);
  ASSERT_EQ(Start(1, 0, 16, 0, std::u16string(other.begin(), other.end())), 1);
  label.printer.IO_EndPrintLabel(0);
  ASSERT_TRUE(fresh.WaitForConnectionsEnded(1, 20000));
  EXPECT_NE(fresh.RefusalText().find("SFM of a format not held"), std::string::npos) << fresh.RefusalText();
}

}  // namespace
