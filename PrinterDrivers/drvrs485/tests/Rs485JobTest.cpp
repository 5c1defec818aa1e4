// Jobs through the engine's driver host to the tests' labeller on COM1: the handshake, the
// job header and the format of each label as the labeller reads them, the job values, the
// questions while the labeller is busy, alarms, and the model the labeller reports.
#include <algorithm>
#include <termios.h>

#include <set>

#include "PrinterDrivers/drvrs485/Rs485Settings.h"
#include "PrinterDrivers/drvrs485/tests/Rs485DriverFixture.h"
#include "platform/serial/SerialPort.h"
#include "testsupport/driver/ModalBoxAnswers.h"
// Qt's keywords after the engine's headers
#include <QLabel>
#include <QPushButton>

#include "PrinterDrivers/framework/tests/ModalDialogReader.h"

namespace {

std::string JobLine(const std::string& text) { return "\x1b" + text + "\r\n"; }

TEST_F(Rs485DriverTest, TwoLabelsReachModelF) {
  Setup(u"nd");
  EXPECT_EQ(label.printer.IO_GetPrintMaxWidth(), 832);
  EXPECT_EQ(label.printer.IO_GetPrintMaxHeight(), 2872);
  JobValues v;
  v.labels = 2;
  v.speed = 3;
  v.darkness = 7;
  v.height = 500;
  ASSERT_EQ(Job(v), 1);
  ASSERT_TRUE(peer.WaitForPrinted(2));
  const testsupport::LabellerModel m = peer.Model();
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 2u);
  EXPECT_EQ(m.printed[0].header.at('n'), 0);
  EXPECT_EQ(m.printed[0].header.at('s'), 100);
  EXPECT_EQ(m.printed[0].header.at('t'), 90);
  EXPECT_EQ(m.printed[0].header.at('Z'), 500);
  EXPECT_EQ(m.printed[0].header.at('F'), 500);
  const std::vector<std::string> format = {"^6", "=13,0", "/", "(1)"};
  EXPECT_EQ(m.printed[0].commands, format);
  EXPECT_EQ(m.printed[1].commands, format);

  // the bytes of the job as they went: ">R4" and ENQ, the header, the format, the print
  // command, ETX; then ENQ again before the second label's format
  const std::string all = peer.Received();
  const std::string job = JobLine(">R4") + "\x05" + JobLine("!n000000") + JobLine("!s000100") + JobLine("!t000090") + JobLine("!Z000500") +
                          JobLine("!F000500") + JobLine("^6") + JobLine("=13,0") + JobLine("/") + JobLine("(1)") + "\x03" + "\x05" +
                          JobLine("^6") + JobLine("=13,0") + JobLine("/") + JobLine("(1)") + "\x03";
  EXPECT_TRUE(all.ends_with(job)) << testing::PrintToString(all);
}

TEST_F(Rs485DriverTest, JobValuesGiveTheirCommands) {
  struct Case {
    const char16_t* line;
    int copies, speed, darkness, repeat;
    int speedSent, darknessSent;  // -1: no command
    int lastCount, repeatSent;
  } cases[] = {
      {u"nd F", 1, 0, 0, 0, -1, -1, 1, -1},    {u"nd F", 1, 10, 10, 0, -1, -1, 1, -1},
      {u"nd F", 1, 1, 100, 0, 80, -1, 1, -1},  {u"nd F", 1, 9, 110, 0, 160, -1, 1, -1},
      {u"nd F", 1, 3, 107, 0, 100, 90, 1, -1}, {u"nd F", 1, 0, 1, 0, -1, 40, 1, -1},
      {u"nd F ns", 5, 0, 0, 0, -1, -1, 1, -1}, {u"nd F", 5, 0, 0, 0, -1, -1, 5, -1},
      {u"nd F", 10, 0, 0, 3, -1, -1, 3, 3},
  };
  std::size_t done = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << "/" << c.darkness << " copies " << c.copies);
    Setup(c.line);
    JobValues v;
    v.copies = c.copies;
    v.speed = c.speed;
    v.darkness = c.darkness;
    v.repeat = c.repeat;
    ASSERT_EQ(Job(v), 1);
    ASSERT_TRUE(peer.WaitForPrinted(done + 1));
    const testsupport::LabellerModel m = peer.Model();
    EXPECT_EQ(Refused(m), "");
    const testsupport::LabellerLabel& l = m.printed.at(done);
    done = m.printed.size();
    auto value = [&](char kind) { return l.header.count(kind) ? l.header.at(kind) : -1; };
    EXPECT_EQ(value('s'), c.speedSent);
    EXPECT_EQ(value('t'), c.darknessSent);
    EXPECT_EQ(value('M'), c.repeatSent);
    EXPECT_EQ(l.count, c.lastCount);
    peer.Change([](testsupport::LabellerModel& model) {
      model.printed.clear();
      model.lines.clear();
    });
    done = 0;
  }
}

TEST_F(Rs485DriverTest, BusyQuestionsResetTheJobOnYesAndStopOnNo) {
  struct Case {
    testsupport::LabellerModel::State state;
    int answer;
    const char* text;
    int started;
  } cases[] = {
      {testsupport::LabellerModel::State::kPrinting, 1, "The printer is working. Cancel print job ?", 1},
      {testsupport::LabellerModel::State::kPaused, 1, "The printer is paused. Cancel ?", 1},
      {testsupport::LabellerModel::State::kWaitingSignal, 1, "The printer is waiting for external signal. Cancel ?", 1},
      {testsupport::LabellerModel::State::kPrinting, 0, "The printer is working. Cancel print job ?", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Setup(u"nd F");
    peer.Change([&](testsupport::LabellerModel& m) {
      m = testsupport::LabellerModel();
      m.state = c.state;
    });
    testsupport::ModalBoxAnswers answers({{"ALARM", c.answer != 0}});
    EXPECT_EQ(Job({}), c.started);
    ASSERT_FALSE(answers.ShownSoFar().empty());
    EXPECT_EQ(answers.ShownSoFar()[0].text, c.text);
    EXPECT_EQ(answers.ShownSoFar()[0].title, "ALARM");
    const testsupport::LabellerModel m = peer.Model();
    EXPECT_EQ(m.jobResets, c.answer);
    if (c.started) {
      ASSERT_TRUE(peer.WaitForPrinted(1));
      EXPECT_EQ(Refused(peer.Model()), "");
    } else {
      EXPECT_TRUE(m.printed.empty());
    }
  }
}

TEST_F(Rs485DriverTest, AnAlarmShowsItsTextAndRetryResetsIt) {
  struct Case {
    int reg;
    const char* text;
    std::string reset;
  } cases[] = {{2, "Overheated printhead Retry   ?", ">a021000"}, {3, "End of paper Prealarm Retry   ?", ">a031000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Setup(u"nd F");
    peer.Change([&](testsupport::LabellerModel& m) {
      m = testsupport::LabellerModel();
      m.alarms[c.reg] = "1000";
    });
    testsupport::ModalBoxAnswers answers({{"ALARM", true}});
    ASSERT_EQ(Job({}), 1);
    ASSERT_FALSE(answers.ShownSoFar().empty());
    EXPECT_EQ(answers.ShownSoFar()[0].text, c.text);
    ASSERT_TRUE(peer.WaitForPrinted(1));
    const testsupport::LabellerModel m = peer.Model();
    EXPECT_NE(std::find(m.lines.begin(), m.lines.end(), c.reset), m.lines.end());
    EXPECT_EQ(Refused(m), "");
  }
}

TEST_F(Rs485DriverTest, AnUnknownModelLeavesTheModelOpenAndSimulationFindsF) {
  peer.Change([](testsupport::LabellerModel& m) { m.pitchMicrometres = 118; });
  Setup(u"nd");
  // no model of the table answers: the default row's geometry
  EXPECT_EQ(label.printer.IO_GetPrintMaxWidth(), 800);
  // MODELINFO shows it unknown; Cancel stops the job
  QString connected;
  ReadModalDialog(
      "MODELINFO",
      [&](QDialog* d) {
        connected = d->findChild<QLabel*>("1000")->text();
        d->findChild<QPushButton*>("1")->setEnabled(false);
        d->reject();
      },
      [&] { EXPECT_EQ(Job({}), 0); });
  EXPECT_TRUE(connected.startsWith("Unknown")) << connected.toStdString();

  // a simulated labeller is model F, and the line is never read
  Setup(u"nd si", u"COM1");
  EXPECT_EQ(label.printer.IO_GetPrintMaxWidth(), 832);
  EXPECT_EQ(label.printer.IO_GetPrintMaxHeight(), 2872);
}

TEST_F(Rs485DriverTest, ALabellerThatStaysSilentFailsTheJobWithOneMessage) {
  Setup(u"nd F");
  peer.Change([](testsupport::LabellerModel& m) { m.answers = false; });
  testsupport::ModalBoxAnswers answers({});
  EXPECT_EQ(Job({}), 0);
  ASSERT_EQ(answers.ShownSoFar().size(), 1u);
  EXPECT_EQ(answers.ShownSoFar()[0].text, "Printer communication error");
}

}  // namespace

namespace {

// The line settings of the settings line reach the serial line: speed and stop bits as the
// terminal shows them (a pseudo-terminal keeps 8 bits without parity whatever it is asked),
// data bits and parity as the line settings the port is opened with.
TEST_F(Rs485DriverTest, TheSettingsLineSetsTheSerialLine) {
  Setup(u"9600,e,7,2 nd F");
  ASSERT_EQ(Job({}), 1);
  const std::set<std::string> words = peer.Pty().SttyWords();
  EXPECT_TRUE(words.count("cstopb")) << peer.Pty().SttyAll();
  EXPECT_NE(peer.Pty().SttyAll().find("speed 9600 baud"), std::string::npos) << peer.Pty().SttyAll();
  ComLineFlags flags;
  ASSERT_TRUE(ComLineFor(unsigned(ParseRs485Settings("9600,e,7,2").portMode), 0, &flags));
  EXPECT_EQ(flags.speed, 9600u);
  EXPECT_EQ(flags.cflag & (PARENB | PARODD | CSIZE | CSTOPB), unsigned(PARENB | CS7 | CSTOPB));
}

// A simulated labeller answers for the line: the job goes out whole though nothing answers.
TEST_F(Rs485DriverTest, ASimulatedLabellerPrintsWithoutReadingTheLine) {
  peer.Change([](testsupport::LabellerModel& m) { m.answers = false; });
  Setup(u"nd si");
  EXPECT_EQ(label.printer.IO_GetPrintMaxWidth(), 832);
  ASSERT_EQ(Job({}), 1);
  const std::string all = peer.Received();
  EXPECT_TRUE(all.ends_with("\x1b(1)\r\n\x03")) << testing::PrintToString(all);
  EXPECT_NE(all.find("\x1b!F000500\r\n"), std::string::npos);
}

}  // namespace

namespace {

// A labeller of another model than the one set up: MODELINFO names both, OK stays grey and
// Cancel stops the job before anything is printed. An unknown labeller without a model set
// up prints on after OK.
TEST_F(Rs485DriverTest, AModelMismatchOpensModelInfo) {
  Setup(u"nd C");
  peer.Change([](testsupport::LabellerModel& m) { m = testsupport::LabellerModel(); });
  Function(subcode::FirstPass, 1);  // the series asks the labeller's model again
  QString connected, configured;
  bool okEnabled = true;
  ReadModalDialog(
      "MODELINFO",
      [&](QDialog* d) {
        connected = d->findChild<QLabel*>("1000")->text();
        configured = d->findChild<QLabel*>("1001")->text();
        okEnabled = d->findChild<QPushButton*>("1")->isEnabled();
        d->reject();
      },
      [&] { EXPECT_EQ(Job({}), 0); });
  EXPECT_EQ(connected, "F");
  EXPECT_EQ(configured, "C");
  EXPECT_FALSE(okEnabled);
  EXPECT_TRUE(peer.Model().printed.empty());

  peer.Change([](testsupport::LabellerModel& m) { m.pitchMicrometres = 118; });
  Setup(u"nd");
  bool shown = false;
  ReadModalDialog("MODELINFO", [&](QDialog*) { shown = true; }, [&] { EXPECT_EQ(Job({}), 1); });
  EXPECT_TRUE(shown);
  ASSERT_TRUE(peer.WaitForPrinted(1));
  EXPECT_EQ(Refused(peer.Model()), "");
}

}  // namespace
