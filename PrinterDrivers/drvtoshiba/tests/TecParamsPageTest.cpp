// The TEC options page under QTest on the offscreen platform, and through the driver's
// sub-code 162: the option text it composes as the user changes its controls.
#include <gtest/gtest.h>

#include <cstring>

#include "PrinterDrivers/drvtoshiba/TecOptionsForm.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "testsupport/TestPaths.h"
#include "testsupport/driver/TestPrinterLabel.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "PrinterDrivers/drvtoshiba/TecDialogs.h"
#include "PrinterDrivers/framework/dialogs/QtDriverWindows.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/framework/tests/ShippedWords.h"

namespace tecparamspagetest {

struct TecTestApp {
  TecTestApp() { EnsureDialogTestApp(); }
};

struct TecHost : TecTestApp {
  TecHost(const char* model, const char* text) {
    record.size = kDriverParamsSize;
    std::strcpy(record.model, model);
    record.parent = ToPrnWord(&window);
    record.parameterText = DriverWindowWord<IDriverHostText>(&parameterText);
    record.codePageText = DriverWindowWord<IDriverHostText>(&codePageText);
    parameters.setText(QString::fromLatin1(text));
    codePage.setText(QStringLiteral("0"));
  }
  std::string Text() const { return parameters.text().toStdString(); }
  QWidget window;
  QLineEdit parameters, codePage;
  QtHostText parameterText{&parameters}, codePageText{&codePage};
  PRNIO_DRIVERPARAMS record{};
};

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

}  // namespace tecparamspagetest
