#include "designer/datadialogs/database/RecordTable.h"

namespace designer {

int CellNumber(const QString& text) {
  const QString t = text.trimmed();
  int n = 0, i = 0;
  for (; i < t.size() && t[i].isDigit() && n < 100000000; ++i) n = n * 10 + t[i].digitValue();
  return n;
}

void RecordTableModel::Setup(const QStringList& fieldHeaders, bool quantityColumn, bool checkable,
                             int defaultQuantity) {
  beginResetModel();
  headers_ = fieldHeaders;
  quantityColumn_ = quantityColumn;
  checkable_ = checkable;
  defaultQuantity_ = defaultQuantity > 0 ? defaultQuantity : 1;
  rows_.clear();
  endResetModel();
}

void RecordTableModel::SetLeadingHeaders(const QString& record, const QString& quantity) {
  if (!record.isEmpty()) recordHeader_ = record;
  if (!quantity.isEmpty()) quantityHeader_ = quantity;
}

void RecordTableModel::Append(std::vector<RecordRow> rows) {
  if (rows.empty()) return;
  beginInsertRows({}, int(rows_.size()), int(rows_.size() + rows.size()) - 1);
  for (RecordRow& r : rows) {
    if (quantityColumn_ && r.quantity.isEmpty()) r.quantity = QString::number(defaultQuantity_);
    rows_.push_back(std::move(r));
  }
  endInsertRows();
}

void RecordTableModel::Clear() {
  beginResetModel();
  rows_.clear();
  endResetModel();
}

int RecordTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int RecordTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : Leading() + int(headers_.size());
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(rows_.size())) return {};
  const RecordRow& r = rows_[std::size_t(index.row())];
  const int c = index.column();
  if (role == Qt::CheckStateRole) return checkable_ && c == 0 ? QVariant(r.check) : QVariant();
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  if (c == 0) return r.record + 1;
  if (quantityColumn_ && c == 1) return r.quantity;
  const std::size_t field = std::size_t(c - Leading());
  return field < r.values.size() ? r.values[field] : QString();
}

bool RecordTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.row() >= int(rows_.size())) return false;
  RecordRow& r = rows_[std::size_t(index.row())];
  if (role == Qt::CheckStateRole && checkable_ && index.column() == 0) {
    r.check = static_cast<Qt::CheckState>(value.toInt());
  } else if (role == Qt::EditRole && quantityColumn_ && index.column() == 1) {
    r.quantity = value.toString();
  } else {
    return false;
  }
  emit dataChanged(index, index, {role});
  return true;
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (checkable_ && index.column() == 0) f |= Qt::ItemIsUserCheckable;
  if (quantityColumn_ && index.column() == 1) f |= Qt::ItemIsEditable;
  return f;
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  if (section == 0) return recordHeader_;
  if (quantityColumn_ && section == 1) return quantityHeader_;
  const int field = section - Leading();
  return field >= 0 && field < headers_.size() ? headers_[field] : QVariant();
}

void RecordFilter::SetSearch(const QString& text) {
  search_ = text;
  invalidateFilter();
}

bool RecordFilter::filterAcceptsRow(int row, const QModelIndex&) const {
  if (search_.isEmpty()) return true;
  const auto* model = static_cast<const RecordTableModel*>(sourceModel());
  const RecordRow& r = model->Rows()[std::size_t(row)];
  for (const QString& v : r.values)
    if (v.contains(search_, Qt::CaseInsensitive)) return true;
  return false;
}

bool RecordFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const auto* model = static_cast<const RecordTableModel*>(sourceModel());
  if (left.column() < model->Leading())
    return CellNumber(left.data().toString()) < CellNumber(right.data().toString());
  return QString::compare(left.data().toString(), right.data().toString(), Qt::CaseInsensitive) < 0;
}

}  // namespace designer
