// The records of the table viewer as a model: each row holds its record number, its check
// state, the quantity typed for it and its values, one per shown column, as they came from
// the label's database. A search only hides rows (RecordFilter), so checks and typed
// quantities outlive it.
#pragma once
#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <vector>

namespace designer {

struct RecordRow {
  int record = 0;  // 0-based
  Qt::CheckState check = Qt::Unchecked;
  QString quantity;  // typed into the quantity column
  std::vector<QString> values;
};

class RecordTableModel : public QAbstractTableModel {
 public:
  // `quantityColumn`: column 1 holds the number of labels per record; `checkable`: column 0
  // carries the check boxes; `defaultQuantity` fills the quantity of a new row.
  void Setup(const QStringList& fieldHeaders, bool quantityColumn, bool checkable, int defaultQuantity);
  void Append(std::vector<RecordRow> rows);
  void Clear();
  int Leading() const { return quantityColumn_ ? 2 : 1; }
  std::vector<RecordRow>& Rows() { return rows_; }
  const std::vector<RecordRow>& Rows() const { return rows_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void SetLeadingHeaders(const QString& record, const QString& quantity);

 private:
  QStringList headers_;
  QString recordHeader_ = "Record", quantityHeader_ = "Quantity";
  bool quantityColumn_ = false;
  bool checkable_ = false;
  int defaultQuantity_ = 1;
  std::vector<RecordRow> rows_;
};

// Shows the rows one of whose values holds the search text, without regard to case.
class RecordFilter : public QSortFilterProxyModel {
 public:
  void SetSearch(const QString& text);
  const QString& Search() const { return search_; }

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override;
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

 private:
  QString search_;
};

// A cell's number of labels: its leading digits, 0 when it has none.
int CellNumber(const QString& text);

}  // namespace designer
