// The ZE4000 options page: the show and compose steps as plain functions, the page's
// controls under QTest on the offscreen platform, and the page the driver makes for the
// host's record (sub-code 162).
#include <gtest/gtest.h>

#include <cstring>

#include "PrinterDrivers/drvze4000/Ze4000ParamsForm.h"
#include "PrinterDrivers/drvze4000/tests/Ze4000DriverFixture.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <functional>

#include "PrinterDrivers/drvze4000/Ze4000ParamsPage.h"
#include "PrinterDrivers/drvze4000/Ze4000ScreenTexts.h"
#include "PrinterDrivers/drvze4000/tests/Ze4000DialogChecks.h"
#include "PrinterDrivers/framework/dialogs/QtDriverWindows.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/framework/tests/ShippedWords.h"

namespace {

// the application first: the host's widgets are made after it
struct Ze4000TestApp {
  Ze4000TestApp() { EnsureDialogTestApp(); }
};

struct Ze4000Host : Ze4000TestApp {
  explicit Ze4000Host(const char* model) {
    record.size = kDriverParamsSize;
    std::strcpy(record.model, model);
    record.parent = ToPrnWord(&window);
    record.parameterText = DriverWindowWord<IDriverHostText>(&parameterText);
  }
  QWidget window;
  QLineEdit parameters;
  QtHostText parameterText{&parameters};
  PRNIO_DRIVERPARAMS record{};
};

TEST(Ze4000ParamsForm, ShowAndComposeAsPlainFunctions) {
  Ze4000PageValues v;
  Ze4000ShowValues("53XL80U", "", v);
  EXPECT_EQ(Ze4000ComposeValues(v), "sp");
  EXPECT_TRUE(v.fontsVisible);
  Ze4000ShowValues("ZE4000-52", "nv ef08(Arial) ef09(Courier) rib+120 np ns -t -d", v);
  EXPECT_FALSE(v.fontsVisible);
  EXPECT_TRUE(v.ribbonEditVisible);
  EXPECT_EQ(Ze4000ComposeValues(v), "nv ef08(Arial) ef09(Courier) rib+120 np ns -t -d");
  Ze4000ShowValues("55sst(I)", "usb", v);
  EXPECT_FALSE(v.start || v.stop || v.startStopEnabled);
  EXPECT_EQ(Ze4000ComposeValues(v), "usb");
  v.usb = false;
  Ze4000UsbTicked(v);
  EXPECT_EQ(Ze4000ComposeValues(v), "sp");
}

struct PageCase {
  const char* name;
  const char* model;
  const char* text;
  std::function<void(Ze4000ParamsPage&)> act;
  const char* composed;
  bool fontsShown;
};

TEST(Ze4000ParamsPage, ComposeAndShowUnderQTest) {
  const PageCase cases[] = {
      {"optimisation off", "55sst(I)", "",
       [](Ze4000ParamsPage& p) { p.Control<QCheckBox>(Ze4000ParamsPage::kOptimize)->click(); },
       "nv sp", false},
      {"usb clears start and stop", "55sst(I)", "ns",
       [](Ze4000ParamsPage& p) {
         p.Control<QCheckBox>(Ze4000ParamsPage::kUsb)->click();
         EXPECT_FALSE(p.Control<QCheckBox>(Ze4000ParamsPage::kStart)->isEnabled());
       },
       "usb", false},
      {"ribbon advance typed", "55sst(I)", "",
       [](Ze4000ParamsPage& p) {
         p.Control<QCheckBox>(Ze4000ParamsPage::kRibbon)->click();
         auto* edit = p.Control<QLineEdit>(Ze4000ParamsPage::kRibbonEdit);
         EXPECT_FALSE(edit->isHidden());
         edit->setFocus();
         edit->selectAll();
         QTest::keyClicks(edit, "250");
       },
       "rib+250 sp", false},
      {"an extra font added, changed and one deleted", "53XL80U", "ef08(Arial)",
       [](Ze4000ParamsPage& p) {
         p.askFontName = [](const QString&) { return QStringLiteral("Courier"); };
         p.Control<QPushButton>(Ze4000ParamsPage::kAddFont)->click();
         auto* list = p.Control<QListWidget>(Ze4000ParamsPage::kFonts);
         ASSERT_EQ(list->count(), 2);
         EXPECT_FALSE(p.Control<QPushButton>(Ze4000ParamsPage::kChangeFont)->isEnabled());
         list->setCurrentRow(0);
         EXPECT_TRUE(p.Control<QPushButton>(Ze4000ParamsPage::kChangeFont)->isEnabled());
         p.askFontName = [](const QString& current) { return current + QStringLiteral(" Bold"); };
         p.Control<QPushButton>(Ze4000ParamsPage::kChangeFont)->click();
         list->setCurrentRow(1);
         p.Control<QPushButton>(Ze4000ParamsPage::kDeleteFont)->click();
       },
       "ef08(Arial Bold) sp", true},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    Ze4000Host host(c.model);
    host.parameters.setText(QString::fromLatin1(c.text));
    Ze4000ParamsPage page(host.record);
    ASSERT_TRUE(page.Start());
    host.window.show();
    page.show();
    c.act(page);
    EXPECT_EQ(host.parameters.text().toStdString(), c.composed);
    EXPECT_EQ(page.Control<QListWidget>(Ze4000ParamsPage::kFonts)->isVisibleTo(&page), c.fontsShown);
  }
}

TEST(Ze4000ParamsPage, ShowsTheWordsOfTheShippedTextFile) {
  Ze4000Host host("53XL80U");
  Ze4000ParamsPage page(host.record);
  ASSERT_TRUE(page.Start());
  ExpectShippedWords(&page, "PrinterDrivers/drvze4000/DrvZe4000.atx");
  Ze4000FontDialog font(&page, QStringLiteral("Arial"));
  ASSERT_TRUE(font.Start());
  ExpectShippedWords(&font, "PrinterDrivers/drvze4000/DrvZe4000.atx");
}

TEST(Ze4000FontDialog, OkOnlyWithAName) {
  EnsureDialogTestApp();
  Ze4000FontDialog d(nullptr, QString());
  ASSERT_TRUE(d.Start());
  auto* ok = d.Control<QPushButton>(Ze4000FontDialog::kOk);
  ASSERT_NE(ok, nullptr);
  EXPECT_FALSE(ok->isEnabled());
  QTest::keyClicks(d.Control<QLineEdit>(Ze4000FontDialog::kName), "Arial");
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_EQ(d.Name(), QStringLiteral("Arial"));
}

// The page through the driver, as the printer set-up asks for it: made, refreshed, closed.
TEST_F(Ze4000DriverTest, OptionsPageOfSubCode162) {
  Ze4000Host host("ZE4000-52");
  host.parameters.setText(QStringLiteral("rib+90"));
  EXPECT_EQ(Function(subcode::ParameterDialog, ToPrnWord(&host.record)), 1u);
  auto* page = host.window.findChild<Ze4000ParamsPage*>();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->Control<QCheckBox>(Ze4000ParamsPage::kRibbon)->isChecked());
  page->Control<QCheckBox>(Ze4000ParamsPage::kTime)->click();
  EXPECT_EQ(host.parameters.text().toStdString(), "rib+90 sp -t");
  host.record.close = 1;
  Function(subcode::ParameterDialog, ToPrnWord(&host.record));
}

// DRIVERINFO through sub-code 41: the shipped texts that explain the parameter words, in
// order, up to the first missing one.
TEST_F(Ze4000DriverTest, DriverInfoListsTheParameterWords) {
  std::vector<std::string> shown;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d || d->objectName() != QStringLiteral("DRIVERINFO")) return;
    auto* list = d->findChild<QListWidget*>(QStringLiteral("101"));
    for (int i = 0; list && i < list->count(); ++i) shown.push_back(list->item(i)->text().toStdString());
    ExpectCentredInWorkArea(d);
    d->accept();
  });
  closer.start(20);
  EXPECT_EQ(Function(subcode::InfoDialog), 1u);
  closer.stop();
  ASSERT_EQ(shown.size(), 11u);
  EXPECT_EQ(shown[0], "Driver parameter words, separated by blanks:");
  EXPECT_EQ(shown[10].substr(0, 2), "-d");
}

}  // namespace

namespace {

// ZE4000_PRINTERDATA through sub-code 216: only for the models with the family's data; the
// side steps only where the model has them; OK stores only advances in range.
TEST_F(Ze4000DriverTest, PrinterDataDialogOfSubCode216) {
  Params(u"55sst(I)");
  std::int32_t words[2] = {};
  EXPECT_EQ(Function(subcode::PrinterDataDialog, ToPrnWord(words)), 0u);
  struct Case {
    const char16_t* params;
    bool sideSteps;
  } cases[] = {{u"ZE4000-52", true}, {u"ZE4000-KOR", false}};
  for (const Case& c : cases) {
    Params(c.params);
    LabelSize(500, 300);
    EXPECT_EQ(Function(subcode::PrinterDataDialog), 1u);  // no record
    std::int32_t data[2] = {0x1 | (0x12 << 8) | (1 << 16), 0};
    bool sideShown = false, okWithBadAdvance = true;
    QTimer filler;
    QObject::connect(&filler, &QTimer::timeout, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d || d->objectName() != QStringLiteral("ZE4000_PRINTERDATA")) return;
      sideShown = d->findChild<QComboBox*>(QStringLiteral("119"))->isVisibleTo(d);
      ExpectShippedWords(d, "PrinterDrivers/drvze4000/DrvZe4000.atx");
      ExpectCentredInWorkArea(d);
      // each caption under its control's id with its text of the language file
      const std::pair<int, int> captions[] = {{117, IDS_ZE4000_TXHEADS},      {109, IDS_ZE4000_TXPRINTSPERHEAD},
                                              {111, IDS_ZE4000_TXRIBBONADVANCE}, {113, IDS_ZE4000_TXPARTIALADVANCE},
                                              {115, IDS_ZE4000_TXADVANCES},   {118, IDS_ZE4000_TXSIDESTEPS},
                                              {120, IDS_LABELHEIGHT}};
      for (const auto& [id, text] : captions) {
        QWidget* w = d->findChild<QWidget*>(QString::number(id));
        ASSERT_NE(w, nullptr) << id;
        const QString shown = qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text()
                                                       : qobject_cast<QGroupBox*>(w) ? qobject_cast<QGroupBox*>(w)->title()
                                                                                     : QString();
        EXPECT_EQ(shown, Ze4000ScreenText(text)) << id;
      }
      // the picture of the printer's heads over its ribbon
      auto* picture = d->findChild<QLabel*>(QStringLiteral("108"));
      ASSERT_NE(picture, nullptr);
      EXPECT_TRUE(picture->isVisibleTo(d));
      EXPECT_EQ(picture->pixmap().size(), QSize(160, 96));
      EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("112"))->text(), QStringLiteral("5400"));  // the default
      EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("114"))->text(), QStringLiteral("300"));   // the label height
      d->findChild<QCheckBox*>(QStringLiteral("104"))->click();  // head 3
      auto* ribbon = d->findChild<QLineEdit*>(QStringLiteral("112"));
      ribbon->setText(QStringLiteral("9500"));
      okWithBadAdvance = d->findChild<QPushButton*>(QStringLiteral("1"))->isEnabled();
      ribbon->setText(QStringLiteral("4200"));
      d->findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    filler.start(20);
    EXPECT_EQ(Function(subcode::PrinterDataDialog, ToPrnWord(data)), 1u);
    filler.stop();
    EXPECT_EQ(sideShown, c.sideSteps);
    EXPECT_FALSE(okWithBadAdvance);
    EXPECT_EQ(data[0] & 0x3F, 0x5);            // heads 1 and 3
    EXPECT_EQ((data[0] >> 8) & 0x0F, 2);       // prints per head kept
    EXPECT_EQ(data[1] & 0xFFFF, 4200);         // the ribbon advance typed
    EXPECT_EQ((data[1] >> 16) & 0xFFFF, 300);  // the partial advance's default
    // the header of the next format carries them
    Function(subcode::ExtraInfo, ToPrnWord(data));
    ASSERT_EQ(Job([&] { Text(Box(100, 50, 400, 100), u"A"); }), 1);
    EXPECT_NE(Stream().find(",133,2,"), std::string::npos) << Stream();
  }
}

}  // namespace

namespace {

// Sub-codes 150 and 151 grey out and enable again the label size page's multi-up controls,
// 152 hides the two print-setup controls; controls the page lacks are passed over.
TEST_F(Ze4000DriverTest, FixedOptionControlsOfTheHostsPage) {
  QWidget page;
  auto* group = new QWidget(&page);  // the controls sit inside the page's frames
  auto control = [&](int id) {
    auto* w = new QLineEdit(group);
    w->setObjectName(QString::number(id));
    return w;
  };
  QLineEdit *columns = control(953), *rows = control(962), *pitch = control(954), *caption = control(986),
            *other = control(951), *blanks = control(2302), *gap = control(2312);
  page.show();
  EXPECT_EQ(Function(subcode::PageWindow, ToPrnWord(&page)), 1u);
  for (QLineEdit* w : {columns, rows, pitch, caption}) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_TRUE(other->isEnabled());
  EXPECT_EQ(Function(subcode::ParentWindow, ToPrnWord(&page)), 1u);
  for (QLineEdit* w : {columns, rows, pitch, caption}) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_EQ(Function(subcode::HidePageControls, ToPrnWord(&page)), 1u);
  EXPECT_FALSE(blanks->isVisible());
  EXPECT_FALSE(gap->isVisible());
  EXPECT_TRUE(columns->isVisible());
  EXPECT_EQ(Function(subcode::PageWindow, 0), 1u);  // no page: nothing to do
}

}  // namespace
