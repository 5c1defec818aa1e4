// The Sato DRIVERPARAMS page: the show and compose steps as plain functions, and the page's
// controls under QTest on the offscreen platform.
#include <gtest/gtest.h>

#include <cstring>

#include "PrinterDrivers/drvesclabel/SatoParamsForm.h"
#include "PrinterDrivers/drvesclabel/tests/SatoDriverFixture.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <functional>

#include "PrinterDrivers/drvesclabel/SatoParamsPage.h"
#include "PrinterDrivers/framework/dialogs/QtDriverWindows.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/framework/tests/ParamsPageHost.h"
#include "PrinterDrivers/framework/tests/ShippedWords.h"

namespace {

using SatoHost = ParamsPageHost;

// Compares field by field and leaves out clearBeforeEnabled, which is a state of the page and not
// a word of the text. A field added to SatoPageValues has to be added here too, or the round trip
// below passes without looking at it.
bool Same(const SatoPageValues& a, const SatoPageValues& b) {
  return a.optimise == b.optimise && a.eModel == b.eModel && a.extraMemory == b.extraMemory &&
         a.clearBefore == b.clearBefore && a.clearWithDelay == b.clearWithDelay && a.delay == b.delay &&
         a.xOn == b.xOn && a.yOn == b.yOn && a.oldLabel == b.oldLabel && a.clock == b.clock &&
         a.rightJustified == b.rightJustified && a.noSize == b.noSize && a.flip == b.flip &&
         a.clearDelayText == b.clearDelayText && a.delayText == b.delayText && a.xText == b.xText &&
         a.yText == b.yText;
}

// Each text goes through show, compose and show again, and the two sets of values have to match.
// The texts themselves cannot be compared, since compose writes its own order: "old x-15 mc1500 d5
// rs v" comes back as "v mc1500 d5 rs x-15 old", and an empty text as "nv".
TEST(SatoParamsForm, ComposesInItsOwnOrderAndParsesBack) {
  struct Case {
    const char* text;
    const char* composed;
  } cases[] = {
      {"", "nv"},
      {"old x-15 mc1500 d5 rs v", "v mc1500 d5 rs x-15 old"},
      {"mc m e nls f cl y20", "v e mc m cl f nls y20"},
      {"nv mc3000", "nv mc3000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SatoPageValues v;
    SatoShowValues("CL408", c.text, v);
    EXPECT_EQ(SatoComposeValues(v), c.composed);
    SatoPageValues again;
    SatoShowValues("CL408", SatoComposeValues(v), again);
    EXPECT_TRUE(Same(v, again));
  }
  // A clear delay implies the clear itself, so "mc1500" alone ticks clearBefore and locks it
  // against unticking.
  SatoPageValues delayed;
  SatoShowValues("CL408", "mc1500", delayed);
  EXPECT_TRUE(delayed.clearBefore);
  EXPECT_FALSE(delayed.clearBeforeEnabled);
}

// The composed text is read from the host straight after the action, with no closing step in
// between, so the page has to write every change through at once. Opening counts as a change too:
// with no action at all, "" becomes "nv" and "d2 old v" becomes "v d2 old".
TEST(SatoParamsPage, ControlsUnderQTest) {
  struct Case {
    const char* name;
    const char* text;  // the host's text before the page opens
    std::function<void(SatoParamsPage&)> act;
    const char* composed;
    bool clearBeforeEnabled;
  } cases[] = {
      {"an empty text", "", [](SatoParamsPage&) {}, "nv", true},
      {"a clear delay", "v mc1500", [](SatoParamsPage&) {}, "v mc1500", false},
      {"the delay unticked", "v mc1500",
       [](SatoParamsPage& p) { QTest::mouseClick(p.Control<QCheckBox>(SatoParamsPage::kClearDelay), Qt::LeftButton); },
       "v mc", true},
      {"flip ticked", "v",
       [](SatoParamsPage& p) { QTest::mouseClick(p.Control<QCheckBox>(SatoParamsPage::kFlip), Qt::LeftButton); },
       "v f", true},
      {"an X adjustment typed", "v x10",
       [](SatoParamsPage& p) {
         // The page opens with 10 in this field. Selecting it first makes the typed keys replace
         // it; without that, "-15" would be inserted beside the old digits.
         auto* edit = p.Control<QLineEdit>(SatoParamsPage::kXEdit);
         edit->setFocus();
         edit->selectAll();
         QTest::keyClicks(edit, "-15");
       },
       "v x-15", true},
      {"words in another order", "d2 old v", [](SatoParamsPage&) {}, "v d2 old", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A host and page of its own for each case, so no text or tick carries over from the case
    // before.
    SatoHost host("CL408");
    host.parameters.setText(QString::fromLatin1(c.text));
    SatoParamsPage page(host.record);
    ASSERT_TRUE(page.Start());
    page.show();
    c.act(page);
    EXPECT_EQ(host.parameters.text().toStdString(), c.composed);
    auto* clearBefore = page.Control<QCheckBox>(SatoParamsPage::kClearBefore);
    EXPECT_EQ(clearBefore->isEnabled(), c.clearBeforeEnabled);
    // A box that is locked must also be ticked, because the user could not tick it any more.
    if (!c.clearBeforeEnabled) {
      EXPECT_TRUE(clearBefore->isChecked());
    }
    // The delay's edit and unit label follow the tick. isHidden reports the widget's own hide
    // flag, so the check does not depend on whether its parents are on screen.
    const bool delay = page.Control<QCheckBox>(SatoParamsPage::kClearDelay)->isChecked();
    EXPECT_EQ(!page.Control<QLineEdit>(SatoParamsPage::kClearDelayEdit)->isHidden(), delay);
    EXPECT_EQ(!page.ClearDelayUnit()->isHidden(), delay);
  }
}

// The application is set up before the driver fixture because the tests build a QComboBox, and Qt
// widgets need a QApplication to exist first.
class SatoListsTest : public SatoDriverTest {
 protected:
  void SetUp() override {
    EnsureDialogTestApp();
    SatoDriverTest::SetUp();
  }
};

// The set-up choices of the print set-up page, in the models that have them.
TEST_F(SatoListsTest, ChoiceListsOfTheModels) {
  struct Case {
    int subCode;
    std::vector<std::string> items;
  } cases[] = {
      {subcode::MediaTypeList, {"DirectThermal", "ThermalTransfer"}},
      {subcode::PrintModeList, {"No backfeed", "Backfeed"}},
      {subcode::SensorList, {"No Sensor", "Reflective", "Transmissive"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subCode);
    // The same call on two models: CL408e answers 1 and fills the list, CL408 answers 0 and must
    // leave it empty.
    for (const char16_t* model : {u"CL408e", u"CL408"}) {
      const bool choices = std::u16string(model) == u"CL408e";
      Params(model);
      // A new box for each call, so the count holds only what this call added.
      QComboBox box;
      QtDriverList list(&box);
      EXPECT_EQ(Function(c.subCode, DriverWindowWord<IDriverList>(&list)), choices ? 1 : 0);
      // Has to stop the test on a mismatch, since the loop below uses the box's index on c.items
      // and a longer box would read past its end.
      ASSERT_EQ(box.count(), choices ? int(c.items.size()) : 0);
      for (int i = 0; i < box.count(); ++i) EXPECT_EQ(box.itemText(i).toStdString(), c.items[std::size_t(i)]);
    }
  }
}

// The caption's ending is checked separately as it holds a degree sign, a character outside ASCII
// that a wrong code page would spoil.
TEST(SatoParamsPage, ShowsTheWordsOfTheShippedTextFile) {
  SatoHost host("CL408");
  SatoParamsPage page(host.record);
  ASSERT_TRUE(page.Start());
  ExpectShippedWords(&page, "PrinterDrivers/drvesclabel/DrvEscLabel.atx");
  EXPECT_TRUE(page.Control<QCheckBox>(SatoParamsPage::kFlip)->text().endsWith(QStringLiteral("180\u00b0)")));
}

}  // namespace
