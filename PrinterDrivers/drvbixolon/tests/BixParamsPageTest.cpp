// The DRIVERPARAMS page under QTest on the offscreen platform, and through the driver's
// sub-code 162: the option text it composes as the user changes its controls.
#include <gtest/gtest.h>

#include <cstring>

#include "PrinterDrivers/drvbixolon/BixParamsForm.h"
#include "PrinterDrivers/drvbixolon/BixSettings.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "testsupport/TestPaths.h"
#include "testsupport/driver/TestPrinterLabel.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QWidget>

#include "PrinterDrivers/drvbixolon/BixDialogs.h"
#include "PrinterDrivers/framework/dialogs/QtDriverWindows.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/framework/tests/ParamsPageHost.h"
#include "PrinterDrivers/framework/tests/ShippedWords.h"

namespace bixparamspagetest {

using BixTestApp = ParamsPageTestApp;
using BixHost = ParamsPageTextHost;

TEST(BixParamsForm, ComposesInThePagesOrder) {
  struct Case {
    const char* text;
    const char* codePage;
    const char* composed;
    int entry;
  } cases[] = {
      {"", "0", "", 0},
      {"ct9 RF FLASH", "6", "flash rf ct9", 6},
      {"sb ct0", "x", "sb ct0", 0},
      {"db", "22", "db", 0},
      {"ct16", "21", "ct0", 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const BixPageValues v = BixShowValues("SLP-D420", c.text, c.codePage);
    EXPECT_EQ(BixComposeValues(v), c.composed);
    EXPECT_EQ(v.codePage, c.entry);
  }
}

TEST(BixParamsPage, ChangesRebuildTheHostsText) {
  BixHost host("SLP-D420", "ct9", "7");
  BixParamsPage page(host.record);
  ASSERT_TRUE(page.Start());
  EXPECT_EQ(host.Text(), "ct9");
  EXPECT_EQ(page.Control<QComboBox>(BixParamsPage::kCodePage)->currentIndex(), 7);
  EXPECT_EQ(page.Control<QComboBox>(BixParamsPage::kCountry)->currentIndex(), 10);
  QTest::mouseClick(page.Control<QCheckBox>(BixParamsPage::kFlash), Qt::LeftButton);
  EXPECT_EQ(host.Text(), "flash ct9");
  QTest::mouseClick(page.Control<QCheckBox>(BixParamsPage::kRfid), Qt::LeftButton);
  EXPECT_EQ(host.Text(), "flash rf ct9");
  page.Control<QComboBox>(BixParamsPage::kBuffering)->setCurrentIndex(1);
  EXPECT_EQ(host.Text(), "flash rf db ct9");
  page.Control<QComboBox>(BixParamsPage::kCountry)->setCurrentIndex(0);
  EXPECT_EQ(host.Text(), "flash rf db");
  page.Control<QComboBox>(BixParamsPage::kCodePage)->setCurrentIndex(3);
  EXPECT_EQ(host.codePage.text().toStdString(), "3");
}

TEST(BixParamsPage, ShowsTheWordsOfTheShippedTextFile) {
  BixHost host("SLP-D420", "", "abc");
  BixParamsPage page(host.record);
  ASSERT_TRUE(page.Start());
  ExpectShippedWords(&page, "PrinterDrivers/drvbixolon/DrvBixolon.atx");
  EXPECT_EQ(page.Control<QComboBox>(BixParamsPage::kBuffering)->count(), 3);
  EXPECT_EQ(page.Control<QComboBox>(BixParamsPage::kCountry)->count(), 17);
  EXPECT_EQ(page.Control<QComboBox>(BixParamsPage::kCodePage)->count(), 22);
  // a code-page text that is no number selects the first entry
  EXPECT_EQ(page.Control<QComboBox>(BixParamsPage::kCodePage)->currentIndex(), 0);
  EXPECT_EQ(page.Control<QComboBox>(BixParamsPage::kCodePage)->currentText().toStdString(), "USA (CP 437)");
}

TEST(BixInfoDialog, ListsTheModelsCodePagesAndCountries) {
  BixTestApp app;
  struct Case {
    const char* model;
    int pages, countries;
  } cases[] = {{"SRP770", 10, 7}, {"SLP-TX400", 22, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    BixSettings s;
    ParseBixolonParameters(c.model, s);
    BixInfoDialog dialog(nullptr, s.codePages, s.countries);
    ASSERT_TRUE(dialog.Start());
    auto* pages = dialog.Control<QListWidget>(BixInfoDialog::kCodePages);
    auto* countries = dialog.Control<QListWidget>(BixInfoDialog::kCountries);
    ASSERT_EQ(pages->count(), c.pages);
    ASSERT_EQ(countries->count(), c.countries);
    EXPECT_EQ(pages->item(0)->text().toStdString(), "0\tUSA\tCP 437");
    EXPECT_EQ(pages->item(7)->text().toStdString(), "7\tEuropean Combined\tCP 865 + WCP 1252");
    EXPECT_EQ(countries->item(1)->text().toStdString(), "CT1\tFrance");
  }
}

// The page through the driver module, as the host's set-up page asks for it.
TEST(BixParamsPage, ThroughTheDriver) {
  BixHost host("SLP-D420", "FLASH sb");
  testsupport::TestPrinterLabel label;
  label.printer.SetDriverFolder(testsupport::BinDir());
  ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvBixolon", nullptr), 1);
  EXPECT_EQ(label.printer.IO_GetPrinterName(ToPrnWord(&host.record), subcode::ParameterDialog, 0), 1);
  EXPECT_EQ(host.Text(), "flash sb");
  host.record.close = 1;
  EXPECT_EQ(label.printer.IO_GetPrinterName(ToPrnWord(&host.record), subcode::ParameterDialog, 0), 1);
  PRNIO_DRIVERPARAMS wrong = host.record;
  wrong.size = 12;
  EXPECT_EQ(label.printer.IO_GetPrinterName(ToPrnWord(&wrong), subcode::ParameterDialog, 0), 0);
  label.printer.FreeLabelDriver(nullptr);
}

}  // namespace bixparamspagetest
