// The view's side of the auto list: one item per visible row, texts from the list's rows.
#pragma once
#include <QAbstractTableModel>

namespace ui {

class CListCtrlAuto;

class AutoModel : public QAbstractTableModel {
 public:
  explicit AutoModel(CListCtrlAuto* list);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;

  // The list changed its rows or columns in a way the view must read again.
  void Reset() {
    beginResetModel();
    endResetModel();
  }
  void BeginInsertRow(int row) { beginInsertRows({}, row, row); }
  void EndInsertRow() { endInsertRows(); }
  void BeginRemoveRow(int row) { beginRemoveRows({}, row, row); }
  void EndRemoveRow() { endRemoveRows(); }
  void BeginInsertColumn(int c) { beginInsertColumns({}, c, c); }
  void EndInsertColumn() { endInsertColumns(); }
  void RowChanged(int row);
  void LayoutAboutToChange() { emit layoutAboutToBeChanged(); }
  void LayoutChanged() { emit layoutChanged(); }

 private:
  CListCtrlAuto* list_;
};

}  // namespace ui
