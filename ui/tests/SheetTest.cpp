// The property sheet base: the order in which OK applies the pages, the stop at the first
// refusal with its reason beside the control, the two apply policies, the initialising
// guard, F1 for the page in front, and the length stepper's arrows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QWhatsThis>

#include <string>
#include <vector>

#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"
#include "ui/tests/UiTestApp.h"
#include "ui/widgets/LengthStepper.h"

namespace {

struct Log {
  std::vector<std::string> lines;
};

class TestPage : public ui::OvnPage {
 public:
  TestPage(Log& log, std::string name, int id, ui::ApplyWhen when = ui::ApplyWhen::Always)
      : OvnPage(id, when), log_(log), name_(std::move(name)) {
    edit = ui::Named(new QLineEdit(this), id + 1);
    box = ui::Named(new QCheckBox(this), id + 2);
    QObject::connect(box, &QCheckBox::toggled, box, [this](bool) {
      log_.lines.push_back(name_ + (Initialising() ? " toggled while filling" : " toggled"));
    });
  }
  void Fill() override {
    log_.lines.push_back(name_ + " fill" + (Initialising() ? " guarded" : ""));
    box->setChecked(true);
  }
  std::optional<ui::Refusal> Apply() override {
    log_.lines.push_back(name_ + " apply");
    if (refuse) return ui::Refusal{"Not with this value", edit};
    return std::nullopt;
  }
  QLineEdit* edit;
  QCheckBox* box;
  bool refuse = false;

 private:
  Log& log_;
  std::string name_;
};

struct AppFirst {
  AppFirst() { uitest::EnsureApp(); }
};

struct Sheet : AppFirst {
  Sheet() {
    a = new TestPage(log, "a", 100);
    b = new TestPage(log, "b", 200);
    general = new TestPage(log, "general", 319);
    sheet.AddPage(a, "A");
    sheet.AddPage(b, "B");
    sheet.AddPage(general, "General");
  }
  Log log;
  ui::OvnSheet sheet;
  TestPage *a, *b, *general;
};

TEST(Sheet, FillsEveryPageOnceUnderItsGuard) {
  Sheet s;
  s.sheet.show();
  EXPECT_EQ(s.log.lines, (std::vector<std::string>{"a fill guarded", "b fill guarded", "general fill guarded"}));
  EXPECT_TRUE(s.b->box->isChecked());
  s.log.lines.clear();
  s.b->box->setChecked(false);
  EXPECT_EQ(s.log.lines, std::vector<std::string>{"b toggled"});
}

TEST(Sheet, OkAppliesThePagesInOrderTheGeneralPageLast) {
  Sheet s;
  s.sheet.show();
  s.log.lines.clear();
  QTest::mouseClick(s.sheet.OkButton(), Qt::LeftButton);
  EXPECT_EQ(s.log.lines, (std::vector<std::string>{"a apply", "b apply", "general apply"}));
  EXPECT_EQ(s.sheet.result(), QDialog::Accepted);
}

TEST(Sheet, TheFirstRefusalStopsTheRunAndShowsItsReasonBesideTheControl) {
  struct Case {
    int refusing;  // page index
    std::vector<std::string> applied;
    int front;
  } cases[] = {
      {0, {"a apply"}, 0},
      {1, {"a apply", "b apply"}, 1},  // the refused control lies on page 1: its note must be seen
      {2, {"a apply", "b apply", "general apply"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusing);
    Sheet s;
    TestPage* pages[] = {s.a, s.b, s.general};
    pages[c.refusing]->refuse = true;
    s.sheet.show();
    s.sheet.SetCurrentPage(2);
    s.log.lines.clear();
    std::vector<QString> told;
    s.sheet.onRefused = [&](const ui::Refusal& r) { told.push_back(r.message); };
    s.sheet.accept();
    EXPECT_EQ(s.log.lines, c.applied);
    EXPECT_TRUE(s.sheet.isVisible());
    EXPECT_EQ(s.sheet.Tabs()->currentIndex(), c.front);
    EXPECT_EQ(ui::RefusalOf(pages[c.refusing]->edit), "Not with this value");
    EXPECT_EQ(told, std::vector<QString>{"Not with this value"});
    // mended and pressed again: the note goes, the sheet closes
    pages[c.refusing]->refuse = false;
    s.sheet.accept();
    EXPECT_TRUE(ui::RefusalOf(pages[c.refusing]->edit).isEmpty());
    EXPECT_EQ(s.sheet.result(), QDialog::Accepted);
  }
}

TEST(Sheet, APageThatAppliesOnlyIfShownIsSkippedUntilItsTabWasOpened) {
  uitest::EnsureApp();
  Log log;
  ui::OvnSheet sheet;
  auto* first = new TestPage(log, "first", 100);
  auto* password = new TestPage(log, "password", 200, ui::ApplyWhen::OnlyIfShown);
  sheet.AddPage(first, "First");
  sheet.AddPage(password, "Password");
  sheet.show();
  log.lines.clear();
  EXPECT_TRUE(sheet.ApplyPages());
  EXPECT_EQ(log.lines, std::vector<std::string>{"first apply"});
  sheet.SetCurrentPage(1);
  log.lines.clear();
  EXPECT_TRUE(sheet.ApplyPages());
  EXPECT_EQ(log.lines, (std::vector<std::string>{"first apply", "password apply"}));
}

TEST(Sheet, F1AsksForTheHelpOfThePageInFront) {
  Sheet s;
  std::vector<int> asked;
  s.sheet.onHelp = [&](int id) { asked.push_back(id); };
  s.sheet.show();
  QApplication::setActiveWindow(&s.sheet);
  QTest::keyClick(&s.sheet, Qt::Key_F1);
  s.sheet.SetCurrentPage(2);
  QTest::keyClick(s.general->edit, Qt::Key_F1);
  EXPECT_EQ(asked, (std::vector<int>{100, 319}));
  // the caption's help button
  EXPECT_TRUE(s.sheet.windowFlags() & Qt::WindowContextHelpButtonHint);
  QEvent enter(QEvent::EnterWhatsThisMode);
  QApplication::sendEvent(&s.sheet, &enter);
  EXPECT_EQ(asked, (std::vector<int>{100, 319, 319}));
  EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
}

TEST(Sheet, ControlsAreFoundByTheirNumbers) {
  Sheet s;
  EXPECT_EQ(ui::Control<QLineEdit>(&s.sheet, 201), s.b->edit);
  EXPECT_EQ(ui::Control<QCheckBox>(&s.sheet, 321), s.general->box);
  EXPECT_EQ(ui::Control(&s.sheet, 4242), nullptr);
  EXPECT_EQ(ui::Control(&s.sheet, ui::kIdOk), s.sheet.OkButton());
}

TEST(LengthStepper, ArrowsStepOneDisplayUnitAndNeverWrap) {
  uitest::EnsureApp();
  struct Case {
    int decimals;
    const char* text;
    int steps;
    std::optional<int> floor, ceiling;
    const char* after;
  } cases[] = {
      {2, "1.00", 1, 0, {}, "1.01"},
      {2, "0.00", -1, 0, {}, "0.00"},  // the floor holds
      {1, "0.0", -1, 0, {}, "0.0"},
      {1, "-1.5", -1, 0, {}, "-1.5"},  // a typed value below the floor is not changed by the arrow
      {1, "-1.5", 1, 0, {}, "-1.4"},
      {1, "abc", 1, 0, {}, "0.1"},     // an unreadable text steps from 0
      {1, "12.3", 1, {}, 123, "12.3"},  // the ceiling holds
      {2, "9.99", 1, {}, {}, "10.00"},
      {1, "0.1", -1, {}, {}, "0.0"},
      {1, "0.0", -1, {}, {}, "-0.1"},  // without a floor the arrow goes below 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.steps));
    ui::LengthStepper stepper;
    stepper.SetDecimals(c.decimals);
    stepper.SetFloor(c.floor);
    stepper.SetCeiling(c.ceiling);
    stepper.lineEdit()->setText(c.text);
    stepper.stepBy(c.steps);
    EXPECT_EQ(stepper.lineEdit()->text().toStdString(), c.after);
  }
}

TEST(LengthStepper, KeysAndValue) {
  uitest::EnsureApp();
  ui::LengthStepper stepper;
  stepper.SetDecimals(2);
  stepper.SetFloor(0);
  int steps = 0;
  stepper.onStep = [&] { ++steps; };
  stepper.SetValue(100);
  stepper.show();
  QTest::keyClick(&stepper, Qt::Key_Up);
  EXPECT_EQ(stepper.Value(), 101);
  EXPECT_EQ(steps, 1);
  stepper.lineEdit()->setText("12.345");
  EXPECT_EQ(stepper.Value(), std::nullopt);
}

}  // namespace
