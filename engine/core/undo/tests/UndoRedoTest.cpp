// The undo history against a label that records what it is asked to do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/undo/UndoRedo.h"

namespace {

// Fields are plain numbers here; the history never looks inside them.
CField* F(std::intptr_t n) { return reinterpret_cast<CField*>(n); }

class RecordingLabel : public IUndoLabel {
 public:
  void BeforeRecording() override { log.push_back("before"); }
  plat::HGLOBAL SnapshotField(CField* f) override {
    log.push_back("snap" + Id(f));
    return plat::GlobalAlloc(plat::GHND, 8);
  }
  void PasteSnapshot(CField* f, plat::HGLOBAL) override { log.push_back("paste" + Id(f)); }
  void DestroyField(CField* f) override { destroyed.push_back(f); }
  void AddFieldToList(CField* f) override { log.push_back("add" + Id(f)); }
  int RemoveFieldFromList(CField* f) override {
    log.push_back("remove" + Id(f));
    return 1;
  }
  void SetModified() override { log.push_back("modified"); }
  void ClearSelection() override { log.push_back("unselect"); }
  void FieldsChanged() override {}
  void TurnFieldWithLabel(CField* f, int turns) override { log.push_back("turn" + Id(f) + std::to_string(turns)); }
  void AfterStep() override { log.push_back("after"); }

  static std::string Id(CField* f) { return std::to_string(reinterpret_cast<std::intptr_t>(f)); }
  std::vector<std::string> log;
  std::vector<CField*> destroyed;
};

using Log = std::vector<std::string>;

// Counts instead of logging, for histories of very many fields.
class CountingLabel : public RecordingLabel {
 public:
  void BeforeRecording() override {}
  void AddFieldToList(CField* f) override {
    if (added++ == 0) firstAdded = f;
    lastAdded = f;
  }
  int RemoveFieldFromList(CField*) override { return ++removed, 1; }
  void DestroyField(CField*) override { ++destroyedCount; }
  void SetModified() override {}
  void ClearSelection() override {}
  long added = 0, removed = 0, destroyedCount = 0;
  CField* firstAdded = nullptr;
  CField* lastAdded = nullptr;
};

}  // namespace

TEST(UndoRedo, ChainedElementsRunInTheOrderTheyWereRecorded) {
  RecordingLabel label;
  CUndoRedo undo;
  undo.SetLabel(&label);
  undo.AddUndoPoint(URD_DELETE, F(1), 0);
  undo.AddUndoPoint(URD_DELETE, F(2), 1);
  undo.AddUndoPoint(URD_DELETE, F(3), 1);
  label.log.clear();
  ASSERT_EQ(undo.Undo(), 1);
  EXPECT_EQ(label.log, (Log{"add2", "add3", "add1", "unselect", "after"}));
  EXPECT_FALSE(undo.HaveUndo());
  label.log.clear();
  ASSERT_EQ(undo.Redo(), 1);
  // one redo point whose head is the element carried out first; its chain runs first
  EXPECT_EQ(label.log, (Log{"remove3", "modified", "unselect", "remove1", "modified", "unselect", "remove2", "modified",
                            "unselect", "after"}));
  EXPECT_TRUE(undo.HaveUndo());
  EXPECT_FALSE(undo.HaveRedo());
}

TEST(UndoRedo, HeldFieldsGoWithTheHistory) {
  RecordingLabel label;
  {
    CUndoRedo undo;
    undo.SetLabel(&label);
    undo.AddUndoPoint(URD_DELETE, F(1), 0);
    undo.AddUndoPoint(URD_DELETE, F(2), 1);
    undo.AddUndoPoint(URD_CREATE, F(3), 0);
    undo.AddUndoPoint(URD_CHANGE, F(4), 0);
  }
  EXPECT_EQ(label.destroyed, (std::vector<CField*>{F(2), F(1)}));
}

TEST(UndoRedo, OnlyKnownKindsRecord) {
  RecordingLabel label;
  CUndoRedo undo;
  undo.SetLabel(&label);
  for (int kind : {0, 8, -1}) undo.AddUndoPoint(kind, F(1), 0);
  EXPECT_FALSE(undo.HaveUndo());
  for (int kind : {1, 3, 4, 5, 7}) {
    undo.AddUndoPoint(kind, F(kind), 0);
    EXPECT_EQ(undo.UndoTop()->kind, URD_CHANGE) << kind;
  }
  label.log.clear();
  undo.Undo();
  EXPECT_EQ(label.log, (Log{"snap7", "paste7", "unselect", "after"}));
  EXPECT_EQ(undo.RedoTop()->kind, URD_CHANGE);
}

// One command over a million fields is one point; carrying it out and dropping it walk its
// chain in a loop, in the order of a short chain, and never nest a call per field.
TEST(UndoRedo, APointOfAMillionFieldsIsCarriedOutAndFreedWithoutNesting) {
  constexpr long kFields = 1'000'000;
  CountingLabel label;
  {
    CUndoRedo undo;
    undo.SetLabel(&label);
    for (long i = 1; i <= kFields; ++i) undo.AddUndoPoint(URD_DELETE, F(i), i > 1);
    ASSERT_EQ(undo.Undo(), 1);
    EXPECT_EQ(label.added, kFields);
    EXPECT_EQ(label.firstAdded, F(2));
    EXPECT_EQ(label.lastAdded, F(1));
    ASSERT_EQ(undo.Redo(), 1);
    EXPECT_EQ(label.removed, kFields);
    EXPECT_FALSE(undo.HaveRedo());
  }
  // the point that deleted them again held the fields
  EXPECT_EQ(label.destroyedCount, kFields);
}
