// The column configuration's cell edits through the list's own edit contract.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "modules/dblink/services/DbLinkTexts.h"
#include "modules/dblink/settings/ConnectionSettings.h"
#include "modules/dblink/ui/ColumnConfig.h"
#include "modules/dblink/ui/tests/DialogTestEnv.h"
#include "testsupport/TempFolder.h"
#include "ui/format/FormatCellEditor.h"
#include "ui/format/FormatPopup.h"
#include "ui/list/MyListCtrl.h"

namespace {

using dblink::ColumnConfig;

// Three definitions serve every test: id is plain, name has the alias Product and price has a
// number format. The column control edits these same settings, so a test can check an edit twice,
// in the list's cell text and in the stored definition.
struct Config : ::testing::Test {
  testsupport::TempFolder folder;
  std::shared_ptr<DbConSession> session = dialogtest::MakeSession(folder.path());
  ConnectionSettings settings;
  int updates = 0;
  std::vector<std::pair<int, QString>> renamed;

  void SetUp() override {
    settings.InitConnectionSettings();
    for (const char* name : {"id", "name", "price"}) {
      auto def = std::make_unique<Cls_ColumnDef>();
      // Each char is widened to one char16_t, which is right only for ASCII names such as these.
      def->Name = std::u16string(name, name + std::strlen(name));
      settings.columns.push_back(std::move(def));
    }
    settings.columns[1]->Alias = u"Product";
    settings.columns[2]->Format = u"N%8.2f";
  }
  std::unique_ptr<ColumnConfig> Make() {
    // Only id and name get a table, and it is the same one, so the control counts a single table
    // and shows bare names. price has no entry. The callbacks capture the fixture, which outlives
    // the control a test holds in a local variable.
    auto c = std::make_unique<ColumnConfig>(*session, settings,
                                            std::vector<dblink::FieldTable>{{u"id", u"items"}, {u"name", u"items"}});
    c->onUpdateDisplay = [this] { ++updates; };
    c->onChangeColumnName = [this](int row, const QString& alias) { renamed.emplace_back(row, alias); };
    c->resize(900, 300);
    c->show();
    return c;
  }
  // Types the alias into row's alias cell and ends the edit keeping it.
  static void EnterAlias(ColumnConfig& c, int row, const QString& alias) {
    // The editor has to be open before its text is set, and EndEdit(1) then takes the text over.
    // ASSERT_TRUE needs a function returning void and leaves only this helper, not the calling
    // test.
    ASSERT_TRUE(c.List()->BeginEdit(row, ColumnConfig::kAlias, false));
    c.AliasEdit()->setText(alias);
    c.List()->EndEdit(1);
  }
};

TEST_F(Config, RowsShowNamesAliasesAndFormatKinds) {
  auto c = Make();
  EXPECT_FALSE(c->SeveralTables());
  ASSERT_EQ(c->List()->GetItemCount(), 3);
  EXPECT_EQ(c->List()->GetItemText(0, ColumnConfig::kName), "id");
  EXPECT_EQ(c->List()->GetItemText(1, ColumnConfig::kAlias), "Product");
  // The cell shows the name of the format's kind, while the definition keeps the raw text N%8.2f.
  EXPECT_EQ(c->List()->GetItemText(2, ColumnConfig::kFormat).toStdU16String(),
            dialogtest::Text(*session, dblinktext::IDS_NUMBER));
  EXPECT_EQ(c->List()->GetColumnCount(), 5);  // no custom settings: no custom column
}

TEST_F(Config, DuplicateAliasInAnotherCaseGetsAnUnderscoreAndEmptyIsNoDuplicate) {
  auto c = Make();
  {
    dialogtest::MessageBoxes boxes;
    // Row 1 already has Product, which differs from PRODUCT only in case. That counts as a
    // duplicate: one message appears and the alias is kept with an underscore added.
    EnterAlias(*c, 0, "PRODUCT");
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0].toStdU16String(), dialogtest::Text(*session, dblinktext::IDS_ALIASALREADYEXISTS));
  }
  EXPECT_EQ(c->List()->GetItemText(0, ColumnConfig::kAlias), "PRODUCT_");
  EXPECT_EQ(settings.columns[0]->Alias, u"PRODUCT_");
  {
    dialogtest::MessageBoxes boxes;
    EnterAlias(*c, 1, "");
    // Row 1 has just been emptied, so this second empty alias equals another one, yet no message
    // may appear.
    EnterAlias(*c, 2, "");
    EXPECT_TRUE(boxes.texts.empty());
  }
  EXPECT_EQ(settings.columns[2]->Alias, u"");
  QTest::qWaitFor([&] { return !renamed.empty(); }, 10000);  // posted to the event loop
  ASSERT_FALSE(renamed.empty());
  // The first notice belongs to row 0 and carries the corrected alias, not the text that was
  // typed.
  EXPECT_EQ(renamed.front(), std::make_pair(0, QString("PRODUCT_")));
}

TEST_F(Config, OneColumnSettingFallsBackToNoneOnASecondColumn) {
  // The settings are added before the control is made, which gives the list its sixth column. The
  // flag true limits a setting to one column.
  dialogtest::AddCustomSetting(*session, u"Key", true, u"Key field");
  dialogtest::AddCustomSetting(*session, u"Note", false, u"Note field");
  auto c = Make();
  ASSERT_EQ(c->List()->GetColumnCount(), 6);
  // The combo is searched by the description, but the definition stores the setting's name:
  // choosing "Key field" stores Key.
  auto choose = [&](int row, const QString& entry) {
    ASSERT_TRUE(c->List()->BeginEdit(row, ColumnConfig::kCustom, false));
    c->CustomCombo()->setCurrentIndex(c->CustomCombo()->findText(entry));
    c->List()->EndEdit(1);
  };
  choose(0, "Key field");
  EXPECT_EQ(settings.columns[0]->Custom, u"Key");
  {
    dialogtest::MessageBoxes boxes;
    // Row 0 already holds Key, so this choice brings one message, and row 1 ends with no setting
    // both in its definition and in its cell.
    choose(1, "Key field");
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0].toStdU16String(), dialogtest::Text(*session, dblinktext::IDS_OPTIONALREADYDEFINED));
  }
  EXPECT_EQ(settings.columns[1]->Custom, u"");
  EXPECT_EQ(c->List()->GetItemText(1, ColumnConfig::kCustom), "");
  // A setting not limited to one column may be given twice.
  choose(1, "Note field");
  choose(2, "Note field");
  EXPECT_EQ(settings.columns[2]->Custom, u"Note");
}

TEST_F(Config, FormatEditKeepsOpenWhilePopupRunsAndSetStoresTheBuiltText) {
  auto c = Make();
  ASSERT_TRUE(c->List()->BeginEdit(0, ColumnConfig::kFormat, false));
  ui::FormatCellEditor* editor = c->FormatEditor();
  // This value stays when the popup step never runs, so the check after the click fails in that
  // case too.
  int endWhileOpen = 99;
  editor->onPopup = [&](ui::FormatPopup& popup) {
    // The zero timer lets the handler return first and runs the steps from the event loop while
    // the popup is open. With the popup as its context, the timer is dropped if the popup goes
    // away early.
    QTimer::singleShot(0, &popup, [&] {
      c->List()->EndEdit(1);  // refused: the edit stays
      endWhileOpen = c->List()->Editing() ? ui::kEditKeepOpen : 0;
      popup.kind->setCurrentIndex(1);
      popup.setButton->click();
    });
  };
  editor->Button()->click();
  EXPECT_EQ(endWhileOpen, ui::kEditKeepOpen);
  // The editor's end request and the display update are delivered by the event loop.
  QTest::qWaitFor([&] { return !c->List()->Editing() && updates >= 1; }, 10000);
  EXPECT_FALSE(c->List()->Editing());
  // The Set button stores the built format text in the definition, while the cell shows only the
  // name of its kind.
  EXPECT_EQ(settings.columns[0]->Format, u"N%U0.0");
  EXPECT_EQ(c->List()->GetItemText(0, ColumnConfig::kFormat).toStdU16String(),
            dialogtest::Text(*session, dblinktext::IDS_NUMBER));
  EXPECT_GE(updates, 1);
}

TEST_F(Config, SamplesAreCutTo80AndFormattedFromTheCut) {
  auto c = Make();
  const std::u16string longValue(100, u'x');
  settings.columns[1]->Format = u"TU000F0020";
  c->ShowSampleValues({u"7", longValue, u"3.14159"});
  // The value of 100 characters is cut to 80 for the sample cell, and the formatted cell is built
  // from that cut: 80 capitals, not 100.
  EXPECT_EQ(c->List()->GetItemText(1, ColumnConfig::kSample), QString(80, 'x'));
  EXPECT_EQ(c->List()->GetItemText(1, ColumnConfig::kFormatted), QString(80, 'X'));
  // The format %8.2f rounds 3.14159 to 3.14 and pads it to eight characters, which gives four
  // leading spaces. Row 0 has no format and shows its value unchanged.
  EXPECT_EQ(c->List()->GetItemText(2, ColumnConfig::kFormatted), "    3.14");
  EXPECT_EQ(c->List()->GetItemText(0, ColumnConfig::kFormatted), "7");
}

TEST_F(Config, MovesReorderTheDefinitionsAndQueryModeHidesTheButtons) {
  auto c = Make();
  c->List()->SelectRow(2);
  EXPECT_FALSE(c->MoveButton(2)->isEnabled());
  // Button 0 takes price from the last place straight to the first, giving price, id, name. The
  // selection goes with the row, so button 2 then moves price down one place without a new
  // selection: id, price, name. Each move reports one display update.
  c->MoveButton(0)->click();
  EXPECT_EQ(settings.columns[0]->Name, u"price");
  EXPECT_EQ(c->List()->GetItemText(0, ColumnConfig::kName), "price");
  c->MoveButton(2)->click();
  EXPECT_EQ(settings.columns[1]->Name, u"price");
  EXPECT_EQ(settings.columns[0]->Name, u"id");
  EXPECT_EQ(updates, 2);
  // The query is set before a second control is made over the same settings, and that control
  // hides all four move buttons.
  settings.SelectQuery = u"SELECT id FROM items";
  auto q = Make();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(q->MoveButton(i)->isHidden());
}

TEST_F(Config, SeveralTablesShowBracketedNames) {
  // Two different table names switch the list to bracketed names. price has no table entry, so it
  // stays bare even then.
  auto c = std::make_unique<ColumnConfig>(*session, settings,
                                          std::vector<dblink::FieldTable>{{u"id", u"items"}, {u"name", u"Stock"}});
  EXPECT_TRUE(c->SeveralTables());
  EXPECT_EQ(c->List()->GetItemText(0, ColumnConfig::kName), "[items].[id]");
  EXPECT_EQ(c->List()->GetItemText(2, ColumnConfig::kName), "price");
}

}  // namespace
