// The field list: order, dependency order, walking, selection and notices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/label/tests/LabelTestBase.h"
#include "platform/gdi/Gdi.h"

using labeltest::LabelFixture;

namespace {

std::vector<std::u16string> Names(CField** array) {
  std::vector<std::u16string> out;
  for (; array && *array; ++array) out.emplace_back((*array)->FieldName());
  return out;
}

using V = std::vector<std::u16string>;

}  // namespace

TEST(FieldList, DependencyOrderPutsSourcesFirst) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::u16string, std::u16string>> fields;  // name, source
    V depend;
  } cases[] = {
      {"A from C", {{u"A", u"C"}, {u"B", u""}, {u"C", u""}}, {u"B", u"C", u"A"}},
      {"unknown source placed in the first pass", {{u"A", u"X"}, {u"B", u""}}, {u"B", u"A"}},
      {"chain", {{u"A", u"B"}, {u"B", u"C"}, {u"C", u""}}, {u"C", u"B", u"A"}},
      {"two sources", {{u"A", u"B+C"}, {u"B", u"C"}, {u"C", u""}}, {u"C", u"B", u"A"}},
      {"ring and self", {{u"A", u"B"}, {u"B", u"A"}, {u"S", u"S"}, {u"D", u""}}, {u"D", u"A", u"B", u"S"}},
  };
  for (const auto& c : cases) {
    LabelFixture fx;
    V listOrder;
    for (auto& [name, source] : c.fields) {
      fx.Text(name, source);
      listOrder.push_back(name);
    }
    EXPECT_EQ(Names(fx.List().UpdateInternalFieldList(CFieldList::kDependOrder)), c.depend) << c.name;
    EXPECT_EQ(Names(fx.List().UpdateInternalFieldList(CFieldList::kListOrder)), listOrder) << c.name;
    EXPECT_EQ(fx.label->GetNumberOfFields(), int(c.fields.size()));
    // the same fields added for a refresh at the first read: the count and the current
    // array asked for first, as drawing and printing ask, are those of adds refreshed at once
    LabelFixture later;
    for (auto& [name, source] : c.fields)
      later.List().FldAddEx(new testsupport::TestTextField(later.label.get(), name, source), 0,
                            CFieldList::kRefreshOnRead);
    EXPECT_EQ(later.label->GetNumberOfFields(), int(c.fields.size())) << c.name;
    EXPECT_EQ(Names(later.List().CurrentArray()), c.depend) << c.name;
    for (std::size_t i = 0; i < c.depend.size(); ++i)
      EXPECT_EQ(std::u16string(later.label->GetFieldAt(int(i))->FieldName()), c.depend[i]) << c.name;
  }
}

// A run of adds refreshed when read shows every field to a read in the middle of the run
// and at its end.
TEST(FieldList, AddsRefreshedOnReadShowAtEveryRead) {
  LabelFixture fx;
  CFieldList& list = fx.List();
  list.FldAddEx(new testsupport::TestTextField(fx.label.get(), u"A", u"B"), 0, CFieldList::kRefreshOnRead);
  EXPECT_EQ(fx.label->GetFieldAt(0)->FieldName(), std::u16string(u"A"));
  EXPECT_EQ(fx.label->GetFieldAt(1), nullptr);
  list.FldAddEx(new testsupport::TestTextField(fx.label.get(), u"B"), 0, CFieldList::kRefreshOnRead);
  list.FldAddEx(new testsupport::TestTextField(fx.label.get(), u"C"), 0, CFieldList::kRefreshOnRead);
  EXPECT_EQ(Names(list.CurrentArray()), (V{u"B", u"C", u"A"}));
  EXPECT_EQ(fx.label->GetNumberOfFields(), 3);
  // an add refreshed at once after them leaves nothing owed
  fx.Text(u"D");
  EXPECT_EQ(Names(list.CurrentArray()), (V{u"B", u"C", u"D", u"A"}));
  EXPECT_EQ(fx.label->GetNumberOfFields(), 4);
}

TEST(FieldList, DisplayIndexCountsFromTheEnd) {
  LabelFixture fx;
  std::vector<CField*> f;
  for (int i = 0; i < 5; ++i) f.push_back(fx.Text(std::u16string(1, char16_t(u'A' + i))));
  testsupport::TestTextField outside(fx.label.get(), u"Z");
  EXPECT_EQ(fx.List().FldGetDisplayIndex(f[0]), 5);
  EXPECT_EQ(fx.List().FldGetDisplayIndex(f[4]), 1);
  EXPECT_EQ(fx.List().FldGetDisplayIndex(&outside), 0);
  EXPECT_EQ(fx.List().FldGetDisplayIndex(nullptr), -1);
  EXPECT_EQ(f[0]->GetDisplayIndex(), 5);
  EXPECT_EQ(fx.List().GetLastAdded(), f[0]);
}

TEST(FieldList, RemovingAnAbsentFieldStillNotifies) {
  LabelFixture fx;
  fx.Text(u"A");
  testsupport::TestTextField outside(fx.label.get(), u"Z");
  EXPECT_EQ(fx.List().FldRemove(&outside), 0);
  EXPECT_EQ(fx.hosts.Count('A', 42), 1);
  EXPECT_EQ(fx.List().GetCount(), 1u);
  EXPECT_EQ(fx.List().FldAdd(nullptr), 0);
}

TEST(FieldList, MovesAtTheEndsChangeNothingAndSendNothing) {
  LabelFixture fx;
  CField* a = fx.Text(u"A");
  fx.Text(u"B");
  CField* c = fx.Text(u"C");
  fx.List().FldMoveTop(a, 1, 1);
  fx.List().FldMoveUp(a, 1, 1);
  fx.List().FldMoveBottom(c, 1, 1);
  fx.List().FldMoveDown(c, 1, 1);
  EXPECT_TRUE(fx.hosts.notices.empty());
  fx.List().FldMoveTop(c, 1, 1);
  fx.List().FldMoveDown(a, 1, 1);
  EXPECT_EQ(Names(fx.List().UpdateInternalFieldList(0)), (V{u"C", u"B", u"A"}));
  EXPECT_EQ(fx.hosts.Count('A', 42), 2);
  fx.List().FldMoveUp(a, 1, 0);
  fx.List().FldMoveBottom(c, 1, 0);
  EXPECT_EQ(Names(fx.List().UpdateInternalFieldList(0)), (V{u"A", u"B", u"C"}));
  EXPECT_EQ(fx.hosts.Count('A', 42), 2);
}

// Walks forward and back agree with the array after every kind of change, the last field
// included; a field listed twice is found at its first place until that place goes.
TEST(FieldList, WalksFollowMovesRemovalsAndAFieldListedTwice) {
  LabelFixture fx;
  CFieldList& list = fx.List();
  auto walk = [&list] {
    V forward, back;
    for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f)) forward.emplace_back(f->FieldName());
    for (CField* f = list.FldGetLastField(); f; f = list.FldGetPreviousField(f)) back.insert(back.begin(), f->FieldName());
    EXPECT_EQ(forward, back);
    EXPECT_EQ(forward, Names(list.UpdateInternalFieldList(CFieldList::kListOrder)));
    return forward;
  };
  CField* a = fx.Text(u"A");
  CField* b = fx.Text(u"B");
  CField* c = fx.Text(u"C");
  EXPECT_EQ(walk(), (V{u"A", u"B", u"C"}));
  list.FldMoveBottom(a, 1, 0);
  EXPECT_EQ(walk(), (V{u"B", u"C", u"A"}));
  list.FldMoveTop(a, 1, 0);
  list.FldMoveDown(c, 1, 0);  // C is last already
  list.FldMoveUp(c, 1, 0);
  EXPECT_EQ(walk(), (V{u"A", u"C", u"B"}));
  EXPECT_EQ(list.FldRemoveEx(b, 1, 0), 1);
  EXPECT_EQ(walk(), (V{u"A", u"C"}));
  EXPECT_EQ(list.FldExist(b), 0);
  list.FldAddEx(b, 0);
  list.FldAddEx(a, 0);  // listed twice: its first place counts (a walk by field would circle)
  EXPECT_EQ(Names(list.UpdateInternalFieldList(CFieldList::kListOrder)), (V{u"A", u"C", u"B", u"A"}));
  EXPECT_EQ(list.FldGetNextField(a), c);
  EXPECT_EQ(list.FldGetPreviousField(a), nullptr);
  EXPECT_EQ(list.FldGetNextField(b), a);
  EXPECT_EQ(list.FldRemoveEx(a, 1, 0), 1);
  EXPECT_EQ(walk(), (V{u"C", u"B", u"A"}));
  EXPECT_EQ(list.FldGetNextField(a), nullptr);
  EXPECT_EQ(list.FldGetPreviousField(a), b);
  EXPECT_EQ(list.GetCount(), 3u);
}

// Short and long lists walk alike: a walk goes on from where the last one stopped even when
// the field it stopped at left the list, moved, or was deleted with the list.
TEST(FieldList, WalksOfShortAndLongListsGoOnFromWhereTheyStopped) {
  for (int n : {3, 20}) {
    SCOPED_TRACE(n);
    LabelFixture fx;
    CFieldList& list = fx.List();
    std::vector<CField*> fields;
    V names;
    for (int i = 0; i < n; ++i) {
      names.push_back(u"F" + std::u16string(1, char16_t(u'a' + i)));
      fields.push_back(fx.Text(names.back().c_str()));
    }
    auto walk = [&list] {
      V out;
      for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f)) out.emplace_back(f->FieldName());
      return out;
    };
    EXPECT_EQ(walk(), names);
    CField* second = fields[1];
    EXPECT_EQ(list.FldGetNextField(fields[0]), second);  // the walk stops at the second
    EXPECT_EQ(list.FldRemoveEx(second, 1, 0), 1);
    names.erase(names.begin() + 1);
    EXPECT_EQ(list.FldGetNextField(second), nullptr);
    EXPECT_EQ(list.FldGetNextField(fields[0]), fields[2]);
    EXPECT_EQ(walk(), names);
    list.FldAddEx(second, 0);
    names.push_back(second->FieldName());
    EXPECT_EQ(list.FldGetNextField(fields[n - 1]), second);
    list.FldMoveTop(second, 1, 0);  // the walk stopped at it: it goes on from its new place
    names.insert(names.begin(), names.back());
    names.pop_back();
    EXPECT_EQ(list.FldGetNextField(second), fields[0]);
    EXPECT_EQ(list.FldGetNextField(fields[n - 1]), nullptr);
    EXPECT_EQ(walk(), names);
    EXPECT_EQ(list.FldGetNextField(fields[0]), fields[2]);
    // a whole walk inside each step of another: each goes on from its own field
    V outer;
    std::size_t innerWhole = 0;
    for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f)) {
      outer.emplace_back(f->FieldName());
      innerWhole += walk() == names ? 1 : 0;
    }
    EXPECT_EQ(outer, names);
    EXPECT_EQ(innerWhole, names.size());
    // the first field leaves the list after a walk began at it: the walk ends there
    ASSERT_EQ(list.FldGetFirstField(), second);
    EXPECT_EQ(list.FldRemoveEx(second, 1, 0), 1);
    EXPECT_EQ(list.FldGetNextField(second), nullptr);
    EXPECT_EQ(list.FldGetFirstField(), fields[0]);
    EXPECT_EQ(list.FldGetNextField(fields[0]), fields[2]);
    list.FldAddEx(second, 0);
    list.Clear();
    EXPECT_EQ(list.FldGetFirstField(), nullptr);
    EXPECT_EQ(list.GetCount(), 0u);
  }
}

// A run of adds without refresh leaves the arrays as they were until it is done.
TEST(FieldList, AddsWithoutRefreshShowWhenDone) {
  LabelFixture fx;
  CFieldList& list = fx.List();
  fx.Text(u"A");
  EXPECT_EQ(Names(list.CurrentArray()), V{u"A"});
  const int notices = fx.hosts.Count('A', 42);
  CField* b = new testsupport::TestTextField(fx.label.get(), u"B");
  CField* c = new testsupport::TestTextField(fx.label.get(), u"C", u"B");
  list.FldAddEx(c, 0, 0);
  list.FldAddEx(b, 0, 0);
  EXPECT_EQ(Names(list.CurrentArray()), V{u"A"});
  EXPECT_EQ(fx.label->GetNumberOfFields(), 1);
  list.AddsDone(1);
  EXPECT_EQ(Names(list.CurrentArray()), (V{u"A", u"B", u"C"}));
  EXPECT_EQ(fx.label->GetNumberOfFields(), 3);
  EXPECT_EQ(fx.hosts.Count('A', 42), notices + 1);
}

TEST(FieldList, MainSelectionTakesOverFromTheOldOne) {
  LabelFixture fx;
  CField* a = fx.Text(u"A");
  CField* b = fx.Text(u"B");
  CField* c = fx.Text(u"C");
  fx.List().FldSetFieldMainSelected(b);
  EXPECT_EQ(fx.List().FldGetFirstSelectedField(), b);
  fx.List().FldSetFieldSelected(a);
  EXPECT_EQ(fx.List().FldGetFirstSelectedField(), b);
  fx.List().FldSetFieldMainSelected(c);
  EXPECT_EQ(b->IsFieldSelected(), 1);
  EXPECT_EQ(c->IsFieldSelected(), 2);
  EXPECT_EQ(fx.List().FldGetNextSelectedField(a), b);
  EXPECT_EQ(fx.List().FldGetNextSelectedField(b), nullptr);
  fx.List().FldUnselectAllFields();
  EXPECT_EQ(fx.List().FldGetFirstSelectedField(), nullptr);
  EXPECT_EQ(fx.hosts.Codes('A'), (std::vector<int>{43, appif::kSelectionChanged}));
}

TEST(FieldList, NameOrdersAreNeverBuilt) {
  LabelFixture fx;
  fx.Text(u"A");
  EXPECT_EQ(fx.List().UpdateInternalFieldList(2), nullptr);
  EXPECT_EQ(fx.List().CurrentArray(), nullptr);
  EXPECT_EQ(fx.List().UpdateInternalFieldList(4), nullptr);
  EXPECT_EQ(fx.List().SetFieldTableSortOrder(0), 1);
  fx.List().FillCurrentTable();
  EXPECT_EQ(Names(fx.List().CurrentArray()), V{u"A"});
}

TEST(FieldList, ClearDestroysEveryFieldAndNotifies) {
  const int before = testsupport::TestFieldBase::live;
  LabelFixture fx;
  for (int i = 0; i < 3; ++i) fx.Text(u"X");
  fx.List().Clear();
  EXPECT_EQ(testsupport::TestFieldBase::live, before);
  EXPECT_EQ(fx.List().GetCount(), 0u);
  EXPECT_EQ(fx.hosts.Count('A', 42), 1);
  EXPECT_EQ(fx.label->GetNumberOfFields(), 0);
}

TEST(FieldBoarder, OutlinesTellLockedFieldsApart) {
  LabelFixture fx;
  auto* locked = new testsupport::TestRectField(fx.label.get(), RECT{10, 10, 40, 30});
  auto* plain = new testsupport::TestRectField(fx.label.get(), RECT{50, 10, 80, 30});
  auto* back = new testsupport::TestRectField(fx.label.get(), RECT{10, 50, 40, 70});
  locked->SetLocked(1);
  back->MoveFieldToSide(1);
  for (CField* f : {static_cast<CField*>(locked), static_cast<CField*>(plain), static_cast<CField*>(back)})
    fx.label->AddFieldEx(f, 0, 0);
  fx.List().FillCurrentTable();
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 100);
  HGDIOBJ old = SelectObject(dc, bitmap);
  PatBlt(dc, 0, 0, 100, 100, WHITENESS);
  CFieldBoarder boarder(fx.label.get(), &fx.label->Data());
  fx.label->Record().flags = kLabelViewFront;
  boarder.ShowLockedBorder(dc, 1, 1);
  EXPECT_EQ(GetPixel(dc, 25, 10), 0x0000FFu);  // red
  EXPECT_EQ(GetPixel(dc, 65, 10), 0xBD814Fu);  // blue-grey
  EXPECT_EQ(GetPixel(dc, 25, 50), 0xFFFFFFu);  // on the back, not shown
  EXPECT_EQ(GetPixel(dc, 25, 20), 0xFFFFFFu);  // inside stays
  fx.label->Record().flags = kLabelViewFront | kLabelViewBack;
  fx.List().FldSetFieldSelected(back);
  boarder.ShowLockedBorder(dc, 1, 0);
  EXPECT_EQ(GetPixel(dc, 25, 50), 0xFFFFFFu);  // selected, not asked for
  boarder.ShowLockedBorder(dc, 0, 1);
  EXPECT_EQ(GetPixel(dc, 25, 50), 0xBD814Fu);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}
