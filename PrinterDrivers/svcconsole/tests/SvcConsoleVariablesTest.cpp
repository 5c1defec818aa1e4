// The common variables window against the printer model: what it reads, what it refuses
// and what an update sends and confirms.
#include <gtest/gtest.h>

#include <QPushButton>

#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/svcconsole/PanelSession.h"
#include "PrinterDrivers/svcconsole/PanelVariablesDialog.h"
#include "PrinterDrivers/svcconsole/tests/SvcConsoleLink.h"
#include "ui/list/ComboListCtrl.h"

namespace {

// Takes the common variables through the dialog's grid: the start reads them from the model into
// rows, the tests edit cells or press the row buttons, and the update button checks the rows
// before sending them. In the brace dialect a row is a number, a name and a value; in the angle
// dialect the variables are slots without names, so the value stands in column 1. Results are
// checked at both ends, in the commands sent and in what the model then holds.
class SvcConsoleVariables : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureDialogTestApp();
    link.model.variables = {{"Lot", "A7"}, {"Shift", "2"}};
  }
  QPushButton* Button(svc::PanelVariablesDialog& d, int id) { return d.findChild<QPushButton*>(QString::number(id)); }
  // Gathers one column from top to bottom, so a single comparison covers both the texts and the
  // number of rows.
  std::vector<std::string> Column(svc::PanelVariablesDialog& d, int column) {
    std::vector<std::string> texts;
    for (int r = 0; r < d.Grid()->GetItemCount(); ++r) texts.push_back(d.Grid()->GetItemText(r, column).toStdString());
    return texts;
  }
  svctest::SteppingTicks ticks;
  svctest::ModelLink link;
  svc::PanelSession session{link.Channel(), {}, {}, {}};
};

// Two names read, a third row added: the update deletes the two, writes the three in order
// and reads the printer's list back, which now holds them.
TEST_F(SvcConsoleVariables, AnUpdateRewritesTheSetAndReadsItBack) {
  svc::PanelVariablesDialog d(nullptr, session);
  ASSERT_TRUE(d.Start());
  EXPECT_EQ(Column(d, 1), (std::vector<std::string>{"Lot", "Shift"}));
  EXPECT_EQ(Column(d, 2), (std::vector<std::string>{"A7", "2"}));
  // Adds a row after the two read ones, so the new variable is at index 2 and is numbered 3.
  Button(d, 3076)->click();
  d.Grid()->SetItemText(2, 1, QStringLiteral("Line"));
  d.Grid()->SetItemText(2, 2, QStringLiteral("B 1"));
  EXPECT_EQ(Column(d, 0), (std::vector<std::string>{"1", "2", "3"}));
  HostAnswerTable boxes({{"SVCPANELVARIABLESSENT", 1}});
  link.sent.clear();
  Button(d, 3080)->click();
  // The first {VL} begins the read back; cutting there leaves the deletes and writes, whose order
  // is being checked.
  EXPECT_EQ(link.sent.substr(0, link.sent.find("{VL}")), "{VD,Lot}{VD,Shift}{VI,Lot,A7}{VI,Shift,2}{VI,Line,B 1}");
  EXPECT_EQ(link.model.variables,
            (std::vector<std::pair<std::string, std::string>>{{"Lot", "A7"}, {"Shift", "2"}, {"Line", "B 1"}}));
  ASSERT_EQ(boxes.AskedSoFar().size(), 1u);
  // A confirmed update leaves nothing unsent, so the edits no longer count as changes.
  EXPECT_FALSE(d.Modified());
  // the list read back is the one a second update deletes
  link.sent.clear();
  HostAnswerTable again({{"SVCPANELVARIABLESSENT", 1}});
  Button(d, 3080)->click();
  // Cut at the first write, so just the deletes remain. Line is among them although the first
  // start never read it.
  EXPECT_EQ(link.sent.substr(0, link.sent.find("{VI")), "{VD,Lot}{VD,Shift}{VD,Line}");
}

TEST_F(SvcConsoleVariables, RefusedNamesAndValuesSendNothing) {
  // "lot" is tried beside the stored "Lot" and gets another text than "Lot-1", whose hyphen is
  // refused. A closing brace would end a brace command early, yet passes in the angle dialect; a
  // comma parts the values of a command and is refused there.
  struct Case {
    bool angle;
    const char* name;
    const char* value;
    const char* refusal;  // the box's text, empty when accepted
  } cases[] = {
      {false, "lot", "1", "T2124\"lot\""},
      {false, "Lot-1", "1", "T2123\"Lot-1\""},
      {false, "Line", "a}b", "T2125\"a}b\""},
      {true, "", "a}b", ""},
      {true, "", "a,b", "T2125\"a,b\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    svctest::ModelLink printer;
    // Both the named variables and the slots are filled in every case; the dialect decides which
    // of them the dialog reads.
    printer.model.variables = {{"Lot", "A7"}};
    printer.model.variableSlots = {"1", "2", "3", "4", ""};
    svc::PanelSession s{printer.Channel(), {}, {}, {}};
    s.printer.angle = c.angle;
    svc::PanelVariablesDialog d(nullptr, s);
    ASSERT_TRUE(d.Start());
    if (!c.angle) {
      Button(d, 3076)->click();
      // Row 1 is the added one, below the "Lot" read from the model.
      d.Grid()->SetItemText(1, 1, QString::fromLatin1(c.name));
      d.Grid()->SetItemText(1, 2, QString::fromLatin1(c.value));
    } else {
      // Row 4 is the fifth slot, and `name` plays no part in this dialect.
      d.Grid()->SetItemText(4, 1, QString::fromLatin1(c.value));
    }
    // Answers are ready for the refusal and for the confirmation, so either outcome can run;
    // exactly one box may then have been asked.
    HostAnswerTable boxes({{"SVCPANELVARIABLE", 1}, {"SVCPANELVARIABLESSENT", 1}});
    printer.sent.clear();
    Button(d, 3080)->click();
    ASSERT_EQ(boxes.AskedSoFar().size(), 1u);
    if (*c.refusal) {
      EXPECT_EQ(boxes.AskedSoFar()[0].text, c.refusal);
      EXPECT_EQ(printer.sent, "");
    } else {
      EXPECT_EQ(boxes.AskedSoFar()[0].id, "SVCPANELVARIABLESSENT");
      EXPECT_EQ(printer.model.variableSlots[4], c.value);
    }
  }
}

TEST_F(SvcConsoleVariables, FiveSlotsOnTheXlAndRowsRenumbered) {
  // Has to be set before the dialog is made, since it decides whether slots or named variables are
  // read.
  session.printer.angle = true;
  link.model.variableSlots = {"a", "b", "c", "d", "e"};
  svc::PanelVariablesDialog d(nullptr, session);
  ASSERT_TRUE(d.Start());
  EXPECT_EQ(Column(d, 1), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  // Five rows fill the slots, so no row can be added until one is deleted.
  EXPECT_FALSE(Button(d, 3076)->isEnabled());
  d.Grid()->SelectRow(1);
  // Stays disabled in this dialect even with a row selected.
  EXPECT_FALSE(Button(d, 3077)->isEnabled());
  Button(d, 3078)->click();
  // Deleting the second row closes the gap in the numbers: 1, 3, 4, 5 become 1, 2, 3, 4.
  EXPECT_EQ(Column(d, 0), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(Column(d, 1), (std::vector<std::string>{"a", "c", "d", "e"}));
  EXPECT_TRUE(Button(d, 3076)->isEnabled());
  HostAnswerTable boxes({{"SVCPANELVARIABLESUNSENT", 0}});
  // The deletion has not been sent, so leaving now raises the question.
  Button(d, 1)->click();
  EXPECT_EQ(boxes.AskedSoFar().size(), 1u) << "an unsent change is asked about";
}

}  // namespace
