// The options page of the ZPL mode: the option words it composes from its controls and the
// controls it sets from the host's text.
#include <gtest/gtest.h>

#include <cstring>

#include "PrinterDrivers/drvzpl/tests/ZplDriverFixture.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include "PrinterDrivers/drvzpl/ZplParamsPage.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"

namespace {

struct App {
  App() { EnsureDialogTestApp(); }
};

struct Host : App {
  Host() {
    record.size = kDriverParamsSize;
    std::strcpy(record.model, "105S6");
    record.parent = ToPrnWord(&window);
    record.parameterEdit = ToPrnWord(static_cast<QWidget*>(&parameters));
    record.hostWindow[0] = ToPrnWord(static_cast<QWidget*>(&charset));
  }
  QWidget window;
  QLineEdit parameters, charset;
  PRNIO_DRIVERPARAMS record{};
};

TEST(ZplParamsPage, OpeningOnAnEmptyTextWritesTheDefaults) {
  Host host;
  ZplParamsPage page(host.record, "");
  ASSERT_TRUE(page.Start());
  EXPECT_EQ(host.parameters.text(), "nv ad pa ta000 jsn");
  EXPECT_EQ(page.Control<QComboBox>(ZplParamsPage::kCharacterSet)->currentIndex(), 0);  // 1252
}

TEST(ZplParamsPage, ControlsComposeTheirWords) {
  Host host;
  host.parameters.setText("v m pmt mtd nc5 ta-010 js30 cl cll3");
  host.charset.setText("12");
  ZplParamsPage page(host.record, "COM1");
  ASSERT_TRUE(page.Start());
  EXPECT_EQ(host.parameters.text(), "v m nc5 mtd pmt ad pa cl cll3 ta-010 js30");
  EXPECT_EQ(page.Control<QComboBox>(ZplParamsPage::kCharacterSet)->currentIndex(), 12);

  // a custom characters group with its edits empty
  page.Control<QCheckBox>(ZplParamsPage::kCustom)->click();
  for (int id : {ZplParamsPage::kDelimiter, ZplParamsPage::kFormatPrefix, ZplParamsPage::kControlPrefix})
    page.Control<QLineEdit>(id)->setText("");
  EXPECT_TRUE(host.parameters.text().contains(" c=,^~ ")) << host.parameters.text().toStdString();
  page.Control<QCheckBox>(ZplParamsPage::kCustom)->click();

  // "-" alone in the tear-off edit
  page.Control<QLineEdit>(ZplParamsPage::kTearOffEdit)->setText("-");
  EXPECT_TRUE(host.parameters.text().contains(" ta-001 ")) << host.parameters.text().toStdString();
  page.Control<QLineEdit>(ZplParamsPage::kTearOffEdit)->setText("500");
  EXPECT_TRUE(host.parameters.text().contains(" ta000 "));
  page.Control<QCheckBox>(ZplParamsPage::kTearOff)->click();
  EXPECT_TRUE(host.parameters.text().contains(" ta? "));

  // ticking an adjustment writes 1; single image takes the Base64 format
  page.Control<QCheckBox>(ZplParamsPage::kAdjustX)->click();
  EXPECT_TRUE(host.parameters.text().contains(" ax1 "));
  page.Control<QCheckBox>(ZplParamsPage::kSingleImage)->click();
  EXPECT_TRUE(host.parameters.text().startsWith("v sb gbz m "));

  // the character set list writes the host's character set edit
  page.Control<QComboBox>(ZplParamsPage::kCharacterSet)->setCurrentIndex(14);
  EXPECT_EQ(host.charset.text(), "99");
}

TEST_F(ZplDriverTest, OptionsPageThroughTheDriver) {
  Host host;
  Params(u"");
  host.record.size = 91;
  EXPECT_EQ(Function(162, ToPrnWord(&host.record)), 0u);
  host.record.size = kDriverParamsSize;
  EXPECT_EQ(Function(162, ToPrnWord(&host.record)), 1u);
  EXPECT_EQ(host.parameters.text(), "nv ad pa ta000 jsn");
  EXPECT_NE(host.window.findChild<QWidget*>("DRIVERPARAMS"), nullptr);
  host.parameters.setText("v");
  EXPECT_EQ(Function(162, ToPrnWord(&host.record)), 1u);  // refreshed from the text
  host.record.close = 1;
  EXPECT_EQ(Function(162, ToPrnWord(&host.record)), 1u);
  EXPECT_EQ(host.window.findChild<QWidget*>("DRIVERPARAMS"), nullptr);
}

}  // namespace
