// The working-parameter window against the labeller model through the real driver: the
// values read when it opens, the printing group's mode kept, the spin buttons held, the
// calibration commands, the serial line shown and a file sent to the labeller.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <fstream>

#include "tools/etipackutil/program/MainWindow.h"
#include "tools/etipackutil/program/SpinField.h"
#include "tools/etipackutil/program/SubWindows.h"
#include "tools/etipackutil/program/WorkingWindow.h"
#include "tools/etipackutil/program/tests/PanelOnLine.h"
#include "ui/tests/UiTestApp.h"

namespace {

using etipack::Control;
using testsupport::LabellerModel;

class EtipackWorkingWindow : public PanelWindowOnLine<etipack::WorkingWindow, etipack::kOpenWorking> {
};

TEST_F(EtipackWorkingWindow, OpensWithTheLabellersValuesAndSendsThemBack) {
  peer.Change([](LabellerModel& m) {
    m.settings.energy[0] = 95;
    m.settings.energy[3] = 7;
    m.settings.values['s'] = 120;
    m.settings.values['A'] = 35;
    m.settings.labelsBetweenCut = 4;
  });
  etipack::WorkingWindow* w = Open();
  ASSERT_TRUE(w);
  struct Case {
    int field;
    const char* shown;
  };
  const Case cases[] = {{1610, "95"}, {1611, "40"}, {1612, "30"}, {1613, "7"},   {1614, "120"}, {1615, "600"},
                        {1616, "520"}, {1617, "500"}, {1618, "0"}, {1619, "0"}, {1620, "35"},  {1332, "4"}};
  for (const Case& c : cases) EXPECT_EQ(Control<QLineEdit>(w, c.field)->text().toStdString(), c.shown) << c.field;
  EXPECT_TRUE(Control<QRadioButton>(w, 701)->isChecked());
  EXPECT_TRUE(Control<QPushButton>(w, 1623)->isEnabled());
  EXPECT_TRUE(w->windowTitle().endsWith("Working parameters - COM1"));

  Control<QLineEdit>(w, 1614)->setText("150");
  Control<QLineEdit>(w, 1620)->setText("x9");  // not a number: the record keeps its value
  Control<QRadioButton>(w, 700)->click();
  Control<QPushButton>(w, 1710)->click();
  const LabellerModel m = peer.Model();
  EXPECT_EQ(m.settings.values.at('s'), 150);
  EXPECT_EQ(m.settings.values.at('A'), 35);
  EXPECT_EQ(m.settings.registers[0], '0');
  EXPECT_EQ(m.settings.energy[0], 95);
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(EtipackWorkingWindow, APrintingGroupShowsNoModeAndKeepsItWhenSent) {
  peer.Change([](LabellerModel& m) { m.settings.registers[0] = '7'; });
  etipack::WorkingWindow* w = Open();
  ASSERT_TRUE(w);
  for (int id : {700, 701}) {
    EXPECT_FALSE(Control<QRadioButton>(w, id)->isChecked()) << id;
    EXPECT_FALSE(Control<QRadioButton>(w, id)->isEnabled()) << id;
  }
  EXPECT_FALSE(Control<QCheckBox>(w, 704)->isEnabled());
  EXPECT_FALSE(Control<QPushButton>(w, 1623)->isEnabled());
  Control<QPushButton>(w, 1710)->click();
  EXPECT_TRUE(Received(">E000007"));
  EXPECT_EQ(peer.Model().settings.registers[0], '7');
}

TEST_F(EtipackWorkingWindow, HoldingTheEnergyUpButtonStopsAtOneHundred) {
  peer.Change([](LabellerModel& m) { m.settings.energy[1] = 95; });
  etipack::WorkingWindow* w = Open();
  ASSERT_TRUE(w);
  etipack::SpinField* energy = w->Field(1611);
  ASSERT_EQ(energy->Edit()->text().toStdString(), "95");
  QTest::mousePress(energy->Up(), Qt::LeftButton);
  EXPECT_TRUE(Until([&] { return energy->Steps() >= 8; }));
  QTest::mouseRelease(energy->Up(), Qt::LeftButton);
  EXPECT_EQ(energy->Edit()->text().toStdString(), "100");
  EXPECT_TRUE(energy->Edit()->hasFocus() || QApplication::focusWidget() == nullptr);
  // one press, one step; and the step of the other fields goes down to 0 and no further
  etipack::SpinField* gap = w->Field(1620);
  gap->Edit()->setText("1");
  gap->Down()->click();
  gap->Down()->click();
  EXPECT_EQ(gap->Edit()->text().toStdString(), "0");
  gap->Edit()->setText("abc");
  gap->Up()->click();
  EXPECT_EQ(gap->Edit()->text().toStdString(), "abc");
}

TEST_F(EtipackWorkingWindow, MoreSendsTheFormAndOffersTheCalibration) {
  etipack::WorkingWindow* w = Open();
  ASSERT_TRUE(w);
  std::vector<std::string> buttons;
  user.On<etipack::MaintenanceDialog>([&](etipack::MaintenanceDialog* d) {
    for (QPushButton* b : d->findChildren<QPushButton*>()) buttons.push_back(b->objectName().toStdString());
    Control<QPushButton>(d, 2003)->click();
    Control<QPushButton>(d, 2)->click();
  });
  Control<QLineEdit>(w, 1616)->setText("777");
  Control<QPushButton>(w, 1623)->click();
  ASSERT_TRUE(user.Done());
  std::sort(buttons.begin(), buttons.end());
  EXPECT_EQ(buttons, (std::vector<std::string>{"2", "2003", "2004"}));
  const LabellerModel m = peer.Model();
  EXPECT_EQ(m.settings.values.at('P'), 777);
  EXPECT_EQ(m.settings.maintenance, std::vector<std::string>{">R0"});
}

TEST_F(EtipackWorkingWindow, TheSerialLineIsShownAndAnAddressIsTold) {
  etipack::WorkingWindow* w = Open();
  ASSERT_TRUE(w);
  panel->Current().lineParameters = *etipack::ParseLineParameters("9600,E,7,1");
  panel->Current().serialPortIndex = 2;
  std::vector<std::string> checked;
  bool anyEnabled = false;
  user.On<etipack::LineDialog>([&](etipack::LineDialog* d) {
    for (QRadioButton* b : d->findChildren<QRadioButton*>()) {
      if (b->isChecked()) checked.push_back(b->objectName().toStdString());
      anyEnabled |= b->isEnabled();
    }
    Control<QPushButton>(d, 2)->click();
  });
  Control<QPushButton>(w, 1622)->click();
  ASSERT_TRUE(user.Done());
  std::sort(checked.begin(), checked.end());
  EXPECT_EQ(checked, (std::vector<std::string>{"1802", "1817", "1822", "1830", "1840"}));
  EXPECT_FALSE(anyEnabled);

  struct Case {
    const char* port;
    const char* told;
  };
  const Case cases[] = {
      {"IP:10.0.0.7:9100", "Labeller panel: Line 1\n\nTCP/IP connection used\n\nAddress:  10.0.0.7\nPort: 9100"},
      {"ip:printer.local", "Labeller panel: Line 1\n\nTCP/IP connection used\n\nAddress:  printer.local\nPort: 0"},
      {"IP:host:91x", "Labeller panel: Line 1\n\nTCP/IP connection used\n\nAddress:  host\nPort: 0"},
  };
  for (const Case& c : cases) {
    boxes.clear();
    panel->Current().portText = c.port;
    Control<QPushButton>(w, 1622)->click();
    EXPECT_EQ(boxes, std::vector<std::string>{c.told});
  }
}

TEST_F(EtipackWorkingWindow, ADownloadedFileReachesTheLabellerWhole) {
  etipack::WorkingWindow* w = Open();
  ASSERT_TRUE(w);
  const std::filesystem::path file = folder / "count.prn";
  {
    std::ofstream out(file, std::ios::binary);
    out << "\x1b>N000042\r\n\x1b>n000003\r\n";
  }
  user.On<QFileDialog>([&](QFileDialog* d) { uitest::ChooseFile(d, QString::fromStdString(file.string())); });
  Control<QPushButton>(w, 1621)->click();
  ASSERT_TRUE(user.Done());
  ASSERT_TRUE(Until([&] { return peer.Model().settings.printed == 3; }));
  EXPECT_EQ(peer.Model().settings.toPrint, 42);
  EXPECT_FALSE(panel->Port().IsOpen());
}

TEST_F(EtipackWorkingWindow, TheWindowMenusPauseItemPausesThePrintingLabeller) {
  peer.Change([](LabellerModel& m) {
    m.state = LabellerModel::State::kPrinting;
    m.settings.toPrint = 20;
  });
  etipack::WorkingWindow* w = Open();
  ASSERT_TRUE(w);
  auto* item = w->findChild<QAction*>("1706");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->text().toStdString(), "Pause printer");
  EXPECT_TRUE(w->actions().contains(item));
  item->trigger();
  EXPECT_EQ(peer.Model().state, LabellerModel::State::kPaused);
  EXPECT_TRUE(panel->Current().paused);
  EXPECT_EQ(item->text().toStdString(), "Resume printer");
  item->trigger();
  EXPECT_TRUE(Until([&] { return peer.Model().state == LabellerModel::State::kPrinting; }));
  EXPECT_EQ(peer.Model().settings.toPrint, 20);
  EXPECT_EQ(item->text().toStdString(), "Pause printer");
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(EtipackWorkingWindow, LeavingAsksAboutUnsentChangesAndCancelLeavesWithout) {
  etipack::WorkingWindow* w = Open();
  ASSERT_TRUE(w);
  Control<QLineEdit>(w, 1618)->setText("12");
  answer = QMessageBox::Yes;
  Control<QPushButton>(w, 500)->click();
  EXPECT_EQ(boxes, std::vector<std::string>{"Send to printer?"});
  EXPECT_EQ(peer.Model().settings.values.at('X'), 12);
  ASSERT_TRUE(Until([&] { return panel->Status() != nullptr; }));

  panel->Command(etipack::kOpenWorking);
  w = dynamic_cast<etipack::WorkingWindow*>(panel->OpenWindow());
  ASSERT_TRUE(w);
  boxes.clear();
  Control<QLineEdit>(w, 1618)->setText("44");
  Control<QPushButton>(w, 2)->click();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(panel->Current().xOffset, 12);
  ASSERT_TRUE(Until([&] { return dynamic_cast<etipack::MainWindow*>(panel->OpenWindow()) != nullptr; }));
}

}  // namespace
