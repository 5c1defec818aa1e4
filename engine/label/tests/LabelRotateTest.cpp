// Turning the label with its fields and turning fields in place.
#include <gtest/gtest.h>

#include "engine/core/graphics/Rotate.h"
#include "engine/core/undo/UndoRedo.h"
#include "engine/label/tests/LabelTestBase.h"

using labeltest::LabelFixture;
using testsupport::TestRectField;
using testsupport::TestTextField;

namespace {
// Turns are checked through three things they change: the field's box, its rotation word and the
// undo history. Whole-label turns move the fields with the label, while the in-place turns act on
// the selected fields. A small turn first asks the host for an angle through call 64, and tests
// install a handler that plays the view. Calls to the hosts are collected in a notice list, which
// the tests count by host letter and code. Boxes are compared edge by edge.
bool SameBox(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
}  // namespace

TEST(LabelRotate, FourQuarterTurnsGiveTheLabelBack) {
  LabelFixture fx(800, 600);
  auto* r = new TestRectField(fx.label.get(), RECT{10, 20, 110, 60});
  fx.label->AddFieldEx(r, 0, 0);
  TestTextField* t = fx.Text(u"T");
  t->Record().box = RECT{300, 100, 500, 150};
  // Starting at 3 makes the rotation pass the wrap between 3 and 0 during the four turns.
  t->Record().rotation = 3;
  for (int i = 0; i < 4; ++i) {
    // Emptied before each turn, so that the counts below are per turn and not a running total.
    fx.hosts.notices.clear();
    fx.label->RotateLabel90(1, 1);
    EXPECT_EQ(fx.hosts.Count('A', 43), 1);
    EXPECT_EQ(fx.hosts.Count('A', appif::kSelectionChanged), 1);
    EXPECT_EQ(fx.hosts.Count('G', guiif::kRedrawLabelView), 1) << i;
  }
  EXPECT_TRUE(SameBox(r->Record().box, RECT{10, 20, 110, 60}));
  EXPECT_TRUE(SameBox(t->Record().box, RECT{300, 100, 500, 150}));
  EXPECT_EQ(t->Record().rotation, 3);
  EXPECT_EQ(fx.label->Record().width, 800);
  EXPECT_EQ(fx.label->Record().height, 600);
}

TEST(LabelRotate, OneUndoTakesBackOneTurnOfEveryField) {
  LabelFixture fx(800, 600);
  TestTextField* a = fx.Text(u"A");
  TestTextField* b = fx.Text(u"B");
  a->Record().box = RECT{10, 10, 60, 30};
  b->Record().box = RECT{100, 200, 300, 260};
  fx.label->RotateLabel180(1, 1);
  // Both axes are mirrored on 800 x 600: left is 800 - 60 = 740, top 600 - 30 = 570, right 800 -
  // 10 = 790 and bottom 600 - 10 = 590.
  EXPECT_TRUE(SameBox(a->Record().box, RECT{740, 570, 790, 590}));
  EXPECT_EQ(a->Record().rotation, 2);
  ASSERT_EQ(fx.label->UndoRedo().Undo(), 1);
  // Nothing is left after one undo, so both fields were recorded in a single step.
  EXPECT_FALSE(fx.label->UndoRedo().HaveUndo());
  EXPECT_TRUE(SameBox(a->Record().box, RECT{10, 10, 60, 30}));
  EXPECT_TRUE(SameBox(b->Record().box, RECT{100, 200, 300, 260}));
  EXPECT_EQ(a->Record().rotation, 0);
}

TEST(LabelRotate, WordsOfATurnWithTheLabel) {
  LabelFixture fx(800, 600);
  TestTextField* t = fx.Text(u"T");
  t->Record().rotation = 3;
  fx.label->RotateFieldWithLabel180(t);
  // Quarter turns wrap at 4: 3 + 2 = 5 becomes 1.
  EXPECT_EQ(t->Record().rotation, 1);
  TestTextField* s = fx.Text(u"S");
  s->Record().rotation = static_cast<std::int16_t>(CRotate::SmallAngleWord(300));
  fx.label->RotateFieldWithLabel90(s);
  // Finer angles share the field with the quarter turns, marked by the top bit and counted in
  // quarter degrees. 300 + 90 = 390 wraps to 30, stored as 32768 + 120 = 32888. The record is
  // signed, hence the casts to WORD on both sides.
  EXPECT_EQ(static_cast<WORD>(s->Record().rotation), WORD(30 * 4 - 32768));
}

TEST(LabelRotate, FieldTurnedInPlaceStaysOnTheLabel) {
  LabelFixture fx(800, 600);
  TestTextField* t = fx.Text(u"T");
  t->Record().box = RECT{10, 10, 110, 50};
  fx.List().FldSetFieldSelected(t);
  fx.label->RotateFields90(0);
  // The 100 x 40 box turns about its centre (60, 30) and would span -20 to 80 vertically. It is
  // then shifted down by 20, so that its top lies at 0 with the size kept.
  EXPECT_TRUE(SameBox(t->Record().box, RECT{40, 0, 80, 100}));
  EXPECT_EQ(t->Record().rotation, 1);
  EXPECT_EQ(fx.label->IsLabelModified(), 1);
  EXPECT_EQ(fx.hosts.Count('G', 56), 1);
  EXPECT_EQ(t->statusUpdates, 1);
  ASSERT_EQ(fx.label->UndoRedo().Undo(), 1);
  EXPECT_TRUE(SameBox(t->Record().box, RECT{10, 10, 110, 50}));
}

TEST(LabelRotate, SeveralSelectedTurnAsOneCommand) {
  LabelFixture fx(800, 600);
  TestTextField* a = fx.Text(u"A");
  TestTextField* b = fx.Text(u"B");
  TestTextField* c = fx.Text(u"C");
  fx.List().FldSetFieldSelected(a);
  // The main selected field counts as selected too, so A and C turn while B stays as it was.
  fx.List().FldSetFieldMainSelected(c);
  fx.label->RotateFields90(0);
  EXPECT_EQ(a->Record().rotation, 1);
  EXPECT_EQ(b->Record().rotation, 0);
  EXPECT_EQ(c->Record().rotation, 1);
  fx.label->UndoRedo().Undo();
  EXPECT_EQ(a->Record().rotation, 0);
  EXPECT_EQ(c->Record().rotation, 0);
  EXPECT_FALSE(fx.label->UndoRedo().HaveUndo());
}

TEST(LabelRotate, SmallTurnOnlyForOneTrueTypeTextOrBitmap) {
  LabelFixture fx(800, 600);
  TestTextField* a = fx.Text(u"A");
  TestTextField* b = fx.Text(u"B");
  fx.List().FldSetFieldSelected(a);
  fx.List().FldSetFieldSelected(b);
  EXPECT_EQ(fx.label->CheckIfSmallRotatePossible(), 0);
  // With two fields selected the call does nothing, which shows in the missing undo step.
  fx.label->RotateSmall();
  EXPECT_FALSE(fx.label->UndoRedo().HaveUndo());
  fx.List().FldSetFieldUnselected(b);
  EXPECT_EQ(fx.label->CheckIfSmallRotatePossible(), 1);
  // A text field set in a printer font is refused, although it is the only one selected.
  a->printerFont = 3;
  EXPECT_EQ(fx.label->CheckIfSmallRotatePossible(), 0);
  auto* r = new TestRectField(fx.label.get());
  fx.label->AddFieldEx(r, 0, 0);
  // Without this the text field would still be selected, and the refusal could come from the count
  // instead of the type.
  fx.List().FldUnselectAllFields();
  fx.List().FldSetFieldSelected(r);
  EXPECT_EQ(fx.label->CheckIfSmallRotatePossible(), 0);
}

TEST(LabelRotate, SmallTurnAsksTheViewForTheAngle) {
  LabelFixture fx(800, 600);
  struct Turned : TestTextField {
    using TestTextField::TestTextField;
    // Stands in for the real turn: it keeps the angle it was given and widens the box by 5, so the
    // test can see both the call and that the changed rectangle reaches the record.
    void RotateOneDegreeTextOrBitmap(int angle, RECT* rect) override {
      angles.push_back(angle);
      rect->right += 5;
    }
    std::vector<int> angles;
  };
  auto* t = new Turned(fx.label.get(), u"T");
  fx.label->AddFieldEx(t, 0, 0);
  fx.List().FldSetFieldSelected(t);
  fx.hosts.guiHost.OnCall([&](int code, tagHOSTBLOCK* block, HostWord* answer) {
    // The handler notes the call itself, as the counts below read this list.
    fx.hosts.notices.emplace_back('G', code);
    if (code != 64) return false;
    // The first word of the block carries the label. The view delivers its angle by setting it
    // there, and the answer 1 accepts it.
    FromWord<CLabel>(block->w[0])->SetSmallRotationAngle(45);
    *answer = 1;
    return true;
  });
  fx.label->RotateSmall();
  EXPECT_EQ(t->angles, std::vector<int>{45});
  EXPECT_EQ(t->Record().box.right, 205);
  EXPECT_EQ(fx.hosts.Count('G', 64), 1);
  EXPECT_EQ(fx.hosts.Count('G', 56), 1);
  EXPECT_TRUE(fx.label->UndoRedo().HaveUndo());
}

TEST(LabelRotate, AnUnchangedSmallAngleLeavesNoUndoStep) {
  // The quarter turn matters as well: a field at 1 must keep that plain value and not be rewritten
  // as a fine angle of 90 degrees.
  for (int quarterTurns : {0, 1}) {
    LabelFixture fx(800, 600);
    TestTextField* t = fx.Text(u"T");
    t->Record().rotation = static_cast<std::int16_t>(quarterTurns);
    fx.List().FldSetFieldSelected(t);
    // the view answers OK with the angle it was given
    fx.hosts.guiHost.OnCall([&](int code, tagHOSTBLOCK*, HostWord* answer) {
      if (code != 64) return false;
      *answer = 1;
      return true;
    });
    // Copied beforehand, since the turn works on the record itself.
    const RECT box = t->Record().box;
    fx.label->RotateSmall();
    EXPECT_FALSE(fx.label->UndoRedo().HaveUndo()) << quarterTurns;
    EXPECT_EQ(t->Record().rotation, quarterTurns);
    EXPECT_EQ(t->Record().box.right, box.right);
  }
}
