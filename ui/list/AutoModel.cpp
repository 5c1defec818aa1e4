/*
 * Answers the Qt view's questions from the list's current rows and columns and keeps no copy, so
 * list changes have to be announced to the view.
 */
#include "ui/list/AutoModel.h"

#include "ui/list/AutoListCtrl.h"

namespace ui {

AutoModel::AutoModel(CListCtrlAuto* list) : QAbstractTableModel(list), list_(list) {}

// View row numbers go to the list unchanged, so the shown rows have to be its rows 0 to
// GetItemCount() - 1.
int AutoModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : list_->GetItemCount(); }
int AutoModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : list_->GetColumnCount(); }

QVariant AutoModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return list_->GetItemText(index.row(), index.column());
  if (role == Qt::DecorationRole && index.column() == 0 && list_->showCheckMarks) {
    const CListCtrlAuto::CRowData* r = list_->Row(index.row());
    // A row the list can't supply gets the unchecked picture.
    return r && r->item.checked ? list_->checkOn_ : list_->checkOff_;
  }
  if (role == Qt::TextAlignmentRole && index.column() < list_->GetColumnCount())
    return QVariant::fromValue(list_->columns_[std::size_t(index.column())].align | Qt::AlignVCenter);
  return {};
}

QVariant AutoModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || section < 0 || section >= list_->GetColumnCount()) return {};
  if (role == Qt::DisplayRole) return list_->columns_[std::size_t(section)].header;
  return {};
}

// Without columns, max keeps the right edge at 0 instead of -1.
void AutoModel::RowChanged(int row) { emit dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1))); }

}  // namespace ui
