// The program set-up sheet over a started designer: the versions maximum, the formula
// folder and its constant.ini, the format characters, pages applied unseen, and Cancel.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "designer/datadialogs/MaskedText.h"
#include "designer/datadialogs/dates/DateSettingsPages.h"
#include "designer/datadialogs/tests/DialogFixture.h"
#include "designer/datadialogs/tests/FieldControls.h"
#include "designer/labeldialogs/print/SetupSheet.h"
#include "engine/label/content/WorkspaceDates.h"
#include "engine/label/dates/Dates.h"
#include "engine/printing/stores/Passwords.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "testsupport/TempFolder.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/Refusal.h"

namespace {

namespace fs = std::filesystem;
using designer::print::CPrpSetupSheet;
using designertest::IniValue;

struct SheetFixture : testing::Test {
  SheetFixture() : sheet(*d.state, *d.host) { sheet.FillPages(); }
  template <class W>
  W* C(int page, int id) {
    return ui::Control<W>(sheet.Page(page), id);
  }
  // OK pressed: true when the sheet closed and wrote the settings file.
  bool Ok() {
    sheet.accept();
    return sheet.Finish(sheet.result() == QDialog::Accepted);
  }
  fs::path Ini() const { return plat::PathFromWide(d.state->settingsFile); }
  static constexpr int kDirectories = 0, kOptions = 1, kPasswords = 2, kShifts = 4, kFormat = 5, kLogging = 6,
                       kVersions = 7;
  // Two shifts typed on the shift page, as a user types them into its field edit controls.
  designer::CDlgShiftSetup* TwoShifts(const char* secondStart = "1400") {
    auto* shifts = dynamic_cast<designer::CDlgShiftSetup*>(sheet.Page(kShifts));
    EXPECT_NE(shifts, nullptr);
    sheet.show();  // these pages apply only once shown
    sheet.SetCurrentPage(kShifts);
    shifts->Count()->setCurrentIndex(2);
    const char* rows[2][2] = {{"EARLY", "0600"}, {"LATE", secondStart}};
    for (int r = 0; r < 2; ++r) {
      shifts->Code(r)->setText(rows[r][0]);
      designer::SetMaskedEditValue(shifts->Start(r), u"");
      QTest::keyClicks(shifts->Start(r), rows[r][1]);
    }
    return shifts;
  }
  dialogtest::FieldControls controls;  // the shift starts are field edit controls
  dialogtest::Designer d;
  CPrpSetupSheet sheet;
};

// The pages in their tab order, each titled by its text.
TEST_F(SheetFixture, PagesInTheirTabOrder) {
  const int titles[] = {771, 614, 356, 322, 775, 400, 772, 408};
  ASSERT_EQ(sheet.PageCount(), int(std::size(titles)));
  for (int i = 0; i < sheet.PageCount(); ++i) EXPECT_EQ(sheet.Tabs()->tabText(i), d.host->QText(titles[i]).left(100)) << i;
  EXPECT_NE(dynamic_cast<designer::CDlgDateChange*>(sheet.Page(kShifts - 1)), nullptr);
  EXPECT_NE(dynamic_cast<designer::CDlgShiftSetup*>(sheet.Page(kShifts)), nullptr);
}

TEST_F(SheetFixture, TheVersionsMaximumIsCheckedOnlyWhereItCanBeTyped) {
  struct Case {
    bool enabled, manual;
    const char* maximum;
    bool accepted;
  } cases[] = {
      {true, false, "1", false}, {true, false, "2", true}, {true, true, "1", true},
      {false, false, "x", true},  // hidden: never blocks OK
      {true, true, "", true},     // disabled
      {true, false, "", false},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(row++);
    dialogtest::Designer d;
    CPrpSetupSheet sheet(*d.state, *d.host);
    sheet.FillPages();
    auto* page = sheet.Page(kVersions);
    if (ui::Control<QCheckBox>(page, 1115)->isChecked() != c.enabled) ui::Control<QCheckBox>(page, 1115)->click();
    ui::Control<QRadioButton>(page, c.manual ? 1264 : 1262)->click();
    ui::Control<QLineEdit>(page, 1105)->setText(c.maximum);
    sheet.accept();
    EXPECT_EQ(sheet.result() == QDialog::Accepted, c.accepted);
    if (!c.accepted) {
      EXPECT_FALSE(ui::RefusalOf(ui::Control<QLineEdit>(page, 1105)).isEmpty());
    }
    if (c.accepted && c.enabled && !c.manual) {
      EXPECT_EQ(d.state->setup.Data().MaxLabelVersions, std::atoi(c.maximum));
    }
  }
}

TEST_F(SheetFixture, AMaximumOfThreeDigitsCannotBeTyped) {
  auto* max = C<QLineEdit>(kVersions, 1105);
  max->clear();
  QTest::keyClicks(max, "123");
  EXPECT_EQ(max->text(), "12");
}

TEST_F(SheetFixture, ANewFormulaFolderKeepsItsOwnConstants) {
  const fs::path old = d.inst.tmp / "old", mine = d.inst.tmp / "mine", fresh = d.inst.tmp / "fresh";
  for (const fs::path& p : {old, mine, fresh}) fs::create_directories(p);
  d.inst.tmp.Write("old/constant.ini", "[Counters]\r\nA=1\r\n");
  d.inst.tmp.Write("mine/constant.ini", "[Counters]\r\nA=77\r\n");
  ovn::CopyStringW(d.state->setup.Data().FormulaPath, plat::WideFromPath(old).c_str(), kSetupPathTextChars);
  struct Case {
    fs::path folder;
    std::string expected;
  } cases[] = {{mine, "[Counters]\r\nA=77\r\n"}, {fresh, "[Counters]\r\nA=1\r\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.string());
    CPrpSetupSheet sheet(*d.state, *d.host);
    sheet.FillPages();
    sheet.Directories()->Entry(6087)->setText(QString::fromStdString(c.folder.string()));
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    sheet.Finish(true);
    EXPECT_EQ(designertest::ReadFile(c.folder / "constant.ini"), c.expected);
    ovn::CopyStringW(d.state->setup.Data().FormulaPath, plat::WideFromPath(old).c_str(), kSetupPathTextChars);
  }
}

TEST_F(SheetFixture, AFailedCopyOfTheConstantsIsReportedAndKeepsTheOldFolder) {
  const fs::path old = d.inst.tmp / "old", target = d.inst.tmp / "target";
  fs::create_directories(old / "constant.ini");  // a folder where the file should be: the copy fails
  fs::create_directories(target);
  ovn::CopyStringW(d.state->setup.Data().FormulaPath, plat::WideFromPath(old).c_str(), kSetupPathTextChars);
  CPrpSetupSheet sheet(*d.state, *d.host);
  sheet.FillPages();
  sheet.Directories()->Entry(6081)->setText("/somewhere/labels");
  sheet.Directories()->Entry(6087)->setText(QString::fromStdString(target.string()));
  sheet.accept();
  EXPECT_NE(sheet.result(), QDialog::Accepted);
  EXPECT_TRUE(ui::RefusalOf(sheet.Directories()->Entry(6087)).contains("constant.ini"));
  EXPECT_EQ(std::u16string(d.state->setup.Data().FormulaPath), plat::WideFromPath(old));
  // nothing of the page was taken before the refusal
  EXPECT_NE(std::u16string(d.state->setup.Data().LabelDirectory), u"/somewhere/labels");
}

TEST_F(SheetFixture, FormatCharactersMustBeThereAndDiffer) {
  struct Case {
    const char* chars[5];
    bool accepted;
  } cases[] = {{{"_", "\\", "|", "~", "^"}, true}, {{"_", "", "|", "~", "^"}, false}, {{"_", "_", "|", "~", "^"}, false},
               {{"a", "b", "c", "d", "e"}, true}};
  for (const Case& c : cases) {
    dialogtest::Designer d;
    CPrpSetupSheet sheet(*d.state, *d.host);
    sheet.FillPages();
    for (int i = 0; i < 5; ++i) ui::Control<QLineEdit>(sheet.Page(kFormat), 6020 + i)->setText(c.chars[i]);
    sheet.accept();
    EXPECT_EQ(sheet.result() == QDialog::Accepted, c.accepted) << c.chars[0] << c.chars[1];
    if (c.accepted) {
      EXPECT_EQ(d.state->setup.Data().FORMCHAR_ACCEPTALL, char16_t(c.chars[0][0]));
    }
  }
}

// The refusals are the language's words: a language that words them otherwise is heard.
TEST_F(SheetFixture, RefusalsAreWordedByTheLanguage) {
  dialogtest::Designer d;
  ASSERT_TRUE(d.LoadTestLanguage({{"IDS_SETUP_TOOFEWVERSIONS", "Two versions or more, please."},
                                  {"IDS_SETUP_FORMCHARNEEDED", "Type a mark here."}}));
  struct Case {
    int page, control;
    const char* typed;
    const char* told;
  } cases[] = {{kVersions, 1105, "1", "Two versions or more, please."}, {kFormat, 6021, "", "Type a mark here."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    CPrpSetupSheet sheet(*d.state, *d.host);
    sheet.FillPages();
    if (c.page == kVersions) {
      auto* versions = sheet.Page(kVersions);
      if (!ui::Control<QCheckBox>(versions, 1115)->isChecked()) ui::Control<QCheckBox>(versions, 1115)->click();
      ui::Control<QRadioButton>(versions, 1262)->click();
    }
    auto* edit = ui::Control<QLineEdit>(sheet.Page(c.page), c.control);
    edit->setText(c.typed);
    sheet.accept();
    EXPECT_NE(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(ui::RefusalOf(edit), c.told);
  }
}

TEST_F(SheetFixture, OkStoresUnseenPagesButLeavesThePasswordsAlone) {
  clsPasswords& store = *PasswordsOf(d.state->workspace);
  ASSERT_TRUE(store.SetPassword(u"admin"));
  ASSERT_TRUE(store.WritePasswords());
  const std::string passwords = designertest::ReadFile(d.inst.setup() / "Ovn.psw");
  C<QCheckBox>(kLogging, 6031)->setChecked(true);  // the logging page was never shown
  C<QLineEdit>(kLogging, 6030)->setText("/tmp/ovn-print.log");
  EXPECT_TRUE(Ok());
  EXPECT_EQ(d.state->setup.Data().LogPrint, 1);
  EXPECT_EQ(IniValue(Ini(), "Logging", "LogPrint"), "1");
  EXPECT_EQ(IniValue(Ini(), "Logging", "LogFile"), "/tmp/ovn-print.log");
  EXPECT_EQ(designertest::ReadFile(d.inst.setup() / "Ovn.psw"), passwords);
  EXPECT_TRUE(store.CheckPassword(u"admin"));
}

TEST_F(SheetFixture, OkStaysOpenWhenTheSettingsFileCannotBeWritten) {
  C<QCheckBox>(kLogging, 6031)->setChecked(true);
  {
    testsupport::FileInTheWay blocked(Ini());
    sheet.accept();
    EXPECT_NE(sheet.result(), QDialog::Accepted);
  }
  const std::vector<std::string> messages = d.Messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().find("The settings file could not be written."), std::string::npos) << messages.back();
  EXPECT_TRUE(Ok());  // the next OK writes what the first could not
  EXPECT_EQ(IniValue(Ini(), "Logging", "LogPrint"), "1");
}

TEST_F(SheetFixture, CancelLeavesTheSettingsFileAsItWas) {
  const std::string before = designertest::ReadFile(Ini());
  const tagINIFILE_SETUPDATA data = d.state->setup.Data();
  C<QCheckBox>(kLogging, 6031)->setChecked(true);
  C<QCheckBox>(kOptions, 6044)->setChecked(true);
  C<QLineEdit>(kFormat, 6020)->setText("#");
  C<QCheckBox>(kVersions, 1185)->setChecked(!C<QCheckBox>(kVersions, 1185)->isChecked());
  // a page applied, then another refused: what was applied goes back with Cancel
  C<QLineEdit>(kVersions, 1105)->setText("");
  if (!C<QCheckBox>(kVersions, 1115)->isChecked()) C<QCheckBox>(kVersions, 1115)->click();
  C<QRadioButton>(kVersions, 1262)->click();
  sheet.accept();
  EXPECT_NE(sheet.result(), QDialog::Accepted);
  EXPECT_EQ(d.state->setup.Data().LogPrint, 1);  // taken in memory by the apply
  sheet.reject();
  EXPECT_FALSE(sheet.Finish(false));
  EXPECT_EQ(designertest::ReadFile(Ini()), before);
  EXPECT_EQ(std::memcmp(&data, &d.state->setup.Data(), sizeof data), 0);
}

TEST_F(SheetFixture, TheShiftPageIsPartOfTheSheetAndCancelPutsTheFileBack) {
  const std::string before = designertest::ReadFile(Ini());
  // the date change page, before the shifts, applies and writes its keys; then the shift
  // page refuses two shifts that start at the same time
  ASSERT_NE(dynamic_cast<designer::CDlgDateChange*>(sheet.Page(kShifts - 1)), nullptr);
  sheet.show();
  sheet.SetCurrentPage(kShifts - 1);
  const CDates* dates = WorkspaceDates(&d.state->workspace);
  ASSERT_NE(dates, nullptr);
  const int modeBefore = dates->RolloverMode();
  C<QRadioButton>(kShifts - 1, 6804)->click();
  TwoShifts("0600");
  sheet.accept();
  ASSERT_NE(sheet.result(), QDialog::Accepted);
  ASSERT_NE(WorkspaceDates(&d.state->workspace)->RolloverMode(), modeBefore);  // the date page applied
  sheet.reject();
  EXPECT_FALSE(sheet.Finish(false));
  EXPECT_EQ(designertest::ReadFile(Ini()), before);
  // the workspace follows the file again, not the settings of the cancelled sheet
  EXPECT_EQ(WorkspaceDates(&d.state->workspace)->RolloverMode(), modeBefore);
}

TEST_F(SheetFixture, CancelPutsThePromptFlagsBack) {
  clsPasswords& store = *PasswordsOf(d.state->workspace);
  ASSERT_EQ(store.GetPrintPrompt(), 0);
  ASSERT_EQ(store.GetOpenPrompt(), 0);
  sheet.show();  // the password page applies only once shown
  sheet.SetCurrentPage(kPasswords);
  C<QCheckBox>(kPasswords, 1185)->click();
  C<QCheckBox>(kPasswords, 1214)->click();
  C<QLineEdit>(kVersions, 1105)->setText("");  // refused after the password page applied
  if (!C<QCheckBox>(kVersions, 1115)->isChecked()) C<QCheckBox>(kVersions, 1115)->click();
  C<QRadioButton>(kVersions, 1262)->click();
  sheet.accept();
  ASSERT_NE(sheet.result(), QDialog::Accepted);
  ASSERT_EQ(store.GetPrintPrompt(), 1);  // applied and written
  sheet.reject();
  EXPECT_FALSE(sheet.Finish(false));
  EXPECT_EQ(store.GetPrintPrompt(), 0);
  EXPECT_EQ(store.GetOpenPrompt(), 0);
  ASSERT_TRUE(store.ReadPasswords());  // and the file holds them as they were
  EXPECT_EQ(store.GetPrintPrompt(), 0);
  EXPECT_EQ(store.GetOpenPrompt(), 0);
}

TEST_F(SheetFixture, OkStoresTheShifts) {
  QString refused;
  sheet.onRefused = [&](const ui::Refusal& r) { refused = r.message; };
  TwoShifts();
  EXPECT_TRUE(Ok()) << refused.toStdString();
  EXPECT_EQ(IniValue(Ini(), "Shifts", "NumberOfShiftCodes"), "2");
  EXPECT_EQ(IniValue(Ini(), "Shifts", "ShiftStart2"), "1400");
  EXPECT_EQ(IniValue(Ini(), "Shifts", "ShiftName1"), "EARLY");
}

}  // namespace
