// The coder's DRIVERPARAMS page: the show and compose steps as plain functions, the page's
// real controls under QTest on the offscreen platform, and the page and the host page's
// fixed controls through the driver (sub-codes 150 to 152 and 162).
#include <gtest/gtest.h>

#include "PrinterDrivers/drvcoder/CoderParamsForm.h"
#include "PrinterDrivers/drvcoder/tests/CoderDriverFixture.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <functional>

#include "PrinterDrivers/drvcoder/CoderParamsPage.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/framework/tests/ParamsPageHost.h"
#include "PrinterDrivers/framework/tests/ShippedWords.h"

namespace {

using CoderPageHost = ParamsPageHost;

TEST(CoderParamsForm, WordsReadAndWrittenAgain) {
  struct Case {
    const char* model;
    const char* text;
    const char* composed;
  } cases[] = {
      {"TT64", "", ""},
      {"TT64", "pad32 w", "pad32 w"},
      {"TT64", "h-3", "h-3"},
      {"TT64", "H+5 DQ4 PW250", "dq4 pw250 h+5"},
      {"NG8", "ef08(Logo) u08 ef09(Code)", "ef08(Logo) u08 ef09(Code) nd"},
      {"TT64", "ef08(Logo) u08 ns", "ns"},  // no extra fonts on a TT64
      {"TT64", "v520", "v520"},
      {"TT53", "", ""},  // the model's own version is its default
      {"TT53", "old lf", "old lf"},
      {"TT64", "q0 dq5", "q0"},
      {"TT64", "oe nh el", "el nh"},  // short escapes only for class four
      {"NG8", "psr oe", "nd oe psr"},
      {"TT64", "nd ed fbm mf", "mf nd ed fbm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + c.text);
    CoderPageValues v;
    CoderShowValues(c.model, c.text, v, false);
    EXPECT_EQ(CoderComposeValues(v), c.composed);
  }
  CoderPageValues v;
  CoderShowValues("TT64", "q0 dq5", v, false);
  EXPECT_FALSE(v.quantityEnabled);
  CoderShowValues("NG8", "", v, false);
  EXPECT_TRUE(v.fontsVisible && v.counterVisible && v.classFourOnly);
  EXPECT_FALSE(v.noDelayEnabled || v.oldEnabled);
  CoderShowValues("TT53", "", v, false);
  EXPECT_TRUE(v.oldEnabled);
  EXPECT_FALSE(v.fontsVisible || v.counterVisible);
}

CoderPageFont Unicode(const char* name) { return {name, true}; }

struct PageCase {
  const char* name;
  const char* model;
  const char* text;
  std::function<void(CoderParamsPage&)> act;
  const char* composed;
  bool fontsShown;
};

// Typed as a user does, into the focused field of the active window, which the page leaves as
// it is while the words follow each key.
void Type(QLineEdit* edit, const char* text) {
  edit->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(edit->window()));
  edit->setFocus();
  ASSERT_TRUE(edit->hasFocus());
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

TEST(CoderParamsPage, ControlsWriteTheWordsUnderQTest) {
  using P = CoderParamsPage;
  const PageCase cases[] = {
      {"pad character and spooler", "TT64", "",
       [](P& p) {
         EXPECT_TRUE(p.Control<QLineEdit>(P::kPadEdit)->isHidden());
         p.Control<QCheckBox>(P::kPad)->click();
         EXPECT_FALSE(p.Control<QLineEdit>(P::kPadEdit)->isHidden());
         Type(p.Control<QLineEdit>(P::kPadEdit), "32");
         p.Control<QCheckBox>(P::kSpooler)->click();
       },
       "pad32 w", false},
      {"heat below", "TT64", "",
       [](P& p) {
         p.Control<QCheckBox>(P::kHeat)->click();
         Type(p.Control<QLineEdit>(P::kHeatEdit), "-3");
       },
       "h-3", false},
      {"heat above", "TT64", "h-3",
       [](P& p) { Type(p.Control<QLineEdit>(P::kHeatEdit), "5"); }, "h+5", false},
      {"two extra fonts", "NG8", "",
       [](P& p) {
         p.askFont = [](CoderPageFont& f, bool) {
           f = Unicode("Logo");
           return true;
         };
         p.Control<QPushButton>(P::kAddFont)->click();
         p.askFont = [](CoderPageFont& f, bool) {
           f = {"Code", false};
           return true;
         };
         p.Control<QPushButton>(P::kAddFont)->click();
       },
       "ef08(Logo) u08 ef09(Code) nd", true},
      {"a font changed in place and one deleted", "NG8", "ef08(Logo) u08 ef09(Code) ef10(Mark)",
       [](P& p) {
         auto* list = p.Control<QListWidget>(P::kFonts);
         ASSERT_EQ(list->count(), 3);
         EXPECT_FALSE(p.Control<QPushButton>(P::kChangeFont)->isEnabled());
         list->setCurrentRow(1);
         EXPECT_TRUE(p.Control<QPushButton>(P::kChangeFont)->isEnabled());
         p.askFont = [](CoderPageFont& f, bool change) {
           EXPECT_TRUE(change);
           EXPECT_EQ(f.name, "Code");
           f = Unicode("Code Bold");
           return true;
         };
         p.Control<QPushButton>(P::kChangeFont)->click();
         EXPECT_EQ(list->currentRow(), 1);
         list->setCurrentRow(0);
         p.Control<QPushButton>(P::kDeleteFont)->click();
       },
       "ef08(Code Bold) u08 ef09(Mark) nd", true},
      {"firmware 520 and back to the default", "TT64", "",
       [](P& p) {
         auto* list = p.Control<QComboBox>(P::kFirmware);
         list->setCurrentIndex(1);
         list->setCurrentIndex(0);
         list->setCurrentIndex(1);
       },
       "v520", false},
      {"firmware default", "TT64", "v700",
       [](P& p) { p.Control<QComboBox>(P::kFirmware)->setCurrentIndex(0); }, "", false},
      {"continuous print takes the default quantity", "TT64", "dq5",
       [](P& p) {
         p.Control<QCheckBox>(P::kContinuous)->click();
         EXPECT_FALSE(p.Control<QCheckBox>(P::kQuantity)->isEnabled());
         EXPECT_FALSE(p.Control<QCheckBox>(P::kQuantity)->isChecked());
       },
       "q0", false},
      {"no delay clears the extra delay", "TT64", "ed",
       [](P& p) {
         p.Control<QCheckBox>(P::kNoDelay)->click();
         EXPECT_FALSE(p.Control<QCheckBox>(P::kExtraDelay)->isEnabled());
       },
       "nd", false},
      {"a TT64 keeps the fonts hidden", "TT64", "ef08(Logo)",
       [](P& p) { p.Control<QCheckBox>(P::kNoRibbonCheck)->click(); }, "ns", false},
      {"the counter type on class four", "NG8", "",
       [](P& p) {
         EXPECT_FALSE(p.Control<QComboBox>(P::kCounter)->isHidden());
         p.Control<QComboBox>(P::kCounter)->setCurrentIndex(1);
       },
       "nd pst", true},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    CoderPageHost host(c.model);
    host.parameters.setText(QString::fromLatin1(c.text));
    CoderParamsPage page(host.record);
    ASSERT_TRUE(page.Start());
    host.window.show();
    page.show();
    c.act(page);
    EXPECT_EQ(host.parameters.text().toStdString(), c.composed);
    EXPECT_EQ(page.Control<QListWidget>(CoderParamsPage::kFonts)->isVisibleTo(&page), c.fontsShown);
    if (!c.fontsShown) {
      EXPECT_TRUE(page.Control<QComboBox>(CoderParamsPage::kCounter)->isHidden());
    }
  }
}

TEST(CoderParamsPage, ShowsTheWordsOfTheShippedTextFile) {
  CoderPageHost host("NG8");
  CoderParamsPage page(host.record);
  ASSERT_TRUE(page.Start());
  ExpectShippedWords(&page, "PrinterDrivers/drvcoder/DrvCoder.atx");
  CoderFontDialog font(&page, {"Logo", true});
  ASSERT_TRUE(font.Start());
  ExpectShippedWords(&font, "PrinterDrivers/drvcoder/DrvCoder.atx");
}

TEST(CoderFontDialog, OkOnlyWithANameAndTheUnicodeMarkKept) {
  EnsureDialogTestApp();
  CoderFontDialog d(nullptr, {});
  ASSERT_TRUE(d.Start());
  auto* ok = d.Control<QPushButton>(CoderFontDialog::kOk);
  ASSERT_NE(ok, nullptr);
  EXPECT_FALSE(ok->isEnabled());
  QTest::keyClicks(d.Control<QLineEdit>(CoderFontDialog::kName), "Logo");
  EXPECT_TRUE(ok->isEnabled());
  d.Control<QCheckBox>(CoderFontDialog::kUnicode)->click();
  EXPECT_EQ(d.Font().name, "Logo");
  EXPECT_TRUE(d.Font().unicode);
  d.Control<QLineEdit>(CoderFontDialog::kName)->clear();
  EXPECT_FALSE(ok->isEnabled());
}

// The page through the driver, as the printer set-up asks for it: made, refreshed, closed.
TEST_F(CoderDriverTest, OptionsPageOfSubCode162) {
  CoderPageHost host("NG8");
  host.parameters.setText(QStringLiteral("pad32"));
  EXPECT_EQ(Function(subcode::ParameterDialog, ToPrnWord(&host.record)), 1u);
  auto* page = host.window.findChild<CoderParamsPage*>();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->Control<QCheckBox>(CoderParamsPage::kPad)->isChecked());
  page->Control<QCheckBox>(CoderParamsPage::kSpooler)->click();
  EXPECT_EQ(host.parameters.text().toStdString(), "pad32 nd w");
  host.parameters.setText(QStringLiteral("ns"));
  EXPECT_EQ(Function(subcode::ParameterDialog, ToPrnWord(&host.record)), 1u);  // refreshed
  EXPECT_TRUE(page->Control<QCheckBox>(CoderParamsPage::kNoRibbonCheck)->isChecked());
  EXPECT_FALSE(page->Control<QCheckBox>(CoderParamsPage::kPad)->isChecked());
  host.record.close = 1;
  EXPECT_EQ(Function(subcode::ParameterDialog, ToPrnWord(&host.record)), 1u);
  EXPECT_EQ(host.window.findChild<CoderParamsPage*>(), nullptr);
}

// Sub-codes 150 and 151 grey out and enable again the label size page's multi-up controls,
// 152 hides the two print-setup controls; controls the page lacks are passed over.
TEST_F(CoderDriverTest, FixedOptionControlsOfTheHostsPage) {
  EnsureDialogTestApp();
  QWidget page;
  auto* group = new QWidget(&page);
  auto control = [&](int id) {
    auto* w = new QLineEdit(group);
    w->setObjectName(QString::number(id));
    return w;
  };
  QLineEdit *first = control(986), *last = control(1349), *rows = control(962), *other = control(951),
            *blanks = control(2302), *gap = control(2312);
  page.show();
  EXPECT_EQ(Function(subcode::PageWindow, ToPrnWord(&page)), 1u);
  for (QLineEdit* w : {first, last, rows}) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_TRUE(other->isEnabled());
  EXPECT_EQ(Function(subcode::ParentWindow, ToPrnWord(&page)), 1u);
  for (QLineEdit* w : {first, last, rows}) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_EQ(Function(subcode::HidePageControls, ToPrnWord(&page)), 1u);
  EXPECT_FALSE(blanks->isVisible());
  EXPECT_FALSE(gap->isVisible());
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(Function(subcode::PageWindow, 0), 1u);  // no page: nothing to do
}

}  // namespace
