// The cab options page under QTest on the offscreen platform, and through the driver's
// sub-code 162: the option text it composes as the user changes its controls.
#include <gtest/gtest.h>

#include <cstring>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "testsupport/TestPaths.h"
#include "testsupport/driver/TestPrinterLabel.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "PrinterDrivers/drvcmdscript/CabDialogs.h"
#include "PrinterDrivers/framework/dialogs/QtDriverWindows.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/framework/tests/ParamsPageHost.h"
#include "PrinterDrivers/framework/tests/ShippedWords.h"

namespace cabparamspagetest {

using CabHost = ParamsPageTextHost;

TEST(CabParamsPage, ChangesRebuildTheHostsText) {
  CabHost host("A3/300", "");
  CabParamsPage page(host.record);
  ASSERT_TRUE(page.Start());
  EXPECT_EQ(host.Text(), "nv");  // the empty text is "nv"
  QTest::mouseClick(page.Control<QCheckBox>(CabParamsPage::kOptimize), Qt::LeftButton);
  EXPECT_EQ(host.Text(), "v");
  QTest::mouseClick(page.Control<QCheckBox>(CabParamsPage::kSingleImage), Qt::LeftButton);
  EXPECT_EQ(host.Text(), "v gm");
  auto* x = page.Control<QLineEdit>(CabParamsPage::kXAdjust);
  x->setFocus();
  QTest::keyClicks(x, "15");
  EXPECT_EQ(host.Text(), "v gm xb15");
  QTest::mouseClick(page.Control<QCheckBox>(CabParamsPage::kXNegative), Qt::LeftButton);
  EXPECT_EQ(host.Text(), "v gm xb-15");
  page.Control<QComboBox>(CabParamsPage::kBuffering)->setCurrentIndex(1);
  EXPECT_EQ(host.Text(), "v gm xb-15 sb");
}

TEST(CabParamsPage, ATwoSidedModelFixesSingleImageAndKeepHeight) {
  CabHost host("XD4", "v");
  CabParamsPage page(host.record);
  ASSERT_TRUE(page.Start());
  for (int id : {CabParamsPage::kSingleImage, CabParamsPage::kKeepHeight}) {
    EXPECT_TRUE(page.Control<QCheckBox>(id)->isChecked());
    EXPECT_FALSE(page.Control<QCheckBox>(id)->isEnabled());
  }
  EXPECT_EQ(host.Text(), "v gm klh");
}

TEST(CabParamsPage, ShowsTheWordsOfTheShippedTextFile) {
  CabHost host("A3/300", "");
  CabParamsPage page(host.record);
  ASSERT_TRUE(page.Start());
  ExpectShippedWords(&page, "PrinterDrivers/drvcmdscript/DrvCmdScript.atx");
  EXPECT_EQ(page.Control<QComboBox>(CabParamsPage::kBuffering)->count(), 2);
}

// The page through the driver module, as the host's set-up page asks for it.
TEST(CabParamsPage, ThroughTheDriver) {
  CabHost host("PX4-300", "v xb 12a pe");
  testsupport::TestPrinterLabel label;
  label.printer.SetDriverFolder(testsupport::BinDir());
  ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvCmdScript", nullptr), 1);
  EXPECT_EQ(label.printer.IO_GetPrinterName(ToPrnWord(&host.record), subcode::ParameterDialog, 0), 1);
  EXPECT_EQ(host.Text(), "v pe");
  host.record.close = 1;
  EXPECT_EQ(label.printer.IO_GetPrinterName(ToPrnWord(&host.record), subcode::ParameterDialog, 0), 1);
  PRNIO_DRIVERPARAMS wrong = host.record;
  wrong.size = 12;
  EXPECT_EQ(label.printer.IO_GetPrinterName(ToPrnWord(&wrong), subcode::ParameterDialog, 0), 0);
  label.printer.FreeLabelDriver(nullptr);
}

}  // namespace cabparamspagetest
