// The field status list fed by a real text field through the label's host interface: which
// rows open an editor, positions in both directions, the sign, undo, and a refused value.
#include <gtest/gtest.h>

#include <QTest>

#include "designer/labeldialogs/FieldStatusList.h"
#include "designer/labeldialogs/tests/LabelFixture.h"
#include "engine/core/hostif/HostBlock.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/undo/UndoRedo.h"
#include "engine/fields/FldText.h"
#include "engine/fields/FldSingleLineText.h"
#include "ui/list/MyListCtrl.h"
#include "ui/widgets/EditFieldName.h"

namespace {

using designer::CDlgDisplayFieldStatus;

struct StatusList : dialogtest::DesignerLabel {
  StatusList() : list(*d.host) {
    RegisterTextFieldTypes();
    d.state->setup.Data().Metric = 1;
    hosts.guiHost.OnCall([this](int code, tagHOSTBLOCK* block, HostWord*) {
      if (code == guiif::kSetFieldProperty && block)
        list.SetRow(int(block->w[0]), QString::fromStdU16String(reinterpret_cast<const char16_t*>(block->w[1])),
                    QString::fromStdU16String(reinterpret_cast<const char16_t*>(block->w[2])), block->w[3] != 0);
      return false;
    });
    field = new CFldText(label.get());
    field->SetFieldName(u"Price");
    field->Record().box = RECT{50, 20, 250, 80};
    label->AddFieldEx(field, 0, 0);
    field->SetFieldSelected(1);
    list.SetLabel(label.get());
    list.onRedraw = [this] { ++redraws; };
    field->UpdateStatusWindow();
    list.ResizeList();
    list.show();
  }
  CDlgDisplayFieldStatus list;
  CField* field;
  int redraws = 0;
};

TEST(FieldStatusList, OnlyEditableRowsOpenAnEditor) {
  StatusList s;
  ui::CMyListCtrl* table = s.list.List();
  ASSERT_GT(table->GetItemCount(), CDlgDisplayFieldStatus::kRowCentreY);
  for (int row : {0, 3, 4, 7, 8}) EXPECT_TRUE(s.list.RowEditable(row)) << row;
  for (int row : {1, 2}) {
    EXPECT_FALSE(s.list.RowEditable(row)) << row;
    EXPECT_FALSE(table->BeginEdit(row, 1, false)) << row;
    EXPECT_FALSE(table->Editing());
  }
  // the property column never opens
  EXPECT_FALSE(table->BeginEdit(3, 0, false));
  // an edit of X through the in-place edit 1105 moves the field
  ASSERT_TRUE(table->BeginEdit(3, 1, false));
  EXPECT_EQ(table->Editor(), s.list.Editor());
  EXPECT_EQ(s.list.Editor()->objectName(), "c1105");
  EXPECT_EQ(s.list.Editor()->mode, ui::CEditFieldName::kNumber);
  s.list.Editor()->setText("10.0");
  table->EndEdit(1);
  EXPECT_FALSE(table->Editing());
  EXPECT_EQ(s.field->Record().box.left, 100);
  EXPECT_EQ(s.list.RowValue(3), "10.0");
  EXPECT_EQ(s.list.RowValue(7), "20.0");
  // Escape changes nothing
  ASSERT_TRUE(table->BeginEdit(3, 1, false));
  s.list.Editor()->setText("40.0");
  table->EndEdit(0);
  EXPECT_EQ(s.field->Record().box.left, 100);
  EXPECT_EQ(s.list.RowValue(3), "10.0");
  // the name row takes the name filter
  ASSERT_TRUE(table->BeginEdit(0, 1, false));
  EXPECT_EQ(s.list.Editor()->mode, ui::CEditFieldName::kName);
  table->EndEdit(0);
}

TEST(FieldStatusList, XAndCentreXMoveEachOtherAndOneUndoRestores) {
  StatusList s;
  EXPECT_EQ(s.list.RowValue(3), "5.0");
  EXPECT_EQ(s.list.RowValue(7), "15.0");
  s.list.ApplyValue(3, "10.0");
  EXPECT_EQ(s.field->Record().box.left, 100);
  EXPECT_EQ(s.field->Record().box.right, 300);
  EXPECT_EQ(s.list.RowValue(3), "10.0");
  EXPECT_EQ(s.list.RowValue(7), "20.0");
  EXPECT_EQ(s.redraws, 1);
  s.list.ApplyValue(7, "30.0");
  EXPECT_EQ(s.field->Record().box.left, 200);
  EXPECT_EQ(s.list.RowValue(3), "20.0");
  s.label->UndoRedo().Undo();
  EXPECT_EQ(s.field->Record().box.left, 100);
  s.label->UndoRedo().Undo();
  EXPECT_EQ(s.field->Record().box.left, 50);
  EXPECT_FALSE(s.label->UndoRedo().HaveUndo());
}

TEST(FieldStatusList, ANegativePositionShowsItsSign) {
  StatusList s;
  s.field->Record().box = RECT{-15, -250, 185, -190};
  s.field->UpdateStatusWindow();
  EXPECT_EQ(s.list.RowValue(3), "-1.5");
  EXPECT_EQ(s.list.RowValue(4), "-25.0");
}

TEST(FieldStatusList, ARefusedValueShowsTheFieldsValueAndLeavesNoUndoPoint) {
  StatusList s;
  s.list.ApplyValue(3, "12.34");  // two decimals on a millimetre label
  EXPECT_EQ(s.field->Record().box.left, 50);
  EXPECT_EQ(s.list.RowValue(3), "5.0");
  EXPECT_FALSE(s.label->UndoRedo().HaveUndo());
  EXPECT_EQ(s.redraws, 0);
  auto* other = new CFldText(s.label.get());
  other->SetFieldName(u"Other");
  s.label->AddFieldEx(other, 0, 0);
  s.list.ApplyValue(0, "OTHER");
  EXPECT_EQ(s.list.RowValue(0), "Price");
  EXPECT_FALSE(s.label->UndoRedo().HaveUndo());
}

}  // namespace
