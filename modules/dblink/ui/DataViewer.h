// The records of a connection's query as a grid, read in chunks: the first 200 at once,
// the rest on request (the request can be stopped while rows arrive, keeping what was
// read). Values show raw or formatted by each column's format; the raw values of the
// selected record go to the owner as sample values.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <QWidget>

class DbConSession;
class ConnectionSettings;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class CMyListCtrl;
}

namespace dblink {

class RowSource;

class DataViewer : public QWidget {
 public:
  static constexpr int kFirstChunk = 200;
  static constexpr int kCountStep = 500;

  DataViewer(DbConSession& session, ConnectionSettings& settings, QWidget* parent = nullptr);

  // The records the owner holds open on the connection's query (not owned).
  void SetRows(RowSource* rows) { recordset_ = rows; }
  // Reset: from the first record, at most the first chunk, with new titles. Without reset:
  // every record not read yet. Sample: the first record's values go to the owner.
  void FillRows(bool reset, bool sample);
  void OnShowFormatted();
  void OnReadRemaining();
  // Ends a running read after the row being read (the button, or Escape).
  void StopReading() { stopWanted_ = true; }
  // The values of a read record, raw, as the owner's sample values.
  void SendSampleRow(int row);
  // Retitles one grid column (column 0 holds the record numbers).
  void SetColumnTitle(int gridColumn, const QString& title);

  ui::CMyListCtrl* Grid() const { return grid_; }
  // The grid's contents without the list's own header.
  int RowCount() const;
  int ColumnCount() const;
  QString CellText(int row, int column) const;
  QString ColumnTitle(int column) const;
  void SelectRow(int row);
  QCheckBox* FormattedBox() const { return formatted_; }
  QPushButton* ReadButton() const { return readButton_; }
  QLineEdit* CountField() const { return count_; }
  int RecordsRead() const { return recordsRead_; }
  int Total() const { return total_; }
  bool Reading() const { return reading_; }

  std::function<void(const std::vector<std::u16string>&)> onSampleValues;
  // The caption of the owner's browse frame, with the total.
  std::function<void(const QString&)> onTotal;
  // Every time the count field changes (while reading too).
  std::function<void(int)> onCount;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void ShowCount(int n);
  void AnnounceTotal();

  DbConSession& session_;
  ConnectionSettings& settings_;
  RowSource* recordset_ = nullptr;
  ui::CMyListCtrl* grid_;
  QCheckBox* formatted_;
  QPushButton* readButton_;
  QLabel* countLabel_;
  QLineEdit* count_;
  int columns_ = 0;
  int total_ = 0;
  bool totalKnown_ = false;
  int recordsRead_ = 0;
  bool reading_ = false;
  bool stopWanted_ = false;
  std::vector<std::vector<std::u16string>> raw_;  // the raw values of every row read
};

}  // namespace dblink
