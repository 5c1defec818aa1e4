// The status window against the labeller model through the real driver: counts, pause and
// resume, monitoring with its alarms, and the port given up to a print job and taken back.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QTest>

#include "platform/event/MessagePump.h"
#include "platform/trace/Clock.h"
#include "tools/etipackutil/program/StatusWindow.h"
#include "tools/etipackutil/program/SubWindows.h"
#include "tools/etipackutil/program/SpinField.h"
#include "tools/etipackutil/program/tests/PanelOnLine.h"

namespace {

using testsupport::LabellerModel;

class EtipackStatusWindow : public PanelOnLine {
 protected:
  void Notice(int notice) {
    QEvent e{QEvent::Type(notice)};
    QCoreApplication::sendEvent(panel.get(), &e);
  }
  etipack::StatusWindow* Open() {
    panel->Command(etipack::kOpenStatus);
    return dynamic_cast<etipack::StatusWindow*>(panel->OpenWindow());
  }
  // A full monitor cycle after this call: the labeller was asked its last alarm group again.
  bool NextCycle() {
    const std::size_t asked = Count("?a03");
    return Until([&] { return Count("?a03") >= asked + 2; });
  }
  std::size_t Count(const std::string& line) {
    const auto lines = Lines();
    return std::size_t(std::count(lines.begin(), lines.end(), line));
  }
};

TEST_F(EtipackStatusWindow, OpeningReadsTheCountsAndTheFirmware) {
  peer.Change([](LabellerModel& m) {
    m.settings.toPrint = 40;
    m.settings.printed = 12;
  });
  etipack::StatusWindow* w = Open();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->ToPrintEdit()->text().toStdString(), "40");
  EXPECT_EQ(w->PrintedEdit()->text().toStdString(), "12");
  EXPECT_EQ(w->Firmware()->text().toStdString(), "ETI-4.21-B2-0815");
  EXPECT_EQ(w->PauseButton()->text().toStdString(), "Pause");
  EXPECT_FALSE(panel->Port().IsOpen());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(EtipackStatusWindow, StartingACountWhileIdleSendsItTwiceAndMonitors) {
  etipack::StatusWindow* w = Open();
  ASSERT_TRUE(w);
  w->ToPrintEdit()->clear();
  QTest::keyClicks(w->ToPrintEdit(), "25");
  EXPECT_EQ(w->PauseButton()->text().toStdString(), "Start");
  w->PauseButton()->click();
  EXPECT_TRUE(Received(">N000025"));
  EXPECT_EQ(peer.Model().starts, std::vector<std::string>{">N000025"});
  EXPECT_EQ(peer.Model().state, LabellerModel::State::kPrinting);
  EXPECT_EQ(w->PauseButton()->text().toStdString(), "Pause");
  EXPECT_TRUE(w->Monitoring());
  ASSERT_TRUE(NextCycle());
  w->StopMonitoring();
  EXPECT_FALSE(panel->Port().IsOpen());
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(EtipackStatusWindow, PauseWhilePrintingAndResume) {
  peer.Change([](LabellerModel& m) { m.state = LabellerModel::State::kPrinting; });
  etipack::StatusWindow* w = Open();
  ASSERT_TRUE(w);
  w->ToPrintEdit()->setText("0");
  w->PauseButton()->click();
  EXPECT_EQ(peer.Model().state, LabellerModel::State::kPaused);
  EXPECT_TRUE(panel->Current().paused);
  EXPECT_EQ(w->PauseButton()->text().toStdString(), "Resume");

  w->ToPrintEdit()->setText("30");
  w->PauseButton()->click();
  EXPECT_FALSE(panel->Current().paused);
  EXPECT_TRUE(Until([&] { return peer.Model().state == LabellerModel::State::kPrinting; }));
  EXPECT_EQ(peer.Model().settings.toPrint, 30);
  EXPECT_TRUE(Received(">b000000") || Received(">b001111"));
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(EtipackStatusWindow, AnAlarmRestoresTheMinimisedWindowAndItsEndMinimisesItAgain) {
  etipack::StatusWindow* w = Open();
  ASSERT_TRUE(w);
  w->StartMonitoring();
  ASSERT_TRUE(NextCycle());
  w->showMinimized();
  peer.Change([](LabellerModel& m) { m.alarms[2] = "1000"; });  // group 2, bit 3
  ASSERT_TRUE(Until([&] { return w->AlarmPresent(); }));
  EXPECT_FALSE(w->isMinimized());
  EXPECT_EQ(w->AlarmList()->currentText().toStdString(), "Printhead overheated");
  EXPECT_TRUE(w->AlarmList()->styleSheet().contains("255,0,0"));

  peer.Change([](LabellerModel& m) { m.alarms[2] = "0000"; });
  ASSERT_TRUE(Until([&] { return !w->AlarmPresent(); }));
  EXPECT_EQ(w->AlarmList()->currentText().toStdString(), "NO ALARMS");
  EXPECT_TRUE(w->AlarmList()->styleSheet().contains("0,255,0"));
  EXPECT_TRUE(w->isMinimized());
  w->StopMonitoring();
}

TEST_F(EtipackStatusWindow, ResetAlarmResetsTheSelectedOne) {
  etipack::StatusWindow* w = Open();
  ASSERT_TRUE(w);
  peer.Change([](LabellerModel& m) { m.alarms[0] = "0010"; m.alarms[1] = "0001"; });
  w->StartMonitoring();
  ASSERT_TRUE(Until([&] { return w->AlarmList()->count() == 2; }));
  EXPECT_EQ(w->AlarmList()->itemText(0).toStdString(), "Label slippage");
  EXPECT_EQ(w->AlarmList()->itemText(1).toStdString(), "Foil breakage");
  w->AlarmList()->setCurrentIndex(1);
  w->ResetAlarm();
  ASSERT_TRUE(Until([&] { return peer.Model().alarms[1] == "0000"; }));
  EXPECT_TRUE(Received(">a010001"));
  EXPECT_EQ(peer.Model().alarms[0], "0010");
  w->StopMonitoring();
}

TEST_F(EtipackStatusWindow, TheDriversNoticesStopAndRestartMonitoringKeepingTheClock) {
  etipack::StatusWindow* w = Open();
  ASSERT_TRUE(w);
  w->StartMonitoring();
  ASSERT_TRUE(Until([&] { return w->MonitorSeconds() >= 1; }));
  Notice(etipack::kReleasePort);
  EXPECT_FALSE(w->Monitoring());
  EXPECT_FALSE(panel->Port().IsOpen());
  const int seconds = w->MonitorSeconds();
  Notice(etipack::kRetakePort);
  EXPECT_TRUE(w->Monitoring());
  EXPECT_EQ(w->MonitorSeconds(), seconds);
  w->StopMonitoring();

  // given up while monitoring was off: taking it back starts nothing
  Notice(etipack::kReleasePort);
  Notice(etipack::kRetakePort);
  EXPECT_FALSE(w->Monitoring());
}

TEST_F(EtipackStatusWindow, EveryOperationOpensThePortAndClosesItWithAPauseForAWaitingJob) {
  etipack::StatusWindow* w = Open();
  ASSERT_TRUE(w);
  // the waits the panel asks for, passed on to the window events
  std::vector<unsigned> waits;
  plat::SetMessagePump([&](unsigned ms) {
    if (ms >= 1000) waits.push_back(ms);
    QCoreApplication::processEvents();
  });
  peer.Change([](LabellerModel& m) { m.state = LabellerModel::State::kPrinting; });
  w->StopPrint();
  EXPECT_FALSE(panel->Port().IsOpen());
  w->StopPrint();
  EXPECT_FALSE(panel->Port().IsOpen());
  const LabellerModel m = peer.Model();
  EXPECT_EQ(m.fsEchoes, 2);
  EXPECT_EQ(m.jobResets, 2);
  // the stop went through the driver's service operation for a text as it is
  EXPECT_EQ(SentAsService("\x1c\x1b>N000000\r"), 2);
  EXPECT_EQ(m.state, LabellerModel::State::kReady);
  // each: the second after the stop, then the pause after closing
  EXPECT_EQ(waits, (std::vector<unsigned>{1000, 1000, 1000, 1000}));
}

TEST_F(EtipackStatusWindow, TheDriversStopPrintOpensTheStatusWindowAndPausesThePrinter) {
  panel->Command(etipack::kOpenMain);
  peer.Change([](LabellerModel& m) { m.state = LabellerModel::State::kPrinting; });
  Notice(etipack::kPausePrinter);
  ASSERT_TRUE(Until([&] { return dynamic_cast<etipack::StatusWindow*>(panel->OpenWindow()) != nullptr; }));
  auto* w = dynamic_cast<etipack::StatusWindow*>(panel->OpenWindow());
  EXPECT_EQ(peer.Model().state, LabellerModel::State::kPaused);
  EXPECT_TRUE(panel->Current().paused);
  EXPECT_EQ(w->PauseButton()->text().toStdString(), "Resume");
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(EtipackStatusWindow, ThreeSilentCyclesGiveOneMessageAndStopMonitoring) {
  etipack::StatusWindow* w = Open();
  ASSERT_TRUE(w);
  w->StartMonitoring();
  ASSERT_TRUE(NextCycle());
  // the labeller falls silent; the clock runs a hundred times faster, so the ten seconds of
  // each query pass in a tenth
  peer.Change([](LabellerModel& m) { m.answers = false; });
  const auto start = std::chrono::steady_clock::now();
  plat::SetTickSource([start] {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return std::uint32_t(ms.count() * 100);
  });
  const bool stopped = Until([&] { return !w->Monitoring(); });
  plat::SetTickSource({});
  ASSERT_TRUE(stopped);
  EXPECT_EQ(boxes, std::vector<std::string>{"ERROR: Timeout while waiting for printer response"});
  EXPECT_FALSE(panel->Port().IsOpen());
}

TEST_F(EtipackStatusWindow, SendAndReceiveTheCountsAndSettings) {
  etipack::StatusWindow* w = Open();
  ASSERT_TRUE(w);
  w->ToPrintEdit()->setText("77");
  w->PrintedEdit()->setText("5");
  w->SendButton()->click();
  EXPECT_TRUE(Until([&] { return peer.Model().settings.printed == 5; }));
  EXPECT_EQ(peer.Model().settings.toPrint, 77);
  EXPECT_TRUE(panel->setupChanged);

  peer.Change([](LabellerModel& m) {
    m.settings.registers[0] = '7';
    m.settings.values['s'] = 140;
    m.settings.firmware = {"ETI-6.00"};
  });
  w->ReceiveFromPrinter();
  EXPECT_EQ(panel->Current().operationMode, 7);
  EXPECT_EQ(panel->Current().speed, 140);
  EXPECT_EQ(w->Firmware()->text().toStdString(), "ETI-6.00");
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(EtipackStatusWindow, ALabellerThatIsNotOnlineIsReported) {
  etipack::StatusWindow* w = Open();
  ASSERT_TRUE(w);
  peer.Change([](LabellerModel& m) { m.answers = false; });
  panel->Link().SetTimings(etipack::LinkTimings{0, 300, 500, 3000, 3});
  w->SendButton()->click();
  EXPECT_EQ(boxes, std::vector<std::string>{"ALARM: Printer not online"});
  EXPECT_FALSE(panel->Port().IsOpen());
}

}  // namespace

namespace {

class EtipackStatusButtons : public PanelWindowOnLine<etipack::StatusWindow, etipack::kOpenStatus> {
};

TEST_F(EtipackStatusButtons, TheAlarmSettingsGoToTheLabellerWhenTheyChanged) {
  peer.Change([](LabellerModel& m) { m.settings.alarmEnables[2] = "1011"; });  // group 2 bit 2 off
  etipack::StatusWindow* w = Open();
  ASSERT_TRUE(w);
  std::vector<bool> shown;
  user.On<etipack::AlarmsDialog>([&](etipack::AlarmsDialog* d) {
    for (int i = 0; i < 16; ++i) shown.push_back(d->Box(i)->isChecked());
    EXPECT_EQ(d->Box(11)->text().toStdString(), "Printhead overheated");
    d->Box(10)->setChecked(true);
    d->Box(3)->setChecked(false);
    d->Ok();
  });
  etipack::Control<QPushButton>(w, 1716)->click();
  ASSERT_TRUE(user.Done());
  std::vector<bool> expected(16, true);
  expected[10] = false;
  EXPECT_EQ(shown, expected);
  const LabellerModel m = peer.Model();
  EXPECT_EQ(m.settings.alarmEnables[2], "1111");
  EXPECT_EQ(m.settings.alarmEnables[0], "0111");
  EXPECT_TRUE(panel->setupChanged);

  // nothing changed: nothing is sent
  const std::size_t lines = Lines().size();
  user.On<etipack::AlarmsDialog>([](etipack::AlarmsDialog* d) { d->Ok(); });
  etipack::Control<QPushButton>(w, 1716)->click();
  ASSERT_TRUE(user.Done());
  EXPECT_EQ(Lines().size(), lines);
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(EtipackStatusButtons, WhileMonitoringTheWayOutAndTheSendsAreClosed) {
  etipack::StatusWindow* w = Open();
  ASSERT_TRUE(w);
  const int ids[] = {1700, 1701, 1710, 1713, 1621, 1, 2};
  w->StartMonitoring();
  for (int id : ids) EXPECT_FALSE(etipack::Control<QPushButton>(w, id)->isEnabled()) << id;
  EXPECT_TRUE(w->windowTitle().startsWith("Monitoring - COM1"));
  w->close();
  EXPECT_EQ(panel->OpenWindow(), w);
  w->StopMonitoring();
  for (int id : ids) EXPECT_TRUE(etipack::Control<QPushButton>(w, id)->isEnabled()) << id;
  etipack::Control<QPushButton>(w, 1700)->click();
  EXPECT_TRUE(Until([&] { return panel->OpenWindow() != w && panel->OpenWindow() != nullptr; }));
  EXPECT_EQ(panel->OpenWindow()->objectName().toStdString(), "DTWORKINGPARAMS");
}

TEST_F(EtipackStatusButtons, WithoutAConfigurationProgramThereIsNoWayToTheConfiguration) {
  panel->config.runConfig = "";
  etipack::StatusWindow* w = Open();
  ASSERT_TRUE(w);
  EXPECT_TRUE(etipack::Control<QPushButton>(w, 1701)->isHidden());
}

TEST_F(EtipackStatusButtons, CancelInTheWaitingWindowEndsTheExchange) {
  etipack::StatusWindow* w = Open();
  ASSERT_TRUE(w);
  peer.Change([](LabellerModel& m) { m.answers = false; });
  // a long wait the user cuts short: the readiness check asks again once, then gives up
  panel->Link().SetTimings(etipack::LinkTimings{0, 600000, 500, 3000, 3});
  int cancels = 0;
  QTimer press;
  QObject::connect(&press, &QTimer::timeout, [&] {
    if (QWidget* wait = panel->WaitWindow()) {
      ++cancels;
      etipack::Control<QPushButton>(wait, 2)->click();
    }
  });
  press.start(20);
  w->SendButton()->click();
  press.stop();
  EXPECT_GE(cancels, 1);
  EXPECT_EQ(panel->WaitWindow(), nullptr);
  EXPECT_EQ(boxes, std::vector<std::string>{"ALARM: Printer not online"});
  EXPECT_FALSE(panel->Port().IsOpen());
}

}  // namespace

namespace {

TEST_F(EtipackStatusButtons, TheCountsSpinButtonsDecideBetweenStartAndPause) {
  etipack::StatusWindow* w = Open();
  ASSERT_TRUE(w);
  auto* up = etipack::Control<QAbstractButton>(w, 5122);
  auto* down = etipack::Control<QAbstractButton>(w, 5123);
  ASSERT_TRUE(up && down);
  w->ToPrintEdit()->setText("0");
  EXPECT_EQ(w->PauseButton()->text().toStdString(), "Pause");
  up->click();
  EXPECT_EQ(w->ToPrintEdit()->text().toStdString(), "1");
  EXPECT_EQ(w->PauseButton()->text().toStdString(), "Start");
  down->click();
  down->click();
  EXPECT_EQ(w->ToPrintEdit()->text().toStdString(), "0");
  EXPECT_EQ(w->PauseButton()->text().toStdString(), "Pause");
}

}  // namespace
