// The EZPL options page under QTest on the offscreen platform, and through the driver's
// sub-code 162: the option text it composes as the user changes its boxes.
#include <gtest/gtest.h>

#include <cstring>

#include "PrinterDrivers/drvezpl/EzplOptionsForm.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "testsupport/TestPaths.h"
#include "testsupport/driver/TestPrinterLabel.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "PrinterDrivers/drvezpl/EzplDialogs.h"
#include "PrinterDrivers/framework/dialogs/QtDriverWindows.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/framework/tests/ParamsPageHost.h"
#include "PrinterDrivers/framework/tests/ShippedWords.h"

namespace ezplparamspagetest {

using EzplHost = ParamsPageTextHost;

TEST(EzplOptionsForm, ComposesVOrNvThenCb) {
  struct Case {
    const char* text;
    const char* composed;
  } cases[] = {{"", "nv"}, {"GX4200i", "v"}, {"CB nv", "nv cb"}, {"v cb", "v cb"}, {"nv v", "v"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EzplComposeValues(EzplShowValues(EzplHostText(c.text))), c.composed);
  }
}

TEST(EzplParamsPage, ClicksRebuildTheHostsText) {
  EzplHost host("GX4200i", "");
  EzplParamsPage page(host.record);
  ASSERT_TRUE(page.Start());
  EXPECT_EQ(host.Text(), "nv");  // the empty text is "nv"
  EXPECT_FALSE(page.Control<QCheckBox>(EzplParamsPage::kOptimize)->isChecked());
  QTest::mouseClick(page.Control<QCheckBox>(EzplParamsPage::kClearBuffer), Qt::LeftButton);
  EXPECT_EQ(host.Text(), "nv cb");
  QTest::mouseClick(page.Control<QCheckBox>(EzplParamsPage::kOptimize), Qt::LeftButton);
  EXPECT_EQ(host.Text(), "v cb");
  QTest::mouseClick(page.Control<QCheckBox>(EzplParamsPage::kClearBuffer), Qt::LeftButton);
  EXPECT_EQ(host.Text(), "v");
}

TEST(EzplParamsPage, ShowsTheWordsOfTheShippedTextFile) {
  EzplHost host("GX4200i", "v");
  EzplParamsPage page(host.record);
  ASSERT_TRUE(page.Start());
  ExpectShippedWords(&page, "PrinterDrivers/drvezpl/DrvEzpl.atx");
  EXPECT_TRUE(page.Control<QCheckBox>(EzplParamsPage::kOptimize)->isChecked());
}

// The page through the driver module, as the host's set-up page asks for it.
TEST(EzplParamsPage, ThroughTheDriver) {
  EzplHost host("GX4200i", "cb");
  testsupport::TestPrinterLabel label;
  label.printer.SetDriverFolder(testsupport::BinDir());
  ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvEzpl", nullptr), 1);
  EXPECT_EQ(label.printer.IO_GetPrinterName(ToPrnWord(&host.record), subcode::ParameterDialog, 0), 1);
  EXPECT_EQ(host.Text(), "cb");
  host.record.close = 1;
  EXPECT_EQ(label.printer.IO_GetPrinterName(ToPrnWord(&host.record), subcode::ParameterDialog, 0), 1);
  PRNIO_DRIVERPARAMS wrong = host.record;
  wrong.size = 12;
  EXPECT_EQ(label.printer.IO_GetPrinterName(ToPrnWord(&wrong), subcode::ParameterDialog, 0), 0);
  label.printer.FreeLabelDriver(nullptr);
}

}  // namespace ezplparamspagetest
