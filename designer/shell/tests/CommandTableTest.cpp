// The main window's commands as one table: the update rules over fake states, the numbers
// that run another command's action, the commands that beep without a label, and the
// ribbon's layout table against the commands.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "designer/shell/CommandIds.h"
#include "designer/shell/CommandTable.h"
#include "designer/shell/RibbonLayout.h"

namespace {

using designer::CommandState;
using designer::EvaluateRule;
using designer::FindCommand;
namespace cmd = designer::cmd;

std::optional<bool> EnabledOf(int id, const CommandState& s) { return EvaluateRule(FindCommand(id)->rule, s).enabled; }

CommandState Label() {
  CommandState s;
  s.hasLabel = true;
  s.fields = 3;
  s.selectedFields = 1;
  s.lockedFields = 1;
  s.hasCounterField = true;
  s.canUndo = s.canRedo = true;
  s.clipboardHasFieldsOrPicture = true;
  s.smallRotationPossible = true;
  s.driverMagStripe = s.driverRfid = true;
  return s;
}

TEST(CommandTable, EveryNumberOnceAndEveryActionARow) {
  std::set<int> ids;
  for (const auto& c : designer::CommandTable()) {
    EXPECT_TRUE(ids.insert(c.id).second) << c.id;
    const auto* runs = FindCommand(c.runs);
    ASSERT_NE(runs, nullptr) << c.id;
    EXPECT_EQ(runs->runs, runs->id) << c.id;  // no chains
    EXPECT_EQ(runs->rule, c.rule) << c.id;
  }
  for (int id = 23000; id <= 23117; ++id) {
    if (id == 23071 || id == 23091 || id == 23094) continue;  // numbers the window never had
    EXPECT_NE(FindCommand(id), nullptr) << id;
  }
}

TEST(CommandTable, TheToolkitsNumbersRunTheRibbonsActions) {
  const std::pair<int, int> same[] = {{cmd::kStdCut, cmd::kCut},     {cmd::kStdCopy, cmd::kCopy},
                                      {cmd::kStdPaste, cmd::kPaste}, {cmd::kStdUndo, cmd::kUndo},
                                      {cmd::kStdRedo, cmd::kRedo},   {cmd::kPrintInternal, cmd::kPrint},
                                      {cmd::kSaveInternal, cmd::kSave}};
  for (const auto& [from, to] : same) EXPECT_EQ(FindCommand(from)->runs, to) << from;
}

TEST(CommandTable, WithoutALabelTheListedCommandsBeep) {
  std::set<int> beeping;
  for (const auto& c : designer::CommandTable())
    if (c.beepsWithoutLabel) beeping.insert(FindCommand(c.runs)->id);
  const std::set<int> expected = {cmd::kLockSelected, cmd::kLockGroup,  cmd::kLockAll,       cmd::kPrintGroup,
                                  cmd::kPrint,        cmd::kTestPrint,  cmd::kStopPrint,     cmd::kDbConnections,
                                  cmd::kCounterInfo,  cmd::kOrderLater, cmd::kOrderEarlier, cmd::kOrderToEnd,
                                  cmd::kOrderToStart};
  EXPECT_EQ(beeping, expected);
}

// One row per state: the commands that must be enabled and those that must not.
struct RuleCase {
  const char* name;
  CommandState state;
  std::vector<int> enabled, disabled;
};

CommandState Locked() {
  CommandState s = Label();
  s.editLock = true;
  return s;
}
CommandState NoFields() {
  CommandState s = Label();
  s.fields = s.selectedFields = s.lockedFields = 0;
  return s;
}
CommandState TwoSelected() {
  CommandState s = Label();
  s.selectedFields = 2;
  return s;
}

const RuleCase kRuleCases[] = {
    {"NoLabel", CommandState{},
     {cmd::kOpenLabel, cmd::kExit, cmd::kNewLabel, cmd::kFormulas, cmd::kNextRecord, cmd::kWindowList},
     {cmd::kCut, cmd::kCopy, cmd::kPaste, cmd::kUndo, cmd::kRedo, cmd::kPrint, cmd::kTestPrint, cmd::kStopPrint,
      cmd::kNewText, cmd::kZoomIn, cmd::kCloseLabel, cmd::kSave, cmd::kLockAll, cmd::kOrderLater,
      cmd::kCounterInfo, cmd::kDbConnections, cmd::kShowRuler}},
    {"EditLock", Locked(),
     {cmd::kZoomIn, cmd::kZoomOut, cmd::kZoomWhole, cmd::kZoomActual, cmd::kViewTurn90, cmd::kViewTurn180,
      cmd::kViewNoTurn, cmd::kLabelImage, cmd::kImageCopy, cmd::kImageSaveFramed, cmd::kCloseLabel, cmd::kNextRecord,
      cmd::kLastRecord, cmd::kPrevRecord, cmd::kFirstRecord, cmd::kTableViewer, cmd::kPrint},
     {cmd::kTestPrint, cmd::kCut, cmd::kCopy, cmd::kPaste, cmd::kUndo, cmd::kRedo, cmd::kNewMagStripe,
      cmd::kNewRfid, cmd::kRotateAll, cmd::kRotateSmall, cmd::kUnlockAll, cmd::kFormulas, cmd::kCounterInfo,
      cmd::kNewLabel, cmd::kLanguage, cmd::kPrinterConfig, cmd::kProgramSetup, cmd::kSave}},
    {"LabelWithoutFields", NoFields(), {cmd::kLockGroup, cmd::kNewText},
     {cmd::kRotateAll, cmd::kRotateLabel, cmd::kTurnLabel, cmd::kLockAll}},
    {"TwoSelected", TwoSelected(), {cmd::kCut, cmd::kLockSelected},
     {cmd::kOrderLater, cmd::kOrderEarlier, cmd::kOrderToEnd, cmd::kOrderToStart}},
    {"OneOfThreeSelected", Label(), {cmd::kOrderLater, cmd::kOrderEarlier, cmd::kOrderToEnd, cmd::kOrderToStart}, {}},
};

class Rules : public testing::TestWithParam<RuleCase> {};
TEST_P(Rules, EnableExactlyWhatCanAct) {
  for (int id : GetParam().enabled) EXPECT_EQ(EnabledOf(id, GetParam().state), true) << id;
  for (int id : GetParam().disabled) EXPECT_EQ(EnabledOf(id, GetParam().state), false) << id;
}
INSTANTIATE_TEST_SUITE_P(States, Rules, testing::ValuesIn(kRuleCases),
                         [](const testing::TestParamInfo<RuleCase>& i) { return std::string(i.param.name); });

TEST(Rules, CheckMarksFollowTheState) {
  CommandState s = Label();
  s.look = 216;
  s.showGrid = true;
  s.fieldListPaneVisible = true;
  s.alignToLabel = true;
  const std::pair<int, bool> marks[] = {{cmd::kLookBlue, false},       {cmd::kLookBlack, true},
                                        {cmd::kLookAqua, false},       {cmd::kShowGrid, true},
                                        {cmd::kShowRuler, false},      {cmd::kPaneFieldList, true},
                                        {cmd::kPaneDatabase, false},   {cmd::kAlignToLabel, true}};
  for (const auto& [id, on] : marks) EXPECT_EQ(EvaluateRule(FindCommand(id)->rule, s).checked, on) << id;
  // the looks' rule touches only the mark; U18 and U20 only disable
  EXPECT_FALSE(EvaluateRule(FindCommand(cmd::kLookBlue)->rule, s).enabled.has_value());
  s.secondRestriction = true;
  EXPECT_EQ(EnabledOf(cmd::kPrinterConfig, s), false);
  EXPECT_EQ(EnabledOf(cmd::kLanguage, s), true);
  EXPECT_FALSE(EvaluateRule(FindCommand(cmd::kHelp)->rule, s).enabled.has_value());
}

TEST(Rules, LabelVersionsNeedTheSettingAVersionedFileAndNoRestriction) {
  CommandState s = Label();
  EXPECT_EQ(EnabledOf(cmd::kLabelVersions, s), false);
  s.labelVersionsEnabled = s.labelHasVersions = true;
  EXPECT_EQ(EnabledOf(cmd::kLabelVersions, s), true);
  s.secondRestriction = true;
  EXPECT_EQ(EnabledOf(cmd::kLabelVersions, s), false);
}

// The ribbon's table: every element's command is a command with the same text number;
// sub-items follow their parent; 23004 with its three sub-items stands twice.
TEST(RibbonLayout, ElementsAreCommandsWithTheirTextsAndSubItemsFollowTheirParents) {
  const auto rows = designer::RibbonLayout();
  ASSERT_EQ(rows.back().kind, ui::RibbonKind::End);
  std::map<int, int> printGroups;
  std::vector<int> seen;
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    const ui::RibbonRow& r = rows[i];
    if (r.command) {
      const auto* c = FindCommand(r.command);
      ASSERT_NE(c, nullptr) << r.command;
      EXPECT_EQ(c->text, r.text) << r.command;
    }
    if (r.parent) {
      // the nearest preceding element with the parent's command, with only sub-items between
      std::size_t j = i;
      while (j > 0 && rows[j - 1].command != r.parent) {
        --j;
        ASSERT_NE(rows[j].parent, 0) << "gap before " << r.command;
      }
      ASSERT_GT(j, 0u) << r.command;
    }
    if (r.command == designer::cmd::kPrintGroup) ++printGroups[r.parent];
    if (r.parent == designer::cmd::kPrintGroup) seen.push_back(r.command);
  }
  EXPECT_EQ(printGroups[0], 2);
  EXPECT_EQ(seen, (std::vector<int>{23007, 23006, 23005, 23007, 23006, 23005}));
}

}  // namespace
