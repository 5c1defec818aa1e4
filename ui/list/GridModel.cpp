#include "ui/list/GridModel.h"

namespace ui {

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(rows.size())) return {};
  if (role == Qt::DisplayRole) return Text(index.row(), index.column());
  if (role == Qt::TextAlignmentRole && index.column() < int(aligns.size()))
    return QVariant::fromValue(aligns[std::size_t(index.column())] | Qt::AlignVCenter);
  return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < int(headers.size()))
    return headers[std::size_t(section)];
  if (o == Qt::Horizontal && role == Qt::TextAlignmentRole && section >= 0 && section < int(aligns.size()))
    return QVariant::fromValue(aligns[std::size_t(section)] | Qt::AlignVCenter);
  return {};
}

void GridModel::InsertColumn(int index, const QString& text, Qt::Alignment align) {
  index = std::clamp(index, 0, int(headers.size()));
  beginInsertColumns({}, index, index);
  headers.insert(headers.begin() + index, text);
  aligns.insert(aligns.begin() + index, align);
  for (Row& r : rows)
    if (int(r.cells.size()) > index) r.cells.insert(r.cells.begin() + index, QString());
  endInsertColumns();
}

void GridModel::RemoveColumn(int index) {
  if (index < 0 || index >= int(headers.size())) return;
  beginRemoveColumns({}, index, index);
  headers.erase(headers.begin() + index);
  aligns.erase(aligns.begin() + index);
  for (Row& r : rows)
    if (int(r.cells.size()) > index) r.cells.erase(r.cells.begin() + index);
  endRemoveColumns();
}

int GridModel::InsertRow(int row, const QString& text) {
  row = std::clamp(row, 0, int(rows.size()));
  beginInsertRows({}, row, row);
  Row r;
  r.cells.push_back(text);
  r.data = std::make_unique<CMyListCtrl::ItemData>();
  rows.insert(rows.begin() + row, std::move(r));
  endInsertRows();
  return row;
}

void GridModel::RemoveRow(int row) {
  if (row < 0 || row >= int(rows.size())) return;
  beginRemoveRows({}, row, row);
  rows.erase(rows.begin() + row);
  endRemoveRows();
}

void GridModel::Clear() {
  beginResetModel();
  rows.clear();
  endResetModel();
}

bool GridModel::SetText(int row, int column, const QString& text) {
  if (row < 0 || row >= int(rows.size()) || column < 0 || column >= int(headers.size())) return false;
  auto& cells = rows[std::size_t(row)].cells;
  if (int(cells.size()) <= column) cells.resize(std::size_t(column) + 1);
  cells[std::size_t(column)] = text;
  emit dataChanged(index(row, column), index(row, column));
  return true;
}

QString GridModel::Text(int row, int column) const {
  if (row < 0 || row >= int(rows.size()) || column < 0) return {};
  const auto& cells = rows[std::size_t(row)].cells;
  return column < int(cells.size()) ? cells[std::size_t(column)] : QString();
}

void GridModel::Reorder(const std::vector<int>& order) {
  emit layoutAboutToBeChanged();
  std::vector<Row> next;
  next.reserve(rows.size());
  for (int i : order) next.push_back(std::move(rows[std::size_t(i)]));
  rows = std::move(next);
  emit layoutChanged();
}

}  // namespace ui
