// The label's operations on its fields and the field base class's own members.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <type_traits>

#include "engine/core/setup/SetupBlock.h"
#include "platform/gdi/Gdi.h"
#include "engine/core/undo/UndoRedo.h"
#include "engine/label/model/FieldCopies.h"
#include "engine/label/model/FieldFactory.h"
#include "engine/core/util/WideText.h"
#include "engine/label/tests/LabelTestBase.h"

using labeltest::LabelFixture;
using testsupport::TestRectField;
using testsupport::TestTextField;

TEST(LabelFields, TypeNumbersWithoutAClassMakeNoField) {
  testsupport::RegisterTestFieldTypes();
  LabelFixture fx;
  for (int type : {-1, 0, 4, 19, 255}) EXPECT_EQ(fx.label->GetNewFieldFromType(type), nullptr) << type;
  std::unique_ptr<CField> text(fx.label->GetNewFieldFromType(kFieldText));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Record().fieldType, kFieldText);
  EXPECT_EQ(text->GetLabel(), fx.label.get());
  struct {
    int type, index;
  } used[] = {{1, 1}, {3, 3}, {4, -1}, {5, 4}, {18, 17}, {19, -1}, {0, 0}};
  for (auto& u : used) EXPECT_EQ(CLabel::GetFieldTypeUsedIndex(u.type), u.index) << u.type;
  // every type with a class has its own dense index
  std::set<int> indexes;
  for (const FieldTypeInfo& info : kFieldTypeTable) {
    SCOPED_TRACE(info.className);
    EXPECT_EQ(FindFieldType(info.number), &info);
    indexes.insert(CLabel::GetFieldTypeUsedIndex(info.number));
  }
  EXPECT_EQ(indexes.size(), 17u);
  EXPECT_EQ(*indexes.begin(), 1);
  EXPECT_EQ(*indexes.rbegin(), 17);
}

TEST(LabelFields, AddingWithUndoTurnsTheViewBoxIntoTheLabel) {
  struct Case {
    int viewRotation;
    RECT box;
    int rotation;
  } cases[] = {
      {0, {100, 50, 300, 90}, 0},
      {1, {50, 300, 90, 500}, 3},
      {2, {500, 510, 700, 550}, 2},
      {3, {710, 100, 750, 300}, 1},
  };
  for (const Case& c : cases) {
    LabelFixture fx(800, 600);
    fx.label->Extra().viewRotation = c.viewRotation;
    auto* f = new TestRectField(fx.label.get(), RECT{100, 50, 300, 90});
    ASSERT_EQ(fx.label->AddField(f, 1, 1), 1);
    const RECT& b = f->Record().box;
    EXPECT_EQ(b.left, c.box.left) << c.viewRotation;
    EXPECT_EQ(b.top, c.box.top) << c.viewRotation;
    EXPECT_EQ(b.right, c.box.right) << c.viewRotation;
    EXPECT_EQ(b.bottom, c.box.bottom) << c.viewRotation;
    EXPECT_EQ(f->Record().rotation, c.rotation) << c.viewRotation;
    EXPECT_EQ(fx.label->UndoRedo().UndoTop()->kind, URD_CREATE);
  }
  LabelFixture fx;
  EXPECT_EQ(fx.label->AddField(nullptr, 1, 1), 0);
  EXPECT_EQ(fx.label->AddFieldEx(nullptr, 1, 1), 0);
  EXPECT_FALSE(fx.label->UndoRedo().HaveUndo());
}

TEST(LabelFields, BoxResizedOutsideTheLabelMovesBackKeepingItsSize) {
  struct Case {
    RECT start;
    int first, second, rotation;
    RECT end;
  } cases[] = {
      {{10, 10, 50, 30}, 100, 20, 0, {10, 10, 110, 30}},
      {{10, 10, 50, 30}, 100, 20, 2, {0, 10, 100, 30}},  // left would be -50
      {{10, 10, 50, 30}, 100, 20, 1, {30, 10, 50, 110}},
      {{10, 10, 50, 30}, 100, 20, 3, {10, 0, 30, 100}},  // top would be -70
      // no quarter turn (a free angle, or out of range) sizes the box as upright
      {{10, 10, 50, 30}, 100, 20, 5, {10, 10, 110, 30}},
      {{10, 10, 50, 30}, 100, 20, -32768 + (30 << 2) + 1, {10, 10, 110, 30}},
  };
  for (const Case& c : cases) {
    RECT r = c.start;
    CField::UpdateFieldRect(&r, c.first, c.second, c.rotation);
    EXPECT_EQ(r.left, c.end.left) << c.rotation;
    EXPECT_EQ(r.top, c.end.top) << c.rotation;
    EXPECT_EQ(r.right, c.end.right) << c.rotation;
    EXPECT_EQ(r.bottom, c.end.bottom) << c.rotation;
  }
}

// A new width moves only the far edge along the writing; the box may then reach past the
// label (no move back as with a resize).
TEST(LabelFields, NewWidthMovesTheFarEdgeAlongTheWriting) {
  struct Case {
    int rotation;
    RECT end;
  } cases[] = {
      {0, {10, 10, 110, 30}}, {1, {10, 10, 50, 110}}, {2, {-50, 10, 50, 30}},
      {3, {10, -70, 50, 30}}, {6, {10, 10, 110, 30}}, {-1, {10, 10, 110, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    RECT r{10, 10, 50, 30};
    CField::NewWidthUpdateFieldRect(&r, 100, c.rotation);
    EXPECT_EQ(r.left, c.end.left);
    EXPECT_EQ(r.top, c.end.top);
    EXPECT_EQ(r.right, c.end.right);
    EXPECT_EQ(r.bottom, c.end.bottom);
  }
}

TEST(LabelFields, MovingTheFirstFieldForwardLeavesTheList) {
  LabelFixture fx;
  CField* a = fx.Text(u"A");
  CField* b = fx.Text(u"B");
  fx.List().FldSetFieldSelected(a);
  fx.label->MoveSelectedField(2);
  fx.label->MoveSelectedField(1);
  EXPECT_EQ(fx.List().FldGetFirstField(), a);
  fx.label->MoveSelectedField(3);
  EXPECT_EQ(fx.List().FldGetFirstField(), b);
  fx.label->MoveSelectedField(7);
  EXPECT_EQ(fx.List().FldGetFirstField(), b);
  EXPECT_EQ(fx.hosts.Count('A', 42), 0);
  EXPECT_FALSE(fx.label->UndoRedo().HaveUndo());
}

TEST(LabelFields, LockingRecordsOneCommand) {
  LabelFixture fx;
  CField* a = fx.Text(u"A");
  CField* b = fx.Text(u"B");
  CField* c = fx.Text(u"C");
  fx.List().FldSetFieldSelected(a);
  fx.List().FldSetFieldSelected(c);
  fx.label->LockSelectedFields(1);
  EXPECT_EQ(a->GetLocked(), 1);
  EXPECT_EQ(b->GetLocked(), 0);
  EXPECT_EQ(c->GetLocked(), 1);
  ASSERT_TRUE(fx.label->UndoRedo().Undo());
  EXPECT_EQ(a->GetLocked(), 0);
  EXPECT_EQ(c->GetLocked(), 0);
  EXPECT_FALSE(fx.label->UndoRedo().HaveUndo());
  fx.label->LockAllFields(1);
  EXPECT_EQ(b->GetLocked(), 1);
}

TEST(LabelFields, QueriesOverTheCurrentArray) {
  LabelFixture fx;
  TestTextField* a = fx.Text(u"A");
  TestTextField* b = fx.Text(u"B");
  TestTextField* c = fx.Text(u"C");
  b->SetDisabledPrint(1);
  c->dataType = kDataOperator;
  EXPECT_EQ(fx.label->CalcNoFieldToPrint(), 2);
  EXPECT_EQ(fx.label->GetInternalFieldNummber(b), 2);
  TestTextField outside(fx.label.get(), u"Z");
  EXPECT_EQ(fx.label->GetInternalFieldNummber(&outside), -1);
  EXPECT_EQ(fx.label->CheckVariableField(), 1);
  EXPECT_EQ(fx.label->pCheckAutoRepeat(), 1);
  a->changesDuringPrint = 1;
  EXPECT_EQ(fx.label->pCheckAutoRepeat(), 0);
  fx.label->MultiHilite_RemoveAll();
  EXPECT_EQ(b->hilites, 1);
  fx.label->Data().formatDefined = 0;
  EXPECT_EQ(fx.label->CheckVariableField(), 0);
  EXPECT_EQ(fx.label->pCheckAutoRepeat(), 0);
}

TEST(LabelFields, AutomaticSourcesEndInARing) {
  LabelFixture fx;
  // A takes from B, B from C, C from A: the question never ends by itself.
  fx.Text(u"A", u"B");
  fx.Text(u"B", u"C");
  TestTextField* c = fx.Text(u"C", u"A");
  int index = 0, automatic = 7, concatenated = 7;
  char16_t text[1000] = {};
  EXPECT_EQ(fx.label->bCheckIfOtherFieldsAreAuto(c, u"A", &index, &automatic, &concatenated, text), 0);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(automatic, 0);
  EXPECT_EQ(concatenated, 0);
  // an operator field at the end of the chain makes it automatic
  LabelFixture fy;
  fy.Text(u"A", u"B");
  TestTextField* b = fy.Text(u"B");
  b->dataType = kDataOperator;
  TestTextField* d = fy.Text(u"D", u"A+B");
  EXPECT_EQ(fy.label->bCheckIfOtherFieldsAreAuto(d, u"A+B", &index, &automatic, &concatenated, text), 0);
  EXPECT_EQ(automatic, 1);
  EXPECT_EQ(concatenated, 1);
}

TEST(FieldBase, DefaultsAndPlainMembers) {
  LabelFixture fx;
  TestRectField f(fx.label.get());
  EXPECT_EQ(f.GetRGBcolor(1), 0xFFFFFFu);
  EXPECT_EQ(f.GetBarType(), 0xFFFF);
  EXPECT_EQ(f.GetDatabaseNumber(), 255);
  EXPECT_EQ(f.GetFieldFont(), -1);
  EXPECT_EQ(f.OkToShowFieldBoarder(), 1);
  f.SetPrePrinted(1);
  EXPECT_EQ(f.SetPrePrinted(0), 1);
  EXPECT_EQ(f.SaveDataInFieldObject(u""), 1);
  auto* text = static_cast<const char16_t*>(plat::GlobalLock(f.Record().dataObject));
  EXPECT_EQ(std::u16string(text), u" ");
  plat::GlobalUnlock(f.Record().dataObject);
  f.MultiLineDeleteObject();
  EXPECT_EQ(f.Record().dataObject, nullptr);
  char16_t name[10], content[10];
  EXPECT_EQ(f.CheckIfFieldToBeLogged(name, 10, content, 10), 0);
  EXPECT_EQ(name[0], 0);
  tagFIELD record{};
  RECT flat{5, 6, 5, 6};
  CField::AddDefaultFieldInfo(&record, &flat);
  EXPECT_EQ(record.box.right, 6);
  EXPECT_EQ(record.box.bottom, 7);
  EXPECT_EQ(record.valid, 1);
}

TEST(FieldBase, VariableDataOfTheBase) {
  tagINIFILE_SETUPDATA setup{};
  setup.FORMCHAR_ACCEPTALL = u'*';
  setup.FORMCHAR_ALPHANUM = u'A';
  setup.FORMCHAR_SIGNEDDECDIGIT = u'S';
  setup.FORMCHAR_DECDIGIT = u'9';
  LabelFixture fx;
  fx.label->Data().setup = &setup;
  struct FormatField : TestTextField {
    using TestTextField::TestTextField;
    void GetFieldContentAndFormat(char16_t* c, char16_t* f, int) override {
      ovn::CopyStringW(c, u"x", 10);
      ovn::CopyStringW(f, format.c_str(), 10);
    }
    std::u16string format;
  } f(fx.label.get(), u"N");
  char16_t name[100], content[10], format[10];
  int freeEntry = -1;
  EXPECT_EQ(f.GetVariableFieldData(1, name, content, format, &freeEntry), 0);
  EXPECT_EQ(freeEntry, -1);
  struct {
    std::u16string format;
    int freeEntry;
  } cases[] = {{u"", 1}, {u"*AS", 1}, {u"99", 0}, {u"*9", 0}};
  for (auto& c : cases) {
    f.format = c.format;
    EXPECT_EQ(f.GetVariableFieldData(0, name, content, format, &freeEntry), 1);
    EXPECT_EQ(freeEntry, c.freeEntry) << std::string(c.format.begin(), c.format.end());
    EXPECT_EQ(std::u16string(name), u"N");
  }
}

TEST(FieldBase, CopiesNeverShareTheFieldsObjects) {
  static_assert(!std::is_copy_constructible_v<CField> && !std::is_copy_assignable_v<CField>);
  LabelFixture fx;
  TestRectField f(fx.label.get(), RECT{1, 2, 3, 4});
  f.SetFieldName(u"Box");
  ASSERT_EQ(f.SaveDataInFieldObject(u"data"), 1);
  f.FieldSetRotateObject(CreateBitmap(4, 4, 1, 1, nullptr));
  std::unique_ptr<CField> copy(f.CopyFieldWithoutObjects(fx.label.get()));
  EXPECT_EQ(std::u16string(copy->FieldName()), u"Box");
  EXPECT_EQ(copy->Record().box.right, 3);
  EXPECT_EQ(copy->Record().dataObject, nullptr);
  EXPECT_EQ(copy->FieldGetRotateObject(), nullptr);
  EXPECT_NE(f.FieldGetRotateObject(), nullptr);
  f.MultiLineDeleteObject();
}

namespace {
// A kind on the shared copy steps: one member of its own, a content copy that refuses an
// original without it, a clone that refuses when the original says so.
class CopiedKindField : public CFieldCopies<CopiedKindField, TestRectField> {
 public:
  using CFieldCopies::CFieldCopies;
  int number = 0;
  bool refuseClone = false;
  int modified = 0, contentCopies = 0;

 private:
  friend class CFieldCopies<CopiedKindField, TestRectField>;
  void CopyKindMembers(const CopiedKindField& other) {
    number = other.number;
    refuseClone = other.refuseClone;
  }
  void ModifyFrom(CopiedKindField& other) {
    ++modified;
    TakeMembersKeepingLabel(other);
  }
  int CopyContentFrom(CopiedKindField& other) {
    ++contentCopies;
    TakeMembersKeepingLabel(other);
    return other.number ? 1 : 0;
  }
  int CloneContentFrom(CopiedKindField& original) { return original.refuseClone ? 0 : 1; }
};
}  // namespace

TEST(FieldCopies, CopiesTakeOnlyAnotherFieldOfTheirKindAndDropARefusedClone) {
  LabelFixture fx, other;
  CopiedKindField f(fx.label.get(), RECT{1, 2, 3, 4});
  f.number = 7;
  f.SetFieldName(u"Src");
  TestRectField rect(fx.label.get());
  // the kind to copy from: never the field itself, never another kind
  EXPECT_EQ(f.CopyContentAndDataObjects(&f), 0);
  EXPECT_EQ(f.CopyContentAndDataObjects(&rect), 0);
  EXPECT_EQ(f.CopyContentAndDataObjects(nullptr), 0);
  f.CopyModifiedField(&f);
  f.CopyModifiedField(&rect);
  EXPECT_EQ(f.contentCopies + f.modified, 0);
  CopiedKindField same(other.label.get());
  EXPECT_EQ(same.CopyContentAndDataObjects(&f), 1);
  EXPECT_EQ(same.number, 7);
  EXPECT_EQ(same.GetLabel(), other.label.get()) << "a content copy stays on its own label";
  CopiedKindField empty(fx.label.get());
  EXPECT_EQ(same.CopyContentAndDataObjects(&empty), 0) << "the kind's refusal is the answer";
  same.CopyModifiedField(&f);
  EXPECT_EQ(same.modified, 1);

  // a copy holds the common and own members and belongs to the label it is made for
  std::unique_ptr<CField> copy(f.CopyFieldWithoutObjects(other.label.get()));
  auto* c = dynamic_cast<CopiedKindField*>(copy.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->number, 7);
  EXPECT_EQ(std::u16string(c->FieldName()), u"Src");
  EXPECT_EQ(c->Record().box.right, 3);
  EXPECT_EQ(c->GetLabel(), other.label.get());
  std::unique_ptr<CField> kept(f.CloneField(fx.label.get()));
  EXPECT_NE(dynamic_cast<CopiedKindField*>(kept.get()), nullptr);
  // a refused clone is deleted: the count of live test fields stays level
  f.refuseClone = true;
  const int live = testsupport::TestFieldBase::live;
  EXPECT_EQ(f.CloneField(fx.label.get()), nullptr);
  EXPECT_EQ(testsupport::TestFieldBase::live, live);
}

TEST(LabelFields, ApplicationWithoutAHostMakesLabelsOfTheModel) {
  RegisterLabelCreator();
  CAppIf app(nullptr, nullptr);
  std::unique_ptr<ILabel> label(app.CreateNewLabel(nullptr));
  ASSERT_NE(label, nullptr);
  auto* made = dynamic_cast<CLabel*>(label.get());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->IsFormatDefined(), 1);
  EXPECT_EQ(made->GetAppIf(), &app);
  CAppIf::SetLabelCreator(nullptr);
}

TEST(LabelFields, LabelsOfOtherThreadsKeepTheirOwnSourceDepth) {
  // Two labels asked at once on two threads (as the server does for two clients) give the
  // answers each gives alone.
  auto ask = [](int rounds, int* failures) {
    LabelFixture fx;
    fx.Text(u"A", u"B");
    TestTextField* b = fx.Text(u"B", u"A");
    TestTextField* op = fx.Text(u"O");
    op->dataType = kDataOperator;
    TestTextField* d = fx.Text(u"D", u"O");
    for (int i = 0; i < rounds; ++i) {
      int index = 0, automatic = 0, concatenated = 0;
      fx.label->bCheckIfOtherFieldsAreAuto(b, u"A", &index, &automatic, &concatenated, nullptr);
      if (automatic != 0 || index != 0) ++*failures;
      fx.label->bCheckIfOtherFieldsAreAuto(d, u"O", &index, &automatic, &concatenated, nullptr);
      if (automatic != 1 || index != 2) ++*failures;
    }
  };
  int failures[2] = {0, 0};
  std::thread first(ask, 2000, &failures[0]);
  std::thread second(ask, 2000, &failures[1]);
  first.join();
  second.join();
  EXPECT_EQ(failures[0], 0);
  EXPECT_EQ(failures[1], 0);
}
