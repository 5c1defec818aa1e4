#include "designer/fieldpages/FieldStatusPane.h"

#include <QVBoxLayout>

#include "designer/labeldialogs/FieldStatusList.h"
#include "ui/list/MyListCtrl.h"

namespace designer {

CFieldStatusView::CFieldStatusView(const DialogHost& host, std::function<bool()> editLocked,
                                   std::function<bool()> hasCurrentField, QWidget* parent)
    : QWidget(parent), editLocked_(std::move(editLocked)), hasCurrentField_(std::move(hasCurrentField)) {
  setObjectName("fieldStatusPane");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  dialog_ = new CDlgDisplayFieldStatus(host, this);
  layout->addWidget(dialog_);
  layout->addStretch(1);
  ResetStatusList();
}

bool CFieldStatusView::ListShown() const { return !dialog_->List()->isHidden(); }

void CFieldStatusView::ResetStatusList() {
  dialog_->List()->setVisible(hasCurrentField_ && hasCurrentField_());
  dialog_->ClearRows();
  for (int row = 0; row < kResetRows; ++row) dialog_->SetRow(row, {}, {}, false);
  rows_ = kResetRows;
  dialog_->ResizeList();
}

void CFieldStatusView::SetStatusItem(int row, const std::u16string& property, const std::u16string& value,
                                     bool editable) {
  if (row < 0 || row >= kRowLimit) return;
  if (row >= rows_) {
    if (property.empty()) return;
    for (int r = rows_; r < row; ++r) dialog_->SetRow(r, {}, {}, false);
    rows_ = row + 1;
    dialog_->SetRow(row, {}, {}, false);
    dialog_->ResizeList();
  }
  dialog_->List()->setVisible(true);
  std::u16string shown = value;
  if (row == kTypeRow && shown.compare(0, 2, u"::") == 0) shown = shown.size() > 4 ? shown.substr(4) : std::u16string();
  const bool canEdit = editable && !(editLocked_ && editLocked_());
  dialog_->SetRow(row, QString::fromStdU16String(property), QString::fromStdU16String(shown), canEdit);
}

}  // namespace designer
