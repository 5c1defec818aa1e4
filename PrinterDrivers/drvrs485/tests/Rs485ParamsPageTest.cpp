// The labeller's DRIVERPARAMS page under QTest on the offscreen platform, in a host page that
// hands it the settings line through the host text interface: what it shows for a line and
// the line it writes back as the user changes its controls, read again by the parser.
#include <gtest/gtest.h>

#include "PrinterDrivers/drvrs485/Rs485PageForm.h"
#include "PrinterDrivers/drvrs485/Rs485Settings.h"
// Qt's keywords after the engine's headers
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "PrinterDrivers/drvrs485/Rs485Dialogs.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/framework/tests/ParamsPageHost.h"
#include "PrinterDrivers/framework/tests/ShippedWords.h"

namespace rs485paramspagetest {

TEST(Rs485PageForm, LinesComeBackAsTheyAreShown) {
  struct Case {
    const char* line;
    const char* shown;
  } cases[] = {
      {kRs485EmptyPageLine, "nd mm nv rle ed"},
      {"38400,n,8,2 B vv rle", "B 38400,n,8,2 vv rle"},
      {"9600,e,7,2 sm c", "C 9600,e,7,2 sm nv"},
      {"zl500 zf ipst200 ji si nbt", "zl500 zf0 ipst200 nv nbt ji si"},
      {"nd zl500", "nd nv"},  // no delay clears the delays
      {"MM", "mm nv ed"},
      {"Z", "nv"},  // a letter beyond the list is not specified
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Rs485PageLine(Rs485PageFromSettings(ParseRs485Settings(c.line))), c.shown);
  }
}

TEST(Rs485ParamsPage, AnEmptyTextIsShownAndWrittenBackWithItsDefaults) {
  EnsureDialogTestApp();
  ParamsPageTextHost host("Labeller", "");
  Rs485ParamsPage page(host.record);
  ASSERT_TRUE(page.Start());
  EXPECT_EQ(host.Text(), "nd mm nv rle ed");
  EXPECT_TRUE(page.Control<QCheckBox>(Rs485ParamsPage::kNoDelay)->isChecked());
  EXPECT_TRUE(page.Control<QCheckBox>(Rs485ParamsPage::kMillennium)->isChecked());
  EXPECT_TRUE(page.Control<QCheckBox>(Rs485ParamsPage::kDayOffset)->isChecked());
  EXPECT_FALSE(page.Control<QCheckBox>(Rs485ParamsPage::kLabelDelay)->isEnabled());
  EXPECT_EQ(page.Control<QComboBox>(Rs485ParamsPage::kModel)->currentIndex(), 0);
  EXPECT_TRUE(page.Control<QComboBox>(Rs485ParamsPage::kSpeed)->isHidden());
}

TEST(Rs485ParamsPage, ChoicesWriteALineTheParserReadsBack) {
  EnsureDialogTestApp();
  ParamsPageTextHost host("Labeller", "nd");
  Rs485ParamsPage page(host.record, 'F');
  ASSERT_TRUE(page.Start());
  EXPECT_EQ(host.Text(), "nd nv");
  EXPECT_EQ(page.Control<QLabel>(Rs485ParamsPage::kDetected)->text().toStdString(), "Printer Model: F");
  page.Control<QComboBox>(Rs485ParamsPage::kModel)->setCurrentIndex(2);  // "B - 1280 dots"
  page.Control<QComboBox>(Rs485ParamsPage::kPort)->setCurrentIndex(kRs485CustomPortItem);
  EXPECT_FALSE(page.Control<QComboBox>(Rs485ParamsPage::kSpeed)->isHidden());
  EXPECT_EQ(host.Text(), "B 9600,n,8,1 nd nv");                           // "Custom" starts at 9600, None, 8, 1
  page.Control<QComboBox>(Rs485ParamsPage::kParity)->setCurrentIndex(1);  // Even
  page.Control<QComboBox>(Rs485ParamsPage::kData)->setCurrentIndex(0);    // 7
  page.Control<QComboBox>(Rs485ParamsPage::kStop)->setCurrentIndex(1);    // 2
  QTest::mouseClick(page.Control<QCheckBox>(Rs485ParamsPage::kSilent), Qt::LeftButton);
  EXPECT_EQ(host.Text(), "B 9600,e,7,2 nd sm nv");
  const Rs485Settings s = ParseRs485Settings(host.Text());
  EXPECT_EQ(s.model, 'B');
  EXPECT_EQ(s.portMode, 7 * 32 + 24 + 2 + 4);
  EXPECT_TRUE(s.silentMode);
  EXPECT_TRUE(s.noDelay);
  EXPECT_FALSE(s.optimizeVarData);

  // a delay box checked puts its preset in; the number typed follows into the line
  QTest::mouseClick(page.Control<QCheckBox>(Rs485ParamsPage::kNoDelay), Qt::LeftButton);
  QTest::mouseClick(page.Control<QCheckBox>(Rs485ParamsPage::kLabelDelay), Qt::LeftButton);
  EXPECT_EQ(host.Text(), "B 9600,e,7,2 zl3000 sm nv");
  auto* edit = page.Control<QLineEdit>(Rs485ParamsPage::kLabelDelayEdit);
  edit->setFocus();
  edit->clear();
  QTest::keyClicks(edit, "250");
  EXPECT_EQ(host.Text(), "B 9600,e,7,2 zl250 sm nv");
  EXPECT_EQ(ParseRs485Settings(host.Text()).labelDelay, 250);
}

TEST(Rs485ParamsPage, ShowsTheWordsOfTheShippedTextFile) {
  EnsureDialogTestApp();
  ParamsPageTextHost host("Labeller", "");
  Rs485ParamsPage page(host.record);
  ASSERT_TRUE(page.Start());
  ExpectShippedWords(&page, "PrinterDrivers/drvrs485/DrvRs485.atx");
  EXPECT_EQ(page.Control<QComboBox>(Rs485ParamsPage::kModel)->count(), 15);
  EXPECT_EQ(page.Control<QComboBox>(Rs485ParamsPage::kPort)->count(), 5);
  EXPECT_EQ(page.Control<QComboBox>(Rs485ParamsPage::kPort)->itemText(1).toStdString(), kRs485PortItems[0]);
}

}  // namespace rs485paramspagetest
