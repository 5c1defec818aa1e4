// The rows of the grid list: cell texts, and the owner's item data per row.
#pragma once
#include <QAbstractTableModel>
#include <memory>
#include <vector>

#include "ui/list/MyListCtrl.h"

namespace ui {

class GridModel : public QAbstractTableModel {
 public:
  struct Row {
    std::vector<QString> cells;
    std::unique_ptr<CMyListCtrl::ItemData> data;
  };

  using QAbstractTableModel::QAbstractTableModel;
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(headers.size()); }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;

  void InsertColumn(int index, const QString& text, Qt::Alignment align);
  void RemoveColumn(int index);
  int InsertRow(int row, const QString& text);
  void RemoveRow(int row);
  void Clear();
  bool SetText(int row, int column, const QString& text);
  QString Text(int row, int column) const;
  // Puts the rows into the given order (order[i] is the old index of the new row i).
  void Reorder(const std::vector<int>& order);

  std::vector<QString> headers;
  std::vector<Qt::Alignment> aligns;
  std::vector<Row> rows;
};

}  // namespace ui
