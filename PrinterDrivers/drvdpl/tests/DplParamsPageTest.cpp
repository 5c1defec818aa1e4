// The DPL options page: the compose and show steps as plain functions, and the page's
// controls under QTest on the offscreen platform.
#include <gtest/gtest.h>

#include <cstring>

#include "PrinterDrivers/drvdpl/DplParamsForm.h"
#include "PrinterDrivers/drvdpl/tests/DplDriverFixture.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <functional>

#include "PrinterDrivers/drvdpl/DplParamsPage.h"
#include "PrinterDrivers/framework/dialogs/QtDriverWindows.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/framework/tests/ParamsPageHost.h"
#include "PrinterDrivers/framework/tests/ShippedWords.h"

namespace {

using DplHost = ParamsPageHost;

TEST(DplParamsForm, ShowAndComposeAsPlainFunctions) {
  DplPageValues v;
  DplShowValues("Charlie", "", v);
  EXPECT_EQ(DplComposeValues(v), "nv");
  EXPECT_TRUE(v.graphicVisible);
  DplShowValues("A-4212", "v m512 dpi=250 bw f005 w2 h3 s1", v);
  EXPECT_EQ(v.resolution, DplPageValues::kCustom);
  EXPECT_EQ(v.dpiText, "250");
  EXPECT_TRUE(v.dpiVisible && v.formStopVisible);
  EXPECT_FALSE(v.graphicVisible);
  EXPECT_EQ(v.sensor, 2);
  EXPECT_EQ(DplComposeValues(v), "v m512 dpi=250 bw f005 w2 h3 s1");
  // an edit being typed in keeps its text
  v.dpiFocused = true;
  v.dpiText = "25";
  DplShowValues("A-4212", "dpi=250", v);
  EXPECT_EQ(v.dpiText, "25");
}

// One step on the page, and what the host's edit and the page then show.
struct DplPageCase {
  const char* name;
  const char* model;
  const char* text;  // the host's parameter text before the page opens
  std::function<void(DplParamsPage&)> act;
  const char* composed;  // the host's text after the step
  bool graphicShown;
};

TEST(DplParamsPage, ComposeAndShowUnderQTest) {
  const DplPageCase cases[] = {
      {"empty text", "A-4212", "", [](DplParamsPage&) {}, "nv", false},
      {"custom resolution without a value", "A-4212", "",
       [](DplParamsPage& p) { p.Control<QComboBox>(DplParamsPage::kResolution)->setCurrentIndex(4); }, "nv dpi=200",
       false},
      {"form stop without a value", "A-4212", "",
       [](DplParamsPage& p) { QTest::mouseClick(p.Control<QCheckBox>(DplParamsPage::kFormStop), Qt::LeftButton); },
       "nv f001", false},
      {"graphic format on a model that takes either", "Charlie", "",
       [](DplParamsPage& p) { p.Control<QComboBox>(DplParamsPage::kGraphicFormat)->setCurrentIndex(1); }, "nv hex",
       true},
      {"third dot sizes", "A-4212", "",
       [](DplParamsPage& p) {
         p.Control<QComboBox>(DplParamsPage::kDotWidth)->setCurrentIndex(2);
         p.Control<QComboBox>(DplParamsPage::kDotHeight)->setCurrentIndex(2);
       },
       "nv w3 h3", false},
      {"typing a custom resolution", "A-4212", "dpi=250",
       [](DplParamsPage& p) {
         auto* edit = p.Control<QLineEdit>(DplParamsPage::kDpiEdit);
         edit->setFocus();
         edit->selectAll();
         QTest::keyClicks(edit, "350");
       },
       "nv dpi=350", false},
      {"options and sensor", "A-4212", "v",
       [](DplParamsPage& p) {
         QTest::mouseClick(p.Control<QCheckBox>(DplParamsPage::kExtraMemory), Qt::LeftButton);
         QTest::mouseClick(p.Control<QCheckBox>(DplParamsPage::kMonochrome), Qt::LeftButton);
         p.Control<QComboBox>(DplParamsPage::kSensor)->setCurrentIndex(3);
         p.Control<QComboBox>(DplParamsPage::kResolution)->setCurrentIndex(2);
       },
       "v m512 dpi=403 bw s2", false},
  };
  for (const DplPageCase& c : cases) {
    SCOPED_TRACE(c.name);
    DplHost host(c.model);
    host.parameters.setText(QString::fromLatin1(c.text));
    DplParamsPage page(host.record);
    ASSERT_TRUE(page.Start());
    page.show();
    c.act(page);
    EXPECT_EQ(host.parameters.text().toStdString(), c.composed);
    EXPECT_EQ(!page.Control<QComboBox>(DplParamsPage::kGraphicFormat)->isHidden(), c.graphicShown);
    EXPECT_EQ(!page.GraphicLabel()->isHidden(), c.graphicShown);
    const bool custom = page.Control<QComboBox>(DplParamsPage::kResolution)->currentIndex() == 4;
    EXPECT_EQ(!page.Control<QLineEdit>(DplParamsPage::kDpiEdit)->isHidden(), custom);
    EXPECT_EQ(!page.DpiLabel()->isHidden(), custom);
  }
}

TEST(DplParamsPage, ShowsTheWordsOfTheShippedTextFile) {
  for (const char* model : {"A-4212", "Charlie"}) {
    DplHost host(model);
    DplParamsPage page(host.record);
    ASSERT_TRUE(page.Start());
    ExpectShippedWords(&page, "PrinterDrivers/drvdpl/DrvDpl.atx");
  }
}

}  // namespace
