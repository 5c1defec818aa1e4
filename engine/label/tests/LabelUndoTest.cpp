// Undo and redo of the label's editing steps.
#include <gtest/gtest.h>

#include "engine/core/undo/UndoRedo.h"
#include "engine/label/tests/LabelTestBase.h"

using labeltest::LabelFixture;
using testsupport::TestTextField;

namespace {
int ChainLength(const UndoRedoElement* e) {
  int n = 0;
  for (e = e->chain; e; e = e->chain) ++n;
  return n;
}
}  // namespace

TEST(LabelUndo, RemovingThreeSelectedFieldsIsOneStep) {
  LabelFixture fx;
  TestTextField* a = fx.Text(u"A");
  TestTextField* keep = fx.Text(u"K");
  TestTextField* b = fx.Text(u"B");
  TestTextField* c = fx.Text(u"C");
  for (CField* f : {static_cast<CField*>(a), static_cast<CField*>(b), static_cast<CField*>(c)})
    fx.List().FldSetFieldSelected(f);
  fx.label->RemoveSelectedFields();
  CUndoRedo& undo = fx.label->UndoRedo();
  const UndoRedoElement* top = undo.UndoTop();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->kind, URD_DELETE);
  EXPECT_EQ(top->field, a);  // recorded first, chained 0
  EXPECT_EQ(ChainLength(top), 2);
  EXPECT_EQ(top->next, nullptr);
  EXPECT_EQ(fx.List().GetCount(), 1u);
  EXPECT_EQ(fx.label->IsLabelModified(), 1);

  fx.hosts.notices.clear();
  ASSERT_EQ(undo.Undo(), 1);
  EXPECT_EQ(fx.List().GetCount(), 4u);
  for (CField* f : {static_cast<CField*>(a), static_cast<CField*>(b), static_cast<CField*>(c)})
    EXPECT_TRUE(fx.List().FldExist(f));
  EXPECT_FALSE(undo.HaveUndo());
  EXPECT_TRUE(undo.HaveRedo());
  EXPECT_EQ(fx.hosts.Count('A', 43), 1);
  EXPECT_EQ(fx.hosts.Count('A', 20), 1);

  ASSERT_EQ(undo.Redo(), 1);
  EXPECT_EQ(fx.List().GetCount(), 1u);
  EXPECT_EQ(fx.List().FldGetFirstField(), keep);
  EXPECT_FALSE(undo.HaveRedo());
  ASSERT_EQ(undo.Undo(), 1);
  EXPECT_EQ(fx.List().GetCount(), 4u);
}

TEST(LabelUndo, RecordingAfterAnUndoEndsTheRedoHistory) {
  LabelFixture fx;
  auto* f = new TestTextField(fx.label.get(), u"A");
  fx.label->AddField(f, 1, 1);
  CUndoRedo& undo = fx.label->UndoRedo();
  ASSERT_EQ(undo.Undo(), 1);
  EXPECT_EQ(fx.List().GetCount(), 0u);  // the creation undone
  ASSERT_EQ(undo.Redo(), 1);
  EXPECT_EQ(fx.List().FldGetFirstField(), f);  // the same object back
  ASSERT_EQ(undo.Undo(), 1);
  EXPECT_TRUE(undo.HaveRedo());
  fx.Text(u"B");
  fx.label->LockAllFields(1);
  EXPECT_FALSE(undo.HaveRedo());
  fx.label->LockAllFields(0);
  for (int kind : {0, 8}) {
    undo.Undo();
    ASSERT_TRUE(undo.HaveRedo());
    undo.AddUndoPoint(kind, fx.List().FldGetFirstField(), 0);
    EXPECT_FALSE(undo.HaveRedo()) << kind;
  }
}

TEST(LabelUndo, EmptyHistoryAnswersZeroAndSaysNothing) {
  LabelFixture fx;
  EXPECT_EQ(fx.label->UndoRedo().Undo(), 0);
  EXPECT_EQ(fx.label->UndoRedo().Redo(), 0);
  EXPECT_TRUE(fx.hosts.notices.empty());
}

TEST(LabelUndo, ChangeIsTakenBackFromItsSnapshot) {
  LabelFixture fx;
  TestTextField* f = fx.Text(u"A");
  f->content = u"before";
  fx.List().FldSetFieldSelected(f);
  fx.label->LockSelectedFields(1);
  f->content = u"after";
  fx.label->UndoRedo().Undo();
  EXPECT_EQ(f->GetLocked(), 0);
  EXPECT_EQ(f->content, u"before");
  fx.label->UndoRedo().Redo();
  EXPECT_EQ(f->GetLocked(), 1);
  EXPECT_EQ(f->content, u"after");
}

TEST(LabelUndo, RemovingAllFieldsEndsTheHistory) {
  for (bool newLabel : {false, true}) {
    LabelFixture fx;
    TestTextField* a = fx.Text(u"A");
    fx.label->AddField(new TestTextField(fx.label.get(), u"B"), 1, 1);
    fx.List().FldSetFieldSelected(a);
    fx.label->LockSelectedFields(1);
    fx.label->UndoRedo().Undo();
    ASSERT_TRUE(fx.label->UndoRedo().HaveUndo());
    ASSERT_TRUE(fx.label->UndoRedo().HaveRedo());
    if (newLabel)
      fx.label->NewLabelDelete();
    else
      fx.label->DeleteAllFields();
    // nothing left that names a destroyed field
    EXPECT_FALSE(fx.label->UndoRedo().HaveUndo());
    EXPECT_FALSE(fx.label->UndoRedo().HaveRedo());
    EXPECT_EQ(fx.label->UndoRedo().Undo(), 0);
    EXPECT_EQ(fx.label->UndoRedo().Redo(), 0);
  }
}
