// The labeller's service operations of sub-code 185 and the control panel's service
// buttons, on the labeller behind a pseudo-terminal: what each writes on the line, what it
// answers, and which port it uses and keeps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QWidget>
#include <cstring>

#include "PrinterDrivers/drvrs485/Rs485Service.h"
#include "PrinterDrivers/drvrs485/porttable/OpenPortTable.h"
#include "PrinterDrivers/drvrs485/tests/Rs485DriverFixture.h"
#include "PrinterDrivers/framework/tests/ModalDialogReader.h"
#include "PrinterDrivers/drvrs485/tests/Rs485PortExports.h"
#include "PrinterDrivers/drvrs485/tests/Rs485PortHolder.h"
#include "testsupport/Eventually.h"
#include "testsupport/driver/ModalBoxAnswers.h"

namespace {

using namespace rs485service;

class Rs485ServiceTest : public Rs485DriverTest {
 public:
  void SetUp() override {
    Rs485DriverTest::SetUp();
    tables.Write("OvnPorts.ini", "[devices]\nCOM1=" + peer.TerminalPath() + "\nCOM2=" + service.TerminalPath() +
                                     "\n[ports]\nCOM1:=38400,n,8,2\nCOM2:=38400,n,8,2\n");
    plat::serial::SetPortTableFile(tables.path() / "OvnPorts.ini");
  }
  PrnWord Op(int op, PrnWord value = 0, PrnWord pointer = 0) {
    PRNIO_RS485SERVICE block{op, value, pointer};
    return Function(subcode::ServiceOperation, reinterpret_cast<PrnWord>(&block));
  }
  // What the labeller received after `before` characters, once `expected` is all there.
  static std::string After(testsupport::LabellerLinePeer& p, std::size_t before, std::size_t expected) {
    testsupport::Eventually([&] { return p.Received().size() >= before + expected; });
    return p.Received().substr(before);
  }

  testsupport::LabellerLinePeer service;
};

TEST_F(Rs485ServiceTest, EachOperationWritesItsCommandAndAnswers) {
  Setup(u"nd F");
  peer.Change([](testsupport::LabellerModel& m) {
    m.settings.printed = 42;
    m.settings.toPrint = 7;
  });
  char raw[kRawBufferBytes] = {};
  struct Case {
    int op;
    PrnWord value;
    std::string rawText;  // op 12's text
    std::string sent;
    PrnWord answer;
    std::string reply;  // op 12's buffer afterwards
  } cases[] = {
      {kStatus, 0, "", "\x05", 1, ""},  // ACK
      {kStop, 0, "", "\x17", kDone, ""},
      {kResume, 0, "", "\x1d", kDone, ""},
      {kPrintedCount, 0, "", "\x1b?n\r", 42, ""},
      {kToPrintCount, 0, "", "\x1b?N\r", 7, ""},
      {kR3, 0, "", "\x1b>R3\r", kDone, ""},
      {kR5, 0, "", "\x1b>R5\r", kDone, ""},
      {kR6, 0, "", "\x1b>R6\r", kDone, ""},
      {kR20, 0, "", "\x1b>R20\r", kDone, ""},
      {kR21, 0, "", "\x1b>R21\r", kDone, ""},
      {kMeasureLength, 0, "", "\x1b>R0\r", kDone, ""},
      {kCalibrateCell, 0, "", "\x1b>R1\r", kDone, ""},
      {kRawText, 0, "\x1b>R12\r", "\x1b>R12\r", kDone, "\x1b>R12\r"},  // no reply awaited
      {kRawText, 2000, "\x1b?n\r", "\x1b?n\r", kDone, "000042"},
      {kNothing, 0, "", "", kDone, ""},
      {99, 0, "", "", kFailed, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    std::memset(raw, 0, sizeof raw);
    std::memcpy(raw, c.rawText.data(), c.rawText.size());
    const std::size_t before = peer.Received().size();
    EXPECT_EQ(Op(c.op, c.value, reinterpret_cast<PrnWord>(raw)), c.answer);
    EXPECT_EQ(After(peer, before, c.sent.size()), c.sent);
    if (c.op == kRawText) {
      EXPECT_EQ(std::string(raw), c.reply);
    }
    // the port was opened for the operation only
    EXPECT_FALSE(rs485::OpenPortTable().Find("COM1"));
  }
  const testsupport::LabellerModel m = peer.Model();
  EXPECT_EQ(Refused(m), "");
  const std::vector<std::string> kept = {">R5", ">R6", ">R20", ">R21", ">R0", ">R1", ">R12"};
  EXPECT_EQ(m.settings.maintenance, kept);
  EXPECT_EQ(service.Received(), "");
}

TEST_F(Rs485ServiceTest, TheServicePortOpensOnceAndStaysOpen) {
  Setup(u"nd F");
  const std::string com2 = "com2";
  EXPECT_EQ(Op(kOpenServicePort, reinterpret_cast<PrnWord>(com2.c_str())), kDone);
  EXPECT_EQ(Op(kR3), kDone);
  EXPECT_EQ(After(service, 0, 5), "\x1b>R3\r");
  ASSERT_TRUE(rs485::OpenPortTable().Find("COM2"));
  // already open: a second open answers 0 and the port stays
  EXPECT_EQ(Op(kOpenServicePort, reinterpret_cast<PrnWord>(com2.c_str())), kFailed);
  EXPECT_EQ(Op(kStatus), 1);
  EXPECT_EQ(After(service, 5, 1), "\x05");
  EXPECT_TRUE(rs485::OpenPortTable().Find("COM2"));
  EXPECT_EQ(peer.Received(), "");
}

TEST_F(Rs485ServiceTest, AServicePortThatDoesNotOpenLeavesThePrintPortAsItWas) {
  Setup(u"nd F");
  const std::string missing = "COM9", none = "";
  EXPECT_EQ(Op(kOpenServicePort, reinterpret_cast<PrnWord>(missing.c_str())), kFailed);
  EXPECT_EQ(Op(kR3), kFailed);
  EXPECT_EQ(Op(kStatus), kNoPort);
  // with no service port named the print port serves: still COM1
  EXPECT_EQ(Op(kOpenServicePort, reinterpret_cast<PrnWord>(none.c_str())), kDone);
  EXPECT_EQ(Op(kR3), kDone);
  EXPECT_EQ(After(peer, 0, 5), "\x1b>R3\r");
  EXPECT_TRUE(rs485::OpenPortTable().Find("COM1"));
  EXPECT_FALSE(rs485::OpenPortTable().Find("COM9"));
}

// A program that holds its labeller's port through PortOpen runs its session's operations on
// that port: it stays the holder, and no notice asks it to give the port up to itself.
TEST_F(Rs485ServiceTest, TheHoldersOperationsRunOnThePortItHolds) {
  Rs485PortExports holder(std::filesystem::path(testsupport::BinDir()) / "DrvRs485.d32");
  ASSERT_TRUE(holder.Loaded());
  QWidget window;
  const PrnWord owner = reinterpret_cast<PrnWord>(&window);
  ASSERT_EQ(holder.open(owner, "COM1:", 0, holder.session), owner);
  const auto held = rs485::OpenPortTable().Find("COM1");
  ASSERT_TRUE(held);
  char text[kRawBufferBytes] = "\x1b>R13\r";
  struct Case {
    int op;
    PrnWord pointer;
    std::string sent;
  } cases[] = {{kMeasureLength, 0, "\x1b>R0\r"}, {kR3, 0, "\x1b>R3\r"}, {kRawText, reinterpret_cast<PrnWord>(text), "\x1b>R13\r"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    const std::size_t before = peer.Received().size();
    PRNIO_RS485SERVICE block{c.op, 0, c.pointer};
    EXPECT_EQ(holder.Function(subcode::ServiceOperation, reinterpret_cast<PrnWord>(&block)), kDone);
    EXPECT_EQ(After(peer, before, c.sent.size()), c.sent);
    const auto now = rs485::OpenPortTable().Find("COM1");
    ASSERT_TRUE(now);
    EXPECT_EQ(now->owner.notice, held->owner.notice);
  }
  EXPECT_EQ(peer.Model().settings.maintenance, (std::vector<std::string>{">R0", ">R13"}));
  EXPECT_EQ(holder.close(owner, holder.session), 1);
  EXPECT_FALSE(rs485::OpenPortTable().Find("COM1"));
}

TEST_F(Rs485ServiceTest, TheStatusOfASilentLabellerIsNothing) {
  Setup(u"nd F");
  peer.Change([](testsupport::LabellerModel& m) { m.answers = false; });
  EXPECT_EQ(Op(kStatus), kFailed);  // after the 6 s wait
  EXPECT_EQ(After(peer, 0, 1), "\x05");
}

TEST(Rs485ServiceCodes, TheStatusBytesCodes) {
  const std::pair<unsigned char, int> cases[] = {{0x06, 1}, {0x15, 2}, {0x1D, 3}, {0x1A, 4}, {0x19, 5}, {'W', 6},
                                                 {0x16, 7}, {0x02, 8}, {0x1C, 9}, {'x', 0},  {0x00, 0}};
  for (const auto& [byte, code] : cases) EXPECT_EQ(StatusCode(byte), code) << int(byte);
}

// The control panel opened by its sub-code, one of its buttons pressed.
class Rs485PanelTest : public Rs485ServiceTest {
 public:
  void Press(int button) {
    ReadModalDialog(
        "ETIPACK", [&](QDialog* d) { d->findChild<QPushButton*>(QString::number(button))->click(); },
        [&] { Function(subcode::ServiceDialog, 0); });
  }
};

TEST_F(Rs485PanelTest, StopPrintGoesToTheProgramThatHoldsThePortElseOnTheLine) {
  Setup(u"nd F");
  {
    auto holder = StartRs485PortHolder(tables.path() / "OvnPorts.ini");
    ASSERT_TRUE(holder->Started());
    ASSERT_EQ(holder->ReadLine(), "open");
    Press(rs485panel::kStopPrint);
    EXPECT_EQ(holder->ReadLine(), "stop");
    EXPECT_EQ(peer.Received(), "");  // nothing on the line
    holder->Signal(SIGKILL);
    holder->Wait();
  }
  Press(rs485panel::kStopPrint);
  EXPECT_EQ(After(peer, 0, 1), "\x17");
}

TEST_F(Rs485PanelTest, TheServiceButtonsSendTheirCommands) {
  Setup(u"nd F");
  testsupport::ModalBoxAnswers answers({{"PHOTOCELL", true}, {"RESETPRINTER", true}, {"RESETDONE", true}, {"PHOTOCELL", false}});
  struct Case {
    int button;
    std::string sent;
  } cases[] = {
      {rs485panel::kMeasure, "\x1b>R0\r\n"},
      {rs485panel::kPhotocell, "\x1b>R1\r\n"},
      {rs485panel::kReset, "\x1b>R25\r\x1b>R3\r\x1b>N000000\r\x1b^6\r\x1b=13,0\r\x1b/\r\x1b>R3\r"},
      {rs485panel::kPhotocell, ""},  // answered No
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const std::size_t before = peer.Received().size();
    Press(c.button);
    EXPECT_EQ(After(peer, before, c.sent.size()), c.sent);
  }
  ASSERT_EQ(answers.ShownSoFar().size(), 4u);
  EXPECT_EQ(answers.ShownSoFar()[0].text, "Insert backing paper under the photocell\nContinue?");
  EXPECT_EQ(answers.ShownSoFar()[0].title, "!!!!!!!");
  EXPECT_EQ(answers.ShownSoFar()[1].text, "Reset printer ?");
  EXPECT_EQ(answers.ShownSoFar()[2].text, "OK");
}

}  // namespace

namespace {

TEST_F(Rs485PanelTest, APortThatDoesNotOpen) {
  Setup(u"nd F", u"COM9");  // no such device
  testsupport::ModalBoxAnswers answers({{"RESETPRINTER", true}, {"ALARM", true}});
  Press(rs485panel::kStopPrint);  // shows nothing
  Press(rs485panel::kMeasure);    // shows nothing
  Press(rs485panel::kReset);
  ASSERT_EQ(answers.ShownSoFar().size(), 2u);
  EXPECT_EQ(answers.ShownSoFar()[1].title, "ALARM");
  EXPECT_EQ(answers.ShownSoFar()[1].text, "Printer communication error (COM9)");
  EXPECT_EQ(peer.Received(), "");
}

}  // namespace
