// The labeller's information dialogs under QTest on the offscreen platform, in the words of
// the module's language files: MODELINFO's models and its OK button, DRIVERINFO's help lines
// and COUNTRYINFO's title from the button that opened it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PrinterDrivers/drvrs485/Rs485Languages.h"
#include "PrinterDrivers/drvrs485/Rs485Models.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
// Qt's keywords after the engine's headers
#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "PrinterDrivers/drvrs485/Rs485InfoDialogs.h"
#include "PrinterDrivers/framework/tests/DialogPictures.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"

namespace rs485infodialogstest {

// The returned function holds a reference to `language`, not a copy, so the language must outlive
// each dialog that is given these words. The tests pass the fixture's members, which last until
// the test ends.
Rs485Words WordsOf(const Rs485Language& language) {
  return [&language](int n) { return QString::fromStdU16String(Rs485LanguageText(language, n)); };
}

// Gives the rows' texts in list order. Tabs between columns stay in the text, so one string
// comparison covers a whole row.
QStringList Items(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

// Loads both languages anew for each test. A language that fails to load is a fatal failure in
// SetUp, so the test's body does not run with empty words.
class Rs485InfoDialogsTest : public testing::Test {
 public:
  void SetUp() override {
    // The application object has to exist before the first widget is built.
    EnsureDialogTestApp();
    ASSERT_TRUE(Rs485LoadLanguage(english, "ENG"));
    ASSERT_TRUE(Rs485LoadLanguage(polish, "POL"));
  }
  // Rs485ReadModelIni takes only a folder and the dialogs are handed no model table, so the models
  // it adds are state shared by the whole process. Without this reset the first test's K to N
  // would still be there for later tests.
  void TearDown() override { Rs485ResetModels(); }
  Rs485Language english, polish;
};

TEST_F(Rs485InfoDialogsTest, ModelInfoWithAnUnknownLabellerAndNoModelSetUp) {
  // four more models from the set-up folder's file
  testsupport::TempFolder folder;
  {
    // The inner scope closes the stream, so the sections are written out before Rs485ReadModelIni
    // looks at the folder.
    std::ofstream ini(folder.path() / "DRVRS485.INI");
    // The density is given per 10 mm: 118 reads back as 11.8 dots/mm, and N's 120 as a plain 12
    // without a decimal.
    for (char letter : {'K', 'L', 'M', 'N'})
      ini << "[EXTRAHEAD-" << letter << "]\nxMax=640\nMaxLength=300\nnoDotsPr10MM=" << (letter == 'N' ? 120 : 118)
          << "\n";
  }
  Rs485ReadModelIni(folder.path());
  // '?' stands for a labeller whose model is not known, and 0 for no model set up.
  Rs485ModelInfoDialog d(nullptr, WordsOf(english), '?', 0);
  ASSERT_TRUE(d.Start());
  EXPECT_EQ(d.windowTitle(), "ERROR: The selected printer does not match");
  EXPECT_TRUE(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
  EXPECT_EQ(d.Control<QLabel>(Rs485ModelInfoDialog::kConnected)->text(), "Unknown.                     = ");
  EXPECT_EQ(d.Control<QLabel>(Rs485ModelInfoDialog::kConfigured)->text(), "");
  EXPECT_EQ(d.Control<QLabel>(Rs485ModelInfoDialog::kConnectedLabel)->text(), "Connected printer");
  const QStringList lines = Items(d.Control<QListWidget>(Rs485ModelInfoDialog::kModels));
  // The default row, A to G in the language's words, H to J from the table and K to N from the
  // file: 1 + 7 + 3 + 4 = 15.
  ASSERT_EQ(lines.size(), 15);
  EXPECT_EQ(lines[0], "Default model");
  EXPECT_EQ(lines[1], "Model A\t800  dots,  7.6 dots/mm");
  EXPECT_EQ(lines[7], "Model G\t448  dots,  8   dots/mm");
  // beyond the language's descriptions, the table describes the model
  EXPECT_EQ(lines[8], "Model H\t 896 dots,    8 dots/mm");
  EXPECT_EQ(lines[11], "Model K\t 640 dots, 11.8 dots/mm");
  EXPECT_EQ(lines[14], "Model N\t 640 dots,   12 dots/mm");
  QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  // A dialog's result starts as Rejected, so Accepted can only come from the click on OK.
  EXPECT_EQ(d.result(), QDialog::Accepted);
}

// OK is grey as soon as either side names a model. The last case has none set up, but the labeller
// is known to be B, and that is enough.
TEST_F(Rs485InfoDialogsTest, ModelInfoWithAModelSetUpKeepsOkGrey) {
  struct Case {
    char connected, configured;
    const char* shown;
  } cases[] = {{'?', 'C', "Unknown.                     = "}, {'B', 'C', "B"}, {'B', 0, "B"}};
  for (const Case& c : cases) {
    Rs485ModelInfoDialog d(nullptr, WordsOf(english), c.connected, c.configured);
    ASSERT_TRUE(d.Start());
    EXPECT_FALSE(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
    EXPECT_EQ(d.Control<QLabel>(Rs485ModelInfoDialog::kConnected)->text(), c.shown);
    // A QString made from the character 0 would have length one and differ from the empty label,
    // so no model needs its own branch.
    EXPECT_EQ(d.Control<QLabel>(Rs485ModelInfoDialog::kConfigured)->text(),
              c.configured ? QString(QChar(c.configured)) : QString());
  }
}

TEST_F(Rs485InfoDialogsTest, DriverInfoListsTheHelpUntilTheFirstEmptyText) {
  Rs485DriverInfoDialog d(nullptr, WordsOf(english));
  ASSERT_TRUE(d.Start());
  EXPECT_EQ(d.windowTitle(), "Driver Information 3.10");
  EXPECT_EQ(d.Control<QGroupBox>(Rs485DriverInfoDialog::kExamples)->title(), "Examples");
  const QStringList help = Items(d.Control<QListWidget>(Rs485DriverInfoDialog::kHelp));
  ASSERT_EQ(help.size(), 27);
  EXPECT_EQ(help.front(), "<Com Port> = Speed,Par,Len,Stop");
  EXPECT_EQ(help.back(), "RJ      = Reset previous job before print");
  const QStringList models = Items(d.Control<QListWidget>(Rs485DriverInfoDialog::kModels));
  // The default row and A to G, which puts model F at index 6.
  ASSERT_EQ(models.size(), 8);
  EXPECT_EQ(models[6], "Model F\t832  dots,  8   dots/mm");
  // isHidden reports that the button itself was hidden; isVisible would also be false merely
  // because its dialog is not on screen.
  EXPECT_TRUE(d.Control<QPushButton>(Rs485DriverInfoDialog::kLanguages)->isHidden());

  // Built while the English dialog still exists: each takes its texts from the function it was
  // given, not from one current language.
  Rs485DriverInfoDialog pl(nullptr, WordsOf(polish));
  ASSERT_TRUE(pl.Start());
  EXPECT_EQ(pl.Control<QLabel>(Rs485DriverInfoDialog::kOptional)->text(), "Parametry opcjonalne");
}

TEST_F(Rs485InfoDialogsTest, CountryInfoTakesItsTitleFromTheParentsButton) {
  Rs485DriverInfoDialog parent(nullptr, WordsOf(english));
  ASSERT_TRUE(parent.Start());
  // The text is set before the child dialog is built, and it serves as the title although the
  // button is hidden.
  parent.Control<QPushButton>(Rs485DriverInfoDialog::kLanguages)->setText("LSETUP character table");
  Rs485CountryInfoDialog d(&parent);
  ASSERT_TRUE(d.Start());
  EXPECT_EQ(d.windowTitle(), "LSETUP character table");
  EXPECT_EQ(Items(d.Control<QListWidget>(Rs485CountryInfoDialog::kList)),
            QStringList({"0 = Italiano", "1 = English", QString::fromUtf8("2 = Français"), "3 = Deutsch", "4 = Espanol",
                         "5 = Polski"}));
  // Without a parent there is no button to read, and the dialog still starts, with an empty title.
  Rs485CountryInfoDialog alone(nullptr);
  ASSERT_TRUE(alone.Start());
  EXPECT_EQ(alone.windowTitle(), "");
}

// The model and driver dialogs in English and in Polish, and the character-table dialog, drawn offscreen with a pinned face, against
// their reference pictures.
TEST_F(Rs485InfoDialogsTest, TheDialogsLookAsTheirReferencePictures) {
  ASSERT_EQ(dialogpictures::PinnedFace::Missing(), "");
  // Declared ahead of the dialogs, so it is in place when they are built and is destroyed after
  // them.
  dialogpictures::PinnedFace face;
  const std::filesystem::path data = testsupport::SourcePath("PrinterDrivers/drvrs485/tests/data");
  testsupport::TempFolder tmp;
  auto compare = [&](QWidget& dialog, const std::string& name) {
    dialogpictures::ExpectLooksAsReference(dialogpictures::DrawnAtItsSize(dialog), data, tmp.path(), name);
  };
  // The pairs hold pointers, so WordsOf refers to the fixture's languages and not to temporary
  // copies. Each name completes a picture's name, as in "modelinfo-polish".
  for (const auto& [language, words] : {std::pair{"english", &english}, std::pair{"polish", &polish}}) {
    Rs485ModelInfoDialog model(nullptr, WordsOf(*words), '?', 0);
    ASSERT_TRUE(model.Start());
    compare(model, std::string("modelinfo-") + language);
    Rs485DriverInfoDialog driver(nullptr, WordsOf(*words));
    ASSERT_TRUE(driver.Start());
    compare(driver, std::string("driverinfo-") + language);
  }
  // its list is the same in every language
  Rs485CountryInfoDialog country(nullptr);
  ASSERT_TRUE(country.Start());
  compare(country, "countryinfo");
}

TEST_F(Rs485InfoDialogsTest, TheControlPanelStartsTheUtilityAndOffersTrueTypeOnlyWhenItCan) {
  for (bool trueType : {true, false}) {
    // Counted afresh for each dialog, and declared before it because the callback refers to it.
    int started = 0;
    Rs485ControlPanel d(nullptr, WordsOf(english), trueType, [&] { ++started; });
    ASSERT_TRUE(d.Start());
    EXPECT_EQ(d.windowTitle(), "QV10");
    EXPECT_EQ(d.Control<QPushButton>(Rs485ControlPanel::kStopPrint)->text(), "Stop Print");
    EXPECT_EQ(d.Control<QPushButton>(Rs485ControlPanel::kUtility)->text(), "Control Panel");
    EXPECT_EQ(d.Control<QPushButton>(Rs485ControlPanel::kTrueType)->text(), "True Type Font");
    EXPECT_EQ(d.Control<QPushButton>(Rs485ControlPanel::kTrueType)->isEnabled(), trueType);
    QTest::mouseClick(d.Control<QPushButton>(Rs485ControlPanel::kUtility), Qt::LeftButton);
    // mouseClick delivers press and release before it returns, so the count is final without
    // running an event loop. The utility starts once per click whether or not True Type is
    // offered.
    EXPECT_EQ(started, 1);
  }
}

}  // namespace rs485infodialogstest
