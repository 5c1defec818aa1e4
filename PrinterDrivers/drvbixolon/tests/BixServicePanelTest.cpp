// The RFID service panel under QTest on the offscreen platform, on a pseudo-terminal with a
// printer on the far side answering the settings queries and the tag read.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "PrinterDrivers/drvbixolon/tests/BixLinePrinter.h"
#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/Ports.h"
#include "platform/trace/Clock.h"
#include "testsupport/PtyPair.h"
#include "testsupport/TempFolder.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "PrinterDrivers/drvbixolon/BixServicePanel.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"

namespace bixservicepaneltest {

class BixServicePanelTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureDialogTestApp();
    std::ofstream(folder.path() / "OvnPorts.ini") << "[devices]\nCOM3=" + pty.TerminalPath() +
                                                         "\n[ports]\nCOM3:=9600,n,8,1\n";
    SetPortTableFile(folder.path() / "OvnPorts.ini");
  }
  void TearDown() override {
    line.Stop();
    SetPortTableFile({});
    plat::SetTickSource({});
  }
  void Answer(std::map<std::string, std::string> script) { line.Answer(std::move(script)); }
  BixServicePanel::Opener Opener() {
    return [](const char* document) { return PortOpenByName("COM3", document, 0, nullptr, 0, 20000, 5380, 0, 0); };
  }
  static std::vector<std::string> Lines(BixServicePanel& panel) {
    std::vector<std::string> lines;
    auto* list = panel.Control<QListWidget>(BixServicePanel::kList);
    for (int i = 0; i < list->count(); ++i) lines.push_back(list->item(i)->text().toStdString());
    return lines;
  }

  testsupport::TempFolder folder;
  testsupport::PtyPair pty;
  BixLinePrinter line{pty};
};

TEST_F(BixServicePanelTest, SettingsReadAndTheCodingPositionCopied) {
  Answer({{">RFI,1", "EPC G2"}, {">RFI,2", "15"}, {">RFI,3", "120"}, {">RFI,4", "3"}, {">RFI,5", "2"},
          {">RFI,6", "17"}, {">RFI,7", "1"}, {">RFR,H,4,12,S", "3034Z"}});
  BixServicePanel panel(nullptr, "COM3", true, 80, {}, Opener());
  ASSERT_TRUE(panel.Start());
  EXPECT_FALSE(panel.Control<QCheckBox>(BixServicePanel::kCopyPosition)->isEnabled());
  QTest::mouseClick(panel.Control<QPushButton>(BixServicePanel::kReadSettings), Qt::LeftButton);
  std::vector<std::string> lines = Lines(panel);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[2], "Coding position\t120 (15.0 mm)");
  // the tag after the settings: a blank line, then its lines
  HostAnswerTable answers({{"BixReadTag", 1}});
  QTest::mouseClick(panel.Control<QPushButton>(BixServicePanel::kReadTag), Qt::LeftButton);
  lines = Lines(panel);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[7], " ");
  EXPECT_EQ(lines[8], "HEX data\t3034");
  EXPECT_EQ(lines[9], "ASCII data\t04");
  auto* copy = panel.Control<QCheckBox>(BixServicePanel::kCopyPosition);
  ASSERT_TRUE(copy->isEnabled());
  QTest::mouseClick(copy, Qt::LeftButton);
  QTest::mouseClick(panel.Control<QPushButton>(BixServicePanel::kQuit), Qt::LeftButton);
  EXPECT_EQ(panel.result(), 1);
  EXPECT_EQ(panel.CopiedPosition(), 150);
}

TEST_F(BixServicePanelTest, ASilentPrinterEmptiesTheList) {
  std::atomic<std::uint32_t> now{0};
  plat::SetTickSource([&] { return now += 10; });
  Answer({});
  BixServicePanel panel(nullptr, "COM3", true, 80, {}, Opener());
  ASSERT_TRUE(panel.Start());
  QTest::mouseClick(panel.Control<QPushButton>(BixServicePanel::kReadSettings), Qt::LeftButton);
  EXPECT_TRUE(Lines(panel).empty());
  EXPECT_FALSE(panel.Control<QCheckBox>(BixServicePanel::kCopyPosition)->isEnabled());
  QTest::mouseClick(panel.Control<QPushButton>(BixServicePanel::kQuit), Qt::LeftButton);
  EXPECT_EQ(panel.result(), 0);
}

// The wait dialog stands over the panel while the printer is read, the screen going on
// meanwhile; its Cancel ends a silent printer's reading at once, long before its 8 seconds
// (on the injected clock), and the dialog goes with the command.
TEST_F(BixServicePanelTest, TheWaitDialogsCancelStopsTheReading) {
  std::atomic<std::uint32_t> now{0};
  plat::SetTickSource([&] { return now += 10; });
  Answer({});
  BixServicePanel panel(nullptr, "COM3", true, 80, {}, Opener());
  ASSERT_TRUE(panel.Start());
  std::string title;
  std::uint32_t cancelledAt = 0;
  QTimer canceller;
  QObject::connect(&canceller, &QTimer::timeout, [&] {
    auto* wait = panel.findChild<QDialog*>(QStringLiteral("WAITFINISHED"));
    if (!wait || !wait->isVisible() || cancelledAt) return;
    title = wait->windowTitle().toStdString();
    // the panel's own buttons are not taken while the printer is read
    QTest::mouseClick(panel.Control<QPushButton>(BixServicePanel::kReadTag), Qt::LeftButton);
    cancelledAt = now;
    QTest::mouseClick(wait->findChild<QPushButton*>(QStringLiteral("2")), Qt::LeftButton);
  });
  canceller.start(5);
  const std::uint32_t start = now;
  QTest::mouseClick(panel.Control<QPushButton>(BixServicePanel::kReadSettings), Qt::LeftButton);
  canceller.stop();
  ASSERT_NE(cancelledAt, 0u) << "no wait dialog while the printer was read";
  EXPECT_EQ(title, "Please wait...");
  EXPECT_LT(now - start, 8000u);
  EXPECT_TRUE(Lines(panel).empty());
  EXPECT_EQ(panel.findChild<QDialog*>(QStringLiteral("WAITFINISHED")), nullptr);
}

TEST_F(BixServicePanelTest, APortThatCannotAnswerIsNotRead) {
  BixServicePanel panel(nullptr, "SPOOLER", false, 80, {}, Opener());
  ASSERT_TRUE(panel.Start());
  EXPECT_FALSE(panel.Control<QPushButton>(BixServicePanel::kReadSettings)->isEnabled());
  EXPECT_TRUE(panel.Control<QCheckBox>(BixServicePanel::kWriteOnLabel)->isChecked());
  EXPECT_FALSE(panel.Control<QCheckBox>(BixServicePanel::kWriteOnLabel)->isEnabled());
  // the reason shown
  ASSERT_NE(panel.Control<QLabel>(BixServicePanel::kNoAnswer), nullptr);
  EXPECT_FALSE(panel.Control<QLabel>(BixServicePanel::kNoAnswer)->text().isEmpty());
}

}  // namespace bixservicepaneltest
