// The language selection: how its list is filled and what OK takes, and the designer's
// language switch running on the real dialog over the language files of the program folder.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTimer>

#include "designer/labeldialogs/LanguageDialog.h"
#include "designer/datadialogs/tests/DialogFixture.h"
#include "designer/shell/DesignerStartup.h"

namespace {

using designer::CDlgLanguage;

struct Case {
  int line;
  std::vector<std::u16string> entries;
  std::u16string current;
  int pick;                  // combo index chosen before OK; -1 none
  QString selected;          // the combo's text when it opened
  std::u16string value;      // after OK
};

TEST(LanguageDialog, SelectionAndChoice) {
  uitest::EnsureApp();
  const std::vector<std::u16string> three = {u"English;C:\\ovn\\OvnEng.lng", u"Deutsch;/opt/ovn/OvnDeu.lng",
                                             u"Dansk;OvnDan.lng"};
  const Case cases[] = {
      {__LINE__, three, u"OvnDeu.lng", -2, "Deutsch", u"OvnDeu.lng"},
      {__LINE__, three, u"ovneng.LNG", -2, "English", u"OvnEng.lng"},  // found whatever the case
      {__LINE__, three, u"OvnEng.lng", 0, "English", u"OvnDan.lng"},   // the list is sorted: Dansk first
      {__LINE__, three, u"OvnXyz.lng", -2, "", u"OvnEng.lng"},          // none selected: OK takes the first entry
      {__LINE__, {u"English;/x/OvnEng.lng"}, u"ovneng.LNG", -2, "English", u"ovneng.LNG"},  // one entry keeps the value
      // ... unless the value names no entry: a value that cannot load would be asked for again and again
      {__LINE__, {u"English;/x/OvnEng.lng"}, u"OvnOld.lng", -2, "", u"OvnEng.lng"},
      {__LINE__, {u"", u"English;/x/OvnEng.lng"}, u"OvnOld.lng", -2, "", u"OvnOld.lng"},  // an empty entry first
      {__LINE__, {u"English;/x/OvnEng.lng", u"", u"Deutsch;/x/OvnDeu.lng"}, u"OvnDeu.lng", -2, "", u"OvnEng.lng"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    CDlgLanguage dialog(nullptr);
    dialog.entries = c.entries;
    dialog.value = c.current;
    dialog.Fill();
    EXPECT_EQ(dialog.Combo()->currentText(), c.selected);
    if (c.pick >= 0) dialog.Combo()->setCurrentIndex(c.pick);
    dialog.accept();
    EXPECT_EQ(QString::fromStdU16String(dialog.value), QString::fromStdU16String(c.value));
  }
}

TEST(LanguageDialog, TheDesignersLanguageSwitchRunsOnTheDialog) {
  dialogtest::Designer d;
  ASSERT_TRUE(d.LoadTestLanguage({{"IDS_COUNTRYNAME", "Testish"}, {"IDS_ERROR", "Fehler"}}));
  ASSERT_TRUE(d.state->language->ChangeLanguage(u"Eng"));
  const auto entries = designer::LanguageEntries(*d.state);
  ASSERT_EQ(entries.size(), 2u);
  unsetenv("OVN_AUTO_ANSWER");  // the real dialog
  int shown = 0;
  QString selectedAtOpening;
  std::function<void()> answer = [&] {
    auto* dialog = dynamic_cast<CDlgLanguage*>(QApplication::activeModalWidget());
    if (!dialog) {
      QTimer::singleShot(10, answer);
      return;
    }
    ++shown;
    selectedAtOpening = dialog->Combo()->currentText();
    dialog->Combo()->setCurrentIndex(dialog->Combo()->findText("Testish"));
    dialog->accept();
  };
  QTimer::singleShot(0, answer);
  EXPECT_TRUE(d.state->language->SelectLanguage(designer::MakeLanguageDialogChooser(*d.state), false));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(selectedAtOpening, "English");
  EXPECT_EQ(designertest::IniValue(d.inst.setup() / "Ovn.ini", "Language", "CountryDLL"), "OvnTst.lng");
  EXPECT_EQ(d.state->language->Text(363), u"Fehler");
}

}  // namespace

namespace {

// At start-up, a language file that does not load makes the start-up ask on the dialog.
TEST(LanguageDialog, TheStartUpAsksOnTheDialogWhenTheLanguageDoesNotLoad) {
  uitest::EnsureApp();
  designertest::Installation inst;
  inst.SetSetting("CountryDLL=OvnEng.lng", "CountryDLL=OvnGone.lng");
  auto state = inst.State();
  state->chooseLanguage = designer::MakeLanguageDialogChooser(*state);
  const char* previous = std::getenv("OVN_AUTO_ANSWER");
  const std::string kept = previous ? previous : "";
  unsetenv("OVN_AUTO_ANSWER");
  int shown = 0;
  std::function<void()> answer = [&] {
    auto* dialog = dynamic_cast<CDlgLanguage*>(QApplication::activeModalWidget());
    if (!dialog) {
      QTimer::singleShot(10, answer);
      return;
    }
    ++shown;
    EXPECT_EQ(dialog->Combo()->currentIndex(), -1);  // the value names no entry
    dialog->accept();                                // without a choice: the first entry
  };
  QTimer::singleShot(0, answer);
  EXPECT_TRUE(designer::RunStartup(*state));
  if (!kept.empty()) setenv("OVN_AUTO_ANSWER", kept.c_str(), 1);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(designertest::IniValue(inst.setup() / "Ovn.ini", "Language", "CountryDLL"), "OvnEng.lng");
  EXPECT_EQ(state->language->Text(363), u"Error");
  designer::RunShutdown(*state);
}

}  // namespace
