// The TEC options page under QTest on the offscreen platform, and through the driver's
// sub-code 162: the option text it composes as the user changes its controls.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "PrinterDrivers/drvtoshiba/TecOptionsForm.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/driver/TestPrinterLabel.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <QWidget>

#include "PrinterDrivers/drvtoshiba/TecDialogs.h"
#include "PrinterDrivers/framework/dialogs/QtDriverWindows.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/framework/tests/MessageBoxUser.h"
#include "PrinterDrivers/framework/tests/ParamsPageHost.h"
#include "PrinterDrivers/framework/tests/ShippedWords.h"

namespace tecparamspagetest {

using TecHost = ParamsPageTextHost;

TEST(TecOptionsForm, ComposesInThePagesOrder) {
  struct Case {
    const char* text;
    const char* composed;
  } cases[] = {
      {"", "nv"},
      {"B-EX4T1_203 S35 BBC", "v bbc s35"},
      {"bbc f gm1 rf hr nv", "nv f hr rf bbc gm1"},
      {"gm0 sx", "v gm0 s0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TecComposeValues(TecShowValues(TecHostText(c.text), "0")), c.composed);
  }
  EXPECT_EQ(TecShowValues("v", "5").codePage, 1);
}

TEST(TecParamsPage, ChangesRebuildTheHostsText) {
  TecHost host("B-EX4T1_203", "");
  TecParamsPage page(host.record);
  ASSERT_TRUE(page.Start());
  EXPECT_EQ(host.Text(), "nv");  // the empty text is "nv"
  QTest::mouseClick(page.Control<QCheckBox>(TecParamsPage::kBrace), Qt::LeftButton);
  EXPECT_EQ(host.Text(), "nv bbc");
  QTest::mouseClick(page.Control<QCheckBox>(TecParamsPage::kOptimize), Qt::LeftButton);
  EXPECT_EQ(host.Text(), "v bbc");
  QTest::mouseClick(page.Control<QCheckBox>(TecParamsPage::kFormStop), Qt::LeftButton);
  auto* edit = page.Control<QLineEdit>(TecParamsPage::kFormStopEdit);
  EXPECT_FALSE(edit->isHidden());
  EXPECT_EQ(host.Text(), "v bbc s0");  // no number yet
  edit->setFocus();
  edit->clear();
  QTest::keyClicks(edit, "35");
  EXPECT_EQ(host.Text(), "v bbc s35");
  page.Control<QComboBox>(TecParamsPage::kMerge)->setCurrentIndex(2);
  EXPECT_EQ(host.Text(), "v bbc gm1 s35");
  page.Control<QComboBox>(TecParamsPage::kCodePage)->setCurrentIndex(1);
  EXPECT_EQ(host.codePage.text().toStdString(), "5");
}

TEST(TecParamsPage, ShowsTheWordsOfTheShippedTextFile) {
  TecHost host("B-EX4T1_203", "");
  TecParamsPage page(host.record);
  ASSERT_TRUE(page.Start());
  ExpectShippedWords(&page, "PrinterDrivers/drvtoshiba/DrvToshiba.atx");
  EXPECT_EQ(page.Control<QComboBox>(TecParamsPage::kMerge)->count(), 3);
  EXPECT_EQ(page.Control<QComboBox>(TecParamsPage::kCodePage)->count(), 2);
}

// The page through the driver module, as the host's set-up page asks for it.
TEST(TecParamsPage, ThroughTheDriver) {
  TecHost host("B-SX4", "b-sx4 hr");
  testsupport::TestPrinterLabel label;
  label.printer.SetDriverFolder(testsupport::BinDir());
  ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvToshiba", nullptr), 1);
  EXPECT_EQ(label.printer.IO_GetPrinterName(ToPrnWord(&host.record), subcode::ParameterDialog, 0), 1);
  EXPECT_EQ(host.Text(), "v hr");
  host.record.close = 1;
  EXPECT_EQ(label.printer.IO_GetPrinterName(ToPrnWord(&host.record), subcode::ParameterDialog, 0), 1);
  PRNIO_DRIVERPARAMS wrong = host.record;
  wrong.size = 12;
  EXPECT_EQ(label.printer.IO_GetPrinterName(ToPrnWord(&wrong), subcode::ParameterDialog, 0), 0);
  label.printer.FreeLabelDriver(nullptr);
}


// "Set threshold" on the page the host shows: after the user confirms that the label's blank
// part lies under the photocell, the threshold command goes to the job's port, framed as
// every command, and the page says it is set; cancelled or without a port, nothing goes.
TEST(TecParamsPage, SetThresholdSendsItOnTheJobsPort) {
  struct Case {
    const char* params;
    QMessageBox::StandardButton confirm;
    bool port;
    std::string sent;
    std::vector<std::string> asked;
  } cases[] = {
      {"B-EX4T1_203", QMessageBox::Ok, true, "\x1b" "AZ;1\n" + std::string(1, '\0') + "\r\n",
       {"TecThreshold", "TecThresholdSet"}},
      {"B-EX4T1_203 BBC", QMessageBox::Ok, true, "{AZ;1|}\r\n", {"TecThreshold", "TecThresholdSet"}},
      {"B-EX4T1_203", QMessageBox::Cancel, true, "", {"TecThreshold"}},
      {"B-EX4T1_203", QMessageBox::Ok, false, "", {"TecThreshold"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.params << " " << c.confirm << " " << c.port);
    testsupport::TempFolder folder;
    const std::filesystem::path file = folder.path() / "threshold.tec";
    const std::string port = c.port ? file.string() : (folder.path() / "missing" / "threshold.tec").string();
    TecHost host(c.params, c.params);
    testsupport::TestPrinterLabel label;
    label.printer.SetDriverFolder(testsupport::BinDir());
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvToshiba", nullptr), 1);
    const std::string params = c.params;
    const std::u16string wideParams(params.begin(), params.end()), widePort(port.begin(), port.end());
    label.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(wideParams.c_str()), subcode::DriverParameters, 0);
    label.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(widePort.c_str()), subcode::PortText, 0);
    ASSERT_EQ(label.printer.IO_GetPrinterName(ToPrnWord(&host.record), subcode::ParameterDialog, 0), 1);
    auto* button = host.window.findChild<QPushButton*>(QString::number(TecParamsPage::kThreshold));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->text(), QStringLiteral("Set threshold"));
    BoxUser user({{"TecThreshold", c.confirm}, {"TecThresholdSet", QMessageBox::Ok}});
    button->click();
    EXPECT_EQ(user.Ids(), c.asked);
    if (!user.seen.empty()) {
      EXPECT_EQ(user.seen[0].title, "STOP!");
      EXPECT_EQ(user.seen[0].text, "Place non-preprinted area under the photocell.");
    }
    if (user.seen.size() > 1) EXPECT_EQ(user.seen[1].text, "Threshold is set.");
    std::string sent;
    if (std::ifstream in{file, std::ios::binary}) {
      std::stringstream bytes;
      bytes << in.rdbuf();
      sent = bytes.str();
    }
    EXPECT_EQ(sent, c.sent);
    host.record.close = 1;
    label.printer.IO_GetPrinterName(ToPrnWord(&host.record), subcode::ParameterDialog, 0);
    label.printer.FreeLabelDriver(nullptr);
  }
}

}  // namespace tecparamspagetest
