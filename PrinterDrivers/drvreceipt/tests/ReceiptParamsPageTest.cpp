// The receipt printer options page under QTest on the offscreen platform, and through the driver's
// sub-code 162: the option text it composes as the user changes its boxes.
#include <gtest/gtest.h>

#include <cstring>

#include "PrinterDrivers/drvreceipt/ReceiptOptionsForm.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "testsupport/TestPaths.h"
#include "testsupport/driver/TestPrinterLabel.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "PrinterDrivers/drvreceipt/ReceiptDialogs.h"
#include "PrinterDrivers/framework/dialogs/QtDriverWindows.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/framework/tests/ParamsPageHost.h"
#include "PrinterDrivers/framework/tests/ShippedWords.h"

namespace receiptparamspagetest {

using ReceiptHost = ParamsPageTextHost;

TEST(ReceiptOptionsForm, ComposesNlcThenDs) {
  struct Case {
    const char* model;
    const char* text;
    const char* composed;
    bool strikeShown;
  } cases[] = {{"tm90", "", "", true},     {"tm90", "DS nlc", "nlc ds", true},
               {"cbm1000", "ds", "ds", true}, {"spp-r310", "ds", "ds", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ReceiptPageValues v = ReceiptShowValues(c.model, c.text);
    EXPECT_EQ(ReceiptComposeValues(v), c.composed);
    EXPECT_EQ(v.strikeShown, c.strikeShown);
  }
}

TEST(ReceiptParamsPage, ClicksRebuildTheHostsText) {
  ReceiptHost host("tm90", "");
  ReceiptParamsPage page(host.record);
  ASSERT_TRUE(page.Start());
  QTest::mouseClick(page.Control<QCheckBox>(ReceiptParamsPage::kSkipCount), Qt::LeftButton);
  EXPECT_EQ(host.Text(), "nlc");
  QTest::mouseClick(page.Control<QCheckBox>(ReceiptParamsPage::kDoubleStrike), Qt::LeftButton);
  EXPECT_EQ(host.Text(), "nlc ds");
  QTest::mouseClick(page.Control<QCheckBox>(ReceiptParamsPage::kSkipCount), Qt::LeftButton);
  EXPECT_EQ(host.Text(), "ds");
}

TEST(ReceiptParamsPage, ShowsTheWordsOfTheShippedTextFileAndHidesDoubleStrikeOnRasterModels) {
  ReceiptHost host("spp-r310", "nlc");
  ReceiptParamsPage page(host.record);
  ASSERT_TRUE(page.Start());
  ExpectShippedWords(&page, "PrinterDrivers/drvreceipt/DrvReceipt.atx");
  EXPECT_TRUE(page.Control<QCheckBox>(ReceiptParamsPage::kSkipCount)->isChecked());
  EXPECT_TRUE(page.Control<QCheckBox>(ReceiptParamsPage::kDoubleStrike)->isHidden());
}

// The page through the driver module, as the host's set-up page asks for it.
TEST(ReceiptParamsPage, ThroughTheDriver) {
  ReceiptHost host("tm90", "nlc");
  testsupport::TestPrinterLabel label;
  label.printer.SetDriverFolder(testsupport::BinDir());
  ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvReceipt", nullptr), 1);
  EXPECT_EQ(label.printer.IO_GetPrinterName(ToPrnWord(&host.record), subcode::ParameterDialog, 0), 1);
  EXPECT_EQ(host.Text(), "nlc");
  host.record.close = 1;
  EXPECT_EQ(label.printer.IO_GetPrinterName(ToPrnWord(&host.record), subcode::ParameterDialog, 0), 1);
  PRNIO_DRIVERPARAMS wrong = host.record;
  wrong.size = 12;
  EXPECT_EQ(label.printer.IO_GetPrinterName(ToPrnWord(&wrong), subcode::ParameterDialog, 0), 0);
  label.printer.FreeLabelDriver(nullptr);
}

}  // namespace receiptparamspagetest
