// The configuration window and its sub-windows against the labeller model through the
// real driver, with their buttons clicked: the question about unsent changes, the
// password before the deeper settings, the signal sense, the timers and the maintenance
// commands.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "tools/etipackutil/program/ConfigWindow.h"
#include "tools/etipackutil/program/MainWindow.h"
#include "tools/etipackutil/program/PasswordDialogs.h"
#include "tools/etipackutil/program/SpinField.h"
#include "tools/etipackutil/program/SubWindows.h"
#include "tools/etipackutil/program/tests/PanelOnLine.h"

namespace {

using etipack::Control;
using testsupport::LabellerModel;

class EtipackConfigWindow : public PanelWindowOnLine<etipack::ConfigWindow, etipack::kOpenConfig> {
 protected:
  void Click(QWidget* w, int id) {
    auto* b = Control<QAbstractButton>(w, id);
    ASSERT_TRUE(b) << id;
    b->click();
  }
  // The next password window gets `entries` typed one after another.
  void Passwords(std::vector<std::string> entries) {
    for (const std::string& e : entries)
      user.On<etipack::PasswordDialog>([e](etipack::PasswordDialog* d) {
        d->Field()->setText(QString::fromStdString(e));
        d->Ok();
      });
  }
};

TEST_F(EtipackConfigWindow, OpensWithTheLabellersSettings) {
  peer.Change([](LabellerModel& m) {
    m.settings.registers = "10210207";
    m.settings.labelsBetweenCut = 12;
    m.settings.monitor = true;
  });
  etipack::ConfigWindow* w = Open();
  ASSERT_TRUE(w);
  EXPECT_TRUE(Control<QRadioButton>(w, 701)->isChecked());
  EXPECT_FALSE(Control<QCheckBox>(w, 704)->isChecked());
  EXPECT_TRUE(Control<QRadioButton>(w, 802)->isChecked());
  EXPECT_EQ(Control<QComboBox>(w, 900)->currentText().toStdString(), "Label dispensing");
  EXPECT_EQ(Control<QComboBox>(w, 1000)->currentText().toStdString(), "Fixed guillotine");
  EXPECT_TRUE(Control<QRadioButton>(w, 1100)->isChecked());
  EXPECT_EQ(Control<QComboBox>(w, 1200)->currentText().toStdString(), "Applicator mode 7");
  EXPECT_TRUE(Control<QCheckBox>(w, 1331)->isChecked());
  EXPECT_EQ(Control<QLineEdit>(w, 1332)->text().toStdString(), "12");
  EXPECT_EQ(Control<QLineEdit>(w, 1330)->text().toStdString(), "Line 1");
  EXPECT_TRUE(w->windowTitle().endsWith("Configuration - COM1"));
  EXPECT_FALSE(panel->Port().IsOpen());
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(EtipackConfigWindow, AChangeLeftUnsentIsAskedAboutAndNoKeepsTheLabellerAsItWas) {
  etipack::ConfigWindow* w = Open();
  ASSERT_TRUE(w);
  Click(w, 1102);  // batch: one switch
  answer = QMessageBox::No;
  const std::size_t lines = Lines().size();
  Click(w, 1);
  EXPECT_EQ(boxes, std::vector<std::string>{"Send to printer?"});
  EXPECT_EQ(panel->Current().batchMode, 2);
  EXPECT_TRUE(panel->Current().modified);
  EXPECT_TRUE(panel->setupChanged);
  EXPECT_EQ(Lines().size(), lines);
  EXPECT_EQ(peer.Model().settings.registers[6], '0');
  ASSERT_TRUE(Until([&] { return dynamic_cast<etipack::MainWindow*>(panel->OpenWindow()) != nullptr; }));

  // Yes sends what changed, and Cancel stays in the window
  w = Open();
  ASSERT_TRUE(w);
  Click(w, 1101);
  answer = QMessageBox::Cancel;
  Click(w, 500);
  EXPECT_EQ(panel->OpenWindow(), w);
  answer = QMessageBox::Yes;
  Click(w, 500);
  EXPECT_EQ(peer.Model().settings.registers[6], '1');
  EXPECT_FALSE(panel->Current().modified);
  EXPECT_TRUE(panel->setupChanged);
}

TEST_F(EtipackConfigWindow, ThreeWrongPasswordsBehindAdvancedLeadBackToTheMainWindow) {
  SetServicePassword("service");
  etipack::ConfigWindow* w = Open();
  ASSERT_TRUE(w);
  Passwords({"one", "two", "three"});
  Click(w, 1340);
  EXPECT_TRUE(user.Done());
  EXPECT_FALSE(panel->gate->Accepted());
  ASSERT_TRUE(Until([&] { return dynamic_cast<etipack::MainWindow*>(panel->OpenWindow()) != nullptr; }));
  EXPECT_TRUE(peer.Model().settings.maintenance.empty());
}

TEST_F(EtipackConfigWindow, TheServicePasswordOpensTheMaintenanceCommands) {
  SetServicePassword("service");
  peer.Change([](LabellerModel& m) { m.settings.registers[0] = '1'; });
  etipack::ConfigWindow* w = Open();
  ASSERT_TRUE(w);
  Passwords({"service"});
  std::vector<bool> enabled;
  user.On<etipack::MaintenanceDialog>([&](etipack::MaintenanceDialog* d) {
    for (int id : {2000, 2001, 2002, 2003, 2004, 2005}) {
      enabled.push_back(Control<QPushButton>(d, id)->isEnabled());
      Control<QPushButton>(d, id)->click();
    }
    okAnswer = false;
    Control<QPushButton>(d, 2004)->click();  // the question answered Cancel: nothing goes out
    Control<QPushButton>(d, 2)->click();
  });
  Click(w, 1340);
  ASSERT_TRUE(user.Done());
  EXPECT_EQ(enabled, std::vector<bool>(6, true));
  EXPECT_EQ(peer.Model().settings.maintenance, (std::vector<std::string>{">R12", ">R13", ">R14", ">R0", ">R1"}));
  EXPECT_TRUE(Received(">R3"));
  // each went through the driver's service operations, once
  for (const char* command : {">R12", ">R13", ">R14", ">R0", ">R1", ">R3"})
    EXPECT_EQ(SentAsService(std::string("\x1b") + command + "\r"), 1) << command;
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "Place backing paper below photostop .."), 2);
  // accepted once, the password is not asked again in this window
  EXPECT_TRUE(panel->gate->Accepted());
}

TEST_F(EtipackConfigWindow, TheSignalSenseIsStoredAndSentWithTheConfiguration) {
  SetServicePassword("service");
  etipack::ConfigWindow* w = Open();
  ASSERT_TRUE(w);
  Passwords({"service"});
  user.On<etipack::SignalLevelDialog>([](etipack::SignalLevelDialog* d) {
    Control<QRadioButton>(d, 1502)->click();  // label dispensing: low-high
    Control<QRadioButton>(d, 1519)->click();  // front switch: high-low
    Control<QAbstractButton>(d, 1)->click();
  });
  Click(w, 906);
  ASSERT_TRUE(user.Done());
  EXPECT_EQ(panel->Current().triggerMode[0], 3);
  EXPECT_EQ(panel->Current().triggerMode[4], 2);
  EXPECT_TRUE(Lines().back() != ">I00000300");  // nothing sent from the window itself
  Click(w, 1710);
  const LabellerModel m = peer.Model();
  EXPECT_EQ(m.settings.inputs[0], '3');
  EXPECT_EQ(m.settings.inputs[4], '2');
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(EtipackConfigWindow, HoldingATimersDownButtonRunsItDownToZeroAndOkSendsIt) {
  SetServicePassword("service");
  peer.Change([](LabellerModel& m) { m.settings.timers[2] = 25; });
  etipack::ConfigWindow* w = Open();
  ASSERT_TRUE(w);
  Passwords({"service"});
  std::vector<std::string> shown;
  user.On<etipack::TimersDialog>([&](etipack::TimersDialog* d) {
    etipack::SpinField* timer = d->Timer(2);
    EXPECT_EQ(timer->Edit()->text().toStdString(), "25");
    QObject::connect(timer->Edit(), &QLineEdit::textChanged, [&](const QString& t) { shown.push_back(t.toStdString()); });
    QTest::mousePress(timer->Down(), Qt::LeftButton);
    // held: the button repeats until the field stands at 0 a few steps long
    EXPECT_TRUE(Until([&] { return timer->Steps() >= 6; }));
    QTest::mouseRelease(timer->Down(), Qt::LeftButton);
    Control<QCheckBox>(d, 1408)->setChecked(true);
    Control<QCheckBox>(d, 1409)->setChecked(true);
    Control<QAbstractButton>(d, 1)->click();
  });
  Click(w, 1006);
  ASSERT_TRUE(user.Done());
  EXPECT_EQ(shown, (std::vector<std::string>{"15", "5", "0"}));
  const LabellerModel m = peer.Model();
  EXPECT_EQ(m.settings.timers[2], 0);
  EXPECT_TRUE(m.settings.clock);
  EXPECT_TRUE(Received(">T020000"));
}

TEST_F(EtipackConfigWindow, TheConfigurationCommandFollowsTheSetupsSetting) {
  panel->Command(etipack::kOpenMain);
  auto* main = dynamic_cast<etipack::MainWindow*>(panel->OpenWindow());
  ASSERT_TRUE(main);
  panel->config.runConfig = "";
  panel->Command(etipack::kOpenConfig);
  EXPECT_EQ(panel->OpenWindow(), main);
  panel->config.runConfig = "*";
  main->ConfigButton()->click();
  EXPECT_TRUE(Until([&] { return dynamic_cast<etipack::ConfigWindow*>(panel->OpenWindow()) != nullptr; }));
}

}  // namespace
