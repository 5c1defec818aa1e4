// The FGL driver's DRIVERPARAMS page under QTest on the offscreen platform: the host's option
// text handed over in the sub-code 162 record, the controls set from it and written back.
#include <gtest/gtest.h>

#include <string>

#include "PrinterDrivers/drvfgl/tests/FglDriverFixture.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include "PrinterDrivers/drvfgl/FglParamsPage.h"
#include "PrinterDrivers/framework/tests/ParamsPageHost.h"

namespace fglparamspagetest {

using Page = FglParamsPage;

struct PageUnderTest {
  PageUnderTest(const char* model, const char* text) : host(model, text) {}
  bool Start() { return page.Start(); }
  void Click(int id) { QTest::mouseClick(page.Control<QCheckBox>(id), Qt::LeftButton); }
  void Choose(int id, const QString& entry) {
    auto* list = page.Control<QComboBox>(id);
    list->setCurrentIndex(list->findText(entry));
  }
  bool Hidden(int id) { return page.findChild<QWidget*>(QString::number(id))->isHidden(); }
  QCheckBox* Box(int id) { return page.Control<QCheckBox>(id); }
  std::string Entry(int id) { return page.Control<QComboBox>(id)->currentText().toStdString(); }
  ParamsPageTextHost host;
  std::string parsed;
  Page page{host.record, [this](const std::string& t) { parsed = t; }};
};

TEST(FglParamsPage, TheWordsSetTheControlsAndTheControlsWriteThemBack) {
  PageUnderTest t("Lemur-203", "rf rfa ls1 ct5 g-pcx w2 m m-asc nmc");
  ASSERT_TRUE(t.Start());
  EXPECT_TRUE(t.Box(Page::kRfid)->isChecked());
  EXPECT_TRUE(t.Box(Page::kAskCardType)->isChecked());
  EXPECT_EQ(t.Entry(Page::kLock), "Visionline");
  EXPECT_EQ(t.Entry(Page::kCardType), "Mifare Classic-1K");
  EXPECT_EQ(t.Entry(Page::kGraphics), "PCX file");
  EXPECT_EQ(t.page.Control<QComboBox>(Page::kWidth)->currentIndex(), 1);
  EXPECT_TRUE(t.Box(Page::kMag)->isChecked());
  EXPECT_EQ(t.Entry(Page::kMagOptions), "Printer supports ASCII magnetic data only");
  EXPECT_TRUE(t.Box(Page::kNoMagConfig)->isChecked());
  EXPECT_EQ(t.host.Text(), "rf rfa ls1 ct5 g-pcx w2 m m-asc nmc");
  EXPECT_EQ(t.parsed, "Lemur-203 rf rfa ls1 ct5 g-pcx w2 m m-asc nmc");
}

TEST(FglParamsPage, AModelWithoutAnEncoderDropsRfid) {
  PageUnderTest t("FGL44", "rf ct5 m");
  ASSERT_TRUE(t.Start());
  EXPECT_FALSE(t.Box(Page::kRfid)->isEnabled());
  EXPECT_FALSE(t.Box(Page::kRfid)->isChecked());
  EXPECT_TRUE(t.Hidden(Page::kRfidGroup));
  EXPECT_EQ(t.host.Text(), "m");
  EXPECT_TRUE(t.Hidden(Page::kWidth));
  EXPECT_TRUE(t.Hidden(Page::kWidthLabel));
}

TEST(FglParamsPage, DefaultChoicesWriteNoWords) {
  PageUnderTest t("Lemur-203", "m m-ah g-bin");
  ASSERT_TRUE(t.Start());
  EXPECT_EQ(t.host.Text(), "m");
}

TEST(FglParamsPage, ChoicesRewriteTheText) {
  PageUnderTest t("Lemur-203", "rf ls1 ct2 m");
  ASSERT_TRUE(t.Start());
  t.Choose(Page::kLock, "None");
  EXPECT_EQ(t.host.Text(), "rf ct2 m");
  t.Choose(Page::kMagOptions, "Printer supports ASCII magnetic data only");
  EXPECT_EQ(t.host.Text(), "rf ct2 m m-asc");
  EXPECT_EQ(t.Entry(Page::kMagOptions), "Printer supports ASCII magnetic data only");
  t.Click(Page::kRfid);
  EXPECT_EQ(t.host.Text(), "m m-asc");
  EXPECT_TRUE(t.Hidden(Page::kCardType));
  t.Click(Page::kMag);
  EXPECT_EQ(t.host.Text(), "");
  EXPECT_TRUE(t.Hidden(Page::kMagGroup));
}

TEST(FglParamsPage, TheWidthListFollowsTheModel) {
  struct Row {
    const char* model;
    int entries;  // 0: hidden
  } rows[] = {{"Lemur-203", 3}, {"Lemur-X-203", 2}, {"FGL44", 0}, {"FGL44_Ving", 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.model);
    PageUnderTest t(r.model, "");
    ASSERT_TRUE(t.Start());
    EXPECT_EQ(t.Hidden(Page::kWidth), r.entries == 0);
    if (r.entries) {
      EXPECT_EQ(t.page.Control<QComboBox>(Page::kWidth)->count(), r.entries);
    }
  }
}

// The driver hands the host's record to its dialogs module and closes the page on request.
TEST_F(FglDriverTest, TheParameterPageOpensAndClosesThroughTheDriver) {
  ParamsPageTextHost host("Lemur-203", "rf m m-ah");
  EXPECT_EQ(Function(subcode::ParameterDialog, ToPrnWord(&host.record)), 1);
  EXPECT_EQ(host.Text(), "rf ct2 m");
  // the session prints with what the page wrote
  EXPECT_EQ(Function(subcode::RfidSupport), 1);
  host.record.close = 1;
  EXPECT_EQ(Function(subcode::ParameterDialog, ToPrnWord(&host.record)), 1);
}

}  // namespace fglparamspagetest
