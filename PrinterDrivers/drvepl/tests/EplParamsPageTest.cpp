// The EPL options page, the verifier's options and the service dialog under QTest on the
// offscreen platform; the service commands reach the printer's port.
#include <gtest/gtest.h>

#include <cstring>

#include "PrinterDrivers/drvepl/EplOptionsForm.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "testsupport/TestPaths.h"
#include "testsupport/driver/TestPrinterLabel.h"
#include <fstream>
#include <iterator>

#include "testsupport/TempFolder.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "PrinterDrivers/drvepl/EplDialogs.h"
#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "PrinterDrivers/framework/dialogs/QtDriverWindows.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/framework/tests/ParamsPageHost.h"
#include "PrinterDrivers/framework/tests/ShippedWords.h"

namespace eplparamspagetest {

// the application before the host's widgets
using EplHost = ParamsPageTextHost;

TEST(EplParamsPage, OpensWithTheHostsText) {
  EplHost host("TLP-2642", "");
  EplParamsPage page(host.record);
  ASSERT_TRUE(page.Start());
  EXPECT_EQ(host.Text(), "nv uf c n1");  // the empty text is "nv", composed once as the page shows it
  EXPECT_EQ(page.Control<QComboBox>(EplParamsPage::kCodePage)->itemText(0).toStdString(), "437, USA");
  page.Control<QComboBox>(EplParamsPage::kCodePage)->setCurrentIndex(5);
  EXPECT_EQ(host.codePage.text().toStdString(), "5");
  QTest::mouseClick(page.Control<QCheckBox>(EplParamsPage::kCutter), Qt::LeftButton);
  EXPECT_EQ(host.Text(), "nv uf c cut n1");
}

TEST(EplParamsPage, CustomPitchTypedAndLeft) {
  EplHost host("TLP-2642", "v");
  EplParamsPage page(host.record);
  ASSERT_TRUE(page.Start());
  host.window.show();
  host.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
  page.Control<QComboBox>(EplParamsPage::kPitch)->setCurrentIndex(EplPageValues::kPitchCustom);
  auto* edit = page.Control<QLineEdit>(EplParamsPage::kPitchEdit);
  ASSERT_FALSE(edit->isHidden());
  edit->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 5000));
  edit->selectAll();
  QTest::keyClicks(edit, "0");
  EXPECT_EQ(host.Text().find("vp"), std::string::npos) << host.Text();
  page.Control<QCheckBox>(EplParamsPage::kCutter)->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !edit->hasFocus(); }, 5000));
  EXPECT_NE(host.Text().find(" vp1"), std::string::npos) << host.Text();
}

TEST(EplParamsPage, VerifierOptionsComposeAndReopen) {
  EplHost host("QB-450", "v");
  EplParamsPage page(host.record);
  ASSERT_TRUE(page.Start());
  int grade = EplVerifierValues::kB;
  page.runVerifier = [&](EplVerifierDialog& d) {
    d.Start();
    QTest::mouseClick(d.Control<QCheckBox>(EplVerifierDialog::kEnable), Qt::LeftButton);
    d.Control<QComboBox>(EplVerifierDialog::kGrade)->setCurrentIndex(grade);
    auto* ok = d.Control<QPushButton>(EplVerifierDialog::kOk);
    EXPECT_FALSE(ok->isEnabled());  // no number of warnings yet
    QTest::keyClicks(d.Control<QLineEdit>(EplVerifierDialog::kConsecutive), "3");
    EXPECT_TRUE(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    return d.result();
  };
  QTest::mouseClick(page.Control<QPushButton>(EplParamsPage::kChange), Qt::LeftButton);
  EXPECT_EQ(page.Control<QLineEdit>(EplParamsPage::kLevel)->text().toStdString(), "0,0,3,0,3");
  EXPECT_NE(host.Text().find(" E0,0,3,0,3 V0,0,0,0,0"), std::string::npos) << host.Text();
  // "Ignore (off)" reopens as itself
  grade = EplVerifierValues::kIgnore;
  page.Control<QLineEdit>(EplParamsPage::kLevel)->clear();
  QTest::mouseClick(page.Control<QPushButton>(EplParamsPage::kChange), Qt::LeftButton);
  EplVerifierDialog reopened(&page, page.Control<QLineEdit>(EplParamsPage::kLevel)->text().toStdString(), "");
  reopened.Start();
  EXPECT_EQ(reopened.Control<QComboBox>(EplVerifierDialog::kGrade)->currentText().toStdString(), "Ignore (off)");
  EXPECT_TRUE(reopened.Control<QCheckBox>(EplVerifierDialog::kEnable)->isChecked());
}

TEST(EplParamsPage, ShowsTheWordsOfTheShippedTextFile) {
  EplHost host("TLP-2642", "");
  EplParamsPage page(host.record);
  ASSERT_TRUE(page.Start());
  ExpectShippedWords(&page, "PrinterDrivers/drvepl/DrvEpl.atx");
  EXPECT_FALSE(page.Control<QCheckBox>(EplParamsPage::kCutter)->text().isEmpty());

  EplVerifierDialog verifier(&page, "", "");
  ASSERT_TRUE(verifier.Start());
  ExpectShippedWords(&verifier, "PrinterDrivers/drvepl/DrvEpl.atx");
  EplServiceDialog service(nullptr, 0, 80, [](const std::string&) { return false; });
  ASSERT_TRUE(service.Start());
  ExpectShippedWords(&service, "PrinterDrivers/drvepl/DrvEpl.atx");
}

TEST(EplServiceDialog, PrintPositionAndCalibration) {
  EnsureDialogTestApp();
  // a file port: the test program has no communication modules of its own
  testsupport::TempFolder folder;
  const std::string port = (folder.path() / "service.prn").string();
  std::string sent;
  HostAnswerTable answers({{"EplSetPosition", 1}, {"EplServiceDone", 1}, {"EplCalibrate", 1}, {"EplServiceDone", 1}});
  EplServiceDialog dialog(nullptr, 0, 80, [&](const std::string& command) {
    PORT_RECORD* p = PortOpenDefault(port.c_str(), "Service", 1, nullptr, 0);
    if (!p) return false;
    const bool written = PortWriteRaw(p, command.data(), int(command.size())) == int(command.size());
    PortRelease(p);
    std::ifstream in(port, std::ios::binary);
    sent += std::string(std::istreambuf_iterator<char>(in), {});
    return written;
  });
  ASSERT_TRUE(dialog.Start());
  auto* edit = dialog.Control<QLineEdit>(EplServiceDialog::kPosition);
  auto* set = dialog.Control<QPushButton>(EplServiceDialog::kSetPosition);
  EXPECT_EQ(edit->text().toStdString(), "0.0");
  edit->setText(QStringLiteral("3.5"));
  EXPECT_FALSE(set->isEnabled());
  edit->setText(QStringLiteral("-2.5"));
  EXPECT_TRUE(set->isEnabled());
  QTest::mouseClick(set, Qt::LeftButton);
  EXPECT_EQ(dialog.Position(), -25);
  QTest::mouseClick(dialog.Control<QPushButton>(EplServiceDialog::kCalibrate), Qt::LeftButton);
  const std::string expected = "\n\np-20,0,20,0,0\n\n\n\nxa\n\n";
  EXPECT_EQ(sent, expected);
  ASSERT_EQ(answers.AskedSoFar().size(), 4u);
  EXPECT_EQ(answers.AskedSoFar()[0].text, "Setting print position to: -2.5");
}

}  // namespace eplparamspagetest

namespace eplparamspagetest {

// Sub-code 162 through the driver: the page comes from its dialogs module, the host's empty
// text becomes "nv", and the close word takes the page away.
TEST(EplParamsRequest, ThroughTheDriver) {
  EplHost host("TLP-2642", "");
  testsupport::TestPrinterLabel label;
  label.printer.SetDriverFolder(testsupport::BinDir());
  ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvEpl", nullptr), 1);
  EXPECT_EQ(label.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(&host.record), subcode::ParameterDialog, 0), 1);
  EXPECT_EQ(host.Text().rfind("nv", 0), 0u) << host.Text();
  auto* page = host.window.findChild<QWidget*>(QStringLiteral("DRIVERPARAMS"));
  ASSERT_NE(page, nullptr);
  PRNIO_DRIVERPARAMS wrong = host.record;
  wrong.size = 90;
  EXPECT_EQ(label.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(&wrong), subcode::ParameterDialog, 0), 0);
  host.record.close = 1;
  EXPECT_EQ(label.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(&host.record), subcode::ParameterDialog, 0), 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(host.window.findChild<QWidget*>(QStringLiteral("DRIVERPARAMS")), nullptr);
  label.printer.FreeLabelDriver(nullptr);
}

}  // namespace eplparamspagetest
