// The setup sheet against the printer model: the pages of each model, what each page reads
// into its controls, what it refuses and what it writes, read back from the model.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/svcconsole/PanelSession.h"
#include "PrinterDrivers/svcconsole/PanelSetupPage.h"
#include "PrinterDrivers/svcconsole/PanelSetupSheet.h"
#include "PrinterDrivers/svcconsole/tests/SvcConsoleLink.h"
#include "ui/sheet/Refusal.h"

namespace {

using Groups = std::map<std::string, std::vector<std::string>>;

// A printer of the model whose groups hold the values given; the sheet shown over it.
struct SetupRun {
  SetupRun(int model, bool angle, Groups groups) {
    link.model.groups = std::move(groups);
    session.printer.model = model;
    session.printer.angle = angle;
  }
  svc::PanelSetupSheet& Open() {
    sheet = std::make_unique<svc::PanelSetupSheet>(nullptr, session);
    sheet->show();
    link.sent.clear();
    return *sheet;
  }
  std::vector<int> PageIds() const {
    std::vector<int> ids;
    for (int i = 0; i < sheet->PageCount(); ++i) ids.push_back(sheet->Page(i)->DialogId());
    return ids;
  }
  template <class W>
  W* On(int page, int control) const {
    return sheet->Page(page)->findChild<W*>(QString::number(control));
  }
  svctest::SteppingTicks ticks;
  svctest::ModelLink link;
  svc::PanelSession session{link.Channel(), {}, {}, {}};
  std::unique_ptr<svc::PanelSetupSheet> sheet;
};

// what a 55sst printer of general page C (model 2) and one of page I (model 0) hold
const Groups kPageC = {{"PG", {"5", "1", "200", "4000", "50", "0"}}, {"PT", {"1", "2", "3", "4", "5"}},
                       {"AT", {"36", "100", "10", "8"}}, {"PS", {"3", "0", "1265"}}};
const Groups kPageI = {{"PG", {"5", "1", "275", "300"}}, {"PT", {"1", "2", "3", "4"}},
                       {"AT", {"36", "100", "10", "8"}}, {"PS", {"3", "0", "1265"}}};

class SvcConsoleSetup : public ::testing::Test {
 protected:
  void SetUp() override { EnsureDialogTestApp(); }
};

// Which pages each model gets, in order, and how many values the general, timing and setup
// pages read and write.
TEST_F(SvcConsoleSetup, PagesOfEachModel) {
  struct Case {
    int model;
    bool angle;
    std::vector<int> pages;
    std::vector<int> counts;  // values of each page, in page order
  } cases[] = {
      {7, false, {3015, 3016, 3007}, {0, 2, 2}},
      {14, true, {3008, 3103, 3006, 3007}, {7, 6, 4, 3}},
      {0, false, {3008, 3005, 3014, 3007}, {4, 4, 4, 3}},
      {1, false, {3012, 3005, 3009, 3007}, {6, 5, 5, 3}},
      {6, false, {3012, 3005, 3013, 3007}, {6, 5, 2, 3}},
      {9, false, {3008, 3017, 3018, 3007}, {4, 5, 1, 2}},
      {12, false, {3012, 3005, 3014, 3007}, {6, 5, 4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    const std::vector<svc::SetupPageLayout> layouts = svc::SetupPagesFor(c.model, c.angle);
    std::vector<int> pages, counts;
    for (const auto& s : layouts) {
      pages.push_back(s.templateId);
      counts.push_back(s.count);
    }
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(counts, c.counts);
  }
}

// A page reads its group into its controls: combo entries by their text, check boxes
// ticked for a non-zero number; the ZE4000's adjust read has no count.
TEST_F(SvcConsoleSetup, ReadsEachGroupIntoItsControls) {
  {
    SetupRun run(7, false, {{"AT", {"350", "700"}}, {"PS", {"2", "1"}}});
    run.link.model.ze4000Setup = true;
    HostAnswerTable boxes({});
    run.Open();
    EXPECT_TRUE(boxes.AskedSoFar().empty()) << "both reads without a count are read as expected";
    EXPECT_EQ(run.PageIds(), (std::vector<int>{3015, 3016, 3007}));
    EXPECT_EQ(run.On<QComboBox>(1, 3092)->currentText(), QStringLiteral("350"));
    EXPECT_EQ(run.On<QComboBox>(1, 3093)->currentText(), QStringLiteral("700"));
    EXPECT_EQ(run.On<QComboBox>(2, 3043)->currentIndex(), 2);
    EXPECT_TRUE(run.On<QCheckBox>(2, 3045)->isChecked());
    EXPECT_EQ(run.On<QLineEdit>(2, 3047), nullptr) << "no head resistance on the ZE4000";
    EXPECT_EQ(run.On<QPushButton>(1, 3087), nullptr) << "the ZE4000 adjust page has no default button";
  }
  {
    SetupRun run(6, false, {{"AT", {"1", "0"}}});
    HostAnswerTable boxes({});
    run.Open();
    EXPECT_TRUE(run.On<QCheckBox>(2, 3036)->isChecked());
    EXPECT_FALSE(run.On<QCheckBox>(2, 3039)->isChecked());
  }
}

// The lateral advance offers what the model's mechanism moves.
TEST_F(SvcConsoleSetup, LateralAdvanceRangeByModel) {
  struct Case {
    int model;
    bool angle;
    int last;
  } cases[] = {{18, true, 12}, {14, true, 26}, {5, false, 22}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    const auto layouts = svc::SetupPagesFor(c.model, c.angle);
    const svc::SetupPageLayout& adjust = layouts[2];
    ASSERT_EQ(adjust.templateId, 3006);
    const svc::SetupValue& lateral = adjust.values[1];
    ASSERT_EQ(lateral.control, 3039);
    EXPECT_EQ(lateral.entries.front(), "0");
    EXPECT_EQ(lateral.entries.back(), std::to_string(c.last));
    EXPECT_EQ(lateral.entries.size(), std::size_t(c.last + 1));
  }
}

// The head resistance is sent as typed within 1075 to 1455 and refused beside its edit
// outside; refused or not, the question was answered Yes first.
TEST_F(SvcConsoleSetup, HeadResistanceLimits) {
  struct Case {
    const char* typed;
    bool sent;
  } cases[] = {{"1074", false}, {"1075", true}, {"1455", true}, {"1456", false}, {"12a", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SetupRun run(0, false, kPageI);
    HostAnswerTable boxes({{"SVCPANELSETUPWRITE", 1}});
    run.Open();
    auto* edit = run.On<QLineEdit>(3, 3047);
    edit->setText(QString::fromLatin1(c.typed));
    ASSERT_TRUE(run.sheet->OkButton()->isEnabled()) << "an edit enables OK";
    run.sheet->OkButton()->click();
    if (c.sent) {
      EXPECT_EQ(run.link.sent, std::string("{PSI,3,3,0,") + c.typed + "}");
      EXPECT_EQ(run.link.model.groups["PS"], (std::vector<std::string>{"3", "0", c.typed})) << "the printer holds it";
      EXPECT_FALSE(run.sheet->isVisible());
    } else {
      EXPECT_EQ(run.link.sent, "");
      EXPECT_EQ(boxes.AskedSoFar().size(), 1u) << "the question only";
      EXPECT_EQ(ui::RefusalOf(edit), QStringLiteral("T2226") + QString::fromLatin1(c.typed));
      EXPECT_TRUE(run.sheet->isVisible());
    }
  }
}

// Separation steps of 0 are refused on page C and the sheet stays open; No to the question
// cancels the whole sheet; OK without a change sends nothing.
TEST_F(SvcConsoleSetup, GeneralPageQuestionAndSeparationSteps) {
  {
    SetupRun run(2, false, kPageC);
    HostAnswerTable boxes({{"SVCPANELSETUPWRITE", 1}, {"SVCPANELSETUPWRITE", 1}});
    run.Open();
    EXPECT_EQ(run.sheet->OkButton()->text(), QStringLiteral("T2161"));
    EXPECT_EQ(run.sheet->CancelButton()->text(), QStringLiteral("T1003"));
    EXPECT_FALSE(run.sheet->OkButton()->isEnabled()) << "nothing changed yet";
    EXPECT_EQ(run.On<QLineEdit>(0, 3085)->text(), QStringLiteral("4000"));
    EXPECT_EQ(run.On<QComboBox>(0, 3030)->currentText(), QStringLiteral("200"));
    run.On<QLineEdit>(0, 3085)->setText(QStringLiteral("0"));
    run.sheet->OkButton()->click();
    EXPECT_EQ(ui::RefusalOf(run.On<QLineEdit>(0, 3085)), QStringLiteral("T2151"));
    EXPECT_TRUE(run.sheet->isVisible());
    EXPECT_EQ(run.link.sent, "");
    run.On<QLineEdit>(0, 3085)->setText(QStringLiteral("12"));
    run.sheet->OkButton()->click();
    EXPECT_EQ(run.link.sent, "{PGI,6,5,1,200,12,50,0}") << "the trigger goes out as its entry's index";
  }
  {
    SetupRun run(2, false, kPageC);
    HostAnswerTable boxes({{"SVCPANELSETUPWRITE", 0}});
    run.Open();
    run.On<QComboBox>(0, 3032)->setCurrentIndex(0);
    run.sheet->OkButton()->click();
    EXPECT_EQ(run.sheet->result(), QDialog::Rejected) << "No cancels the whole sheet";
    EXPECT_FALSE(run.sheet->isVisible());
    EXPECT_EQ(run.link.sent, "");
  }
  {
    SetupRun run(2, false, kPageC);
    HostAnswerTable boxes({{"SVCPANELSETUPWRITE", 1}});
    run.Open();
    run.sheet->accept();
    EXPECT_EQ(run.sheet->result(), QDialog::Accepted);
    EXPECT_EQ(run.link.sent, "") << "no page changed";
  }
}

// A timing page writes its edits as typed; an XL adjust page changed only in its decoder box
// writes all four values; the default button restores the group and reads it again.
TEST_F(SvcConsoleSetup, TimingAndAdjustWrites) {
  {
    SetupRun run(0, false, kPageI);
    HostAnswerTable boxes({{"SVCPANELSETUPWRITE", 1}});
    run.Open();
    EXPECT_EQ(run.On<QLineEdit>(1, 3046), nullptr) << "no motor advance on model 0";
    run.On<QLineEdit>(1, 3037)->setText(QStringLiteral("77"));
    run.sheet->OkButton()->click();
    EXPECT_EQ(run.link.sent, "{PTI,4,1,77,3,4}");
  }
  {
    SetupRun run(14, true,
                 {{"PG", {"5", "1", "275", "300", "1200", "1", "0"}}, {"PT", {"1", "2", "3", "4", "5", "6"}},
                  {"AT", {"1", "3", "0", "0"}}, {"PS", {"0", "0", "1265"}}});
    HostAnswerTable boxes({{"SVCPANELSETUPWRITE", 1}});
    run.Open();
    EXPECT_TRUE(boxes.AskedSoFar().empty()) << "every group read as expected";
    EXPECT_EQ(run.On<QComboBox>(0, 3034)->currentText(), QStringLiteral("1200"));
    run.On<QCheckBox>(2, 3043)->click();
    run.sheet->OkButton()->click();
    EXPECT_EQ(run.link.sent, "<ATI,4,1,3,0,1>");
    EXPECT_EQ(run.link.model.groups["AT"], (std::vector<std::string>{"1", "3", "0", "1"}));
  }
  {
    SetupRun run(9, false,
                 {{"PG", {"5", "1", "275", "300"}}, {"PT", {"1", "2", "3", "4", "5"}}, {"AT", {"5"}}, {"PS", {"3", "1"}}});
    HostAnswerTable boxes({{"SVCPANELSETUPWRITE", 1}});
    run.Open();
    EXPECT_TRUE(boxes.AskedSoFar().empty());
    auto* speed = run.On<QComboBox>(2, 3102);
    EXPECT_EQ(speed->currentText(), QStringLiteral("5"));
    speed->setCurrentIndex(speed->findText(QStringLiteral("7")));
    run.sheet->OkButton()->click();
    EXPECT_EQ(run.link.sent, "{ATI,1,7}");
  }
  {
    SetupRun run(0, false, kPageI);
    run.link.model.defaults["PT"] = {"9", "8", "7", "6"};
    HostAnswerTable boxes({});
    run.Open();
    run.On<QPushButton>(1, 3087)->click();
    EXPECT_EQ(run.link.sent, "{PT*}{PTO}");
    EXPECT_EQ(run.On<QLineEdit>(1, 3034)->text(), QStringLiteral("9"));
    EXPECT_FALSE(run.sheet->SetupPage(1)->Modified()) << "restored values are not an edit";
  }
}

// A page whose read gets no answer names it; page C's failed first read closes the sheet.
TEST_F(SvcConsoleSetup, FailedReads) {
  SetupRun run(2, false, {});
  HostAnswerTable boxes({});
  run.Open();
  ASSERT_FALSE(boxes.AskedSoFar().empty());
  EXPECT_EQ(boxes.AskedSoFar()[0].text, "T2150") << "an empty group answers a count of 0";
  QApplication::processEvents();
  EXPECT_FALSE(run.sheet->isVisible());
  EXPECT_EQ(run.sheet->result(), QDialog::Rejected);
}

}  // namespace
