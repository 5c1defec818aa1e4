// The column configuration: one row per column definition of the connection, with a sample
// value raw and formatted, and the format, alias and custom setting edited in the cell.
// Rows move to change the column order (not in query mode). Every change acts on the
// settings' column list; the owner is told so that its data view follows.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QWidget>

class DbConSession;
class ConnectionSettings;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class CMyListCtrl;
class FormatCellEditor;
}  // namespace ui

namespace dblink {

// A result column and the table it comes from.
struct FieldTable {
  std::u16string column;
  std::u16string table;
};

class ColumnConfig : public QWidget {
 public:
  static constexpr int kSampleLength = 80;
  enum Column { kName = 0, kSample, kFormatted, kFormat, kAlias, kCustom };

  ColumnConfig(DbConSession& session, ConnectionSettings& settings, std::vector<FieldTable> fields,
               QWidget* parent = nullptr);

  void FillColumnList();
  void ShowSampleValues(const std::vector<std::u16string>& values);
  void MoveRow(int row, int to);
  void UpdateMoveButtons();
  bool SeveralTables() const { return severalTables_; }
  bool QueryMode() const;

  ui::CMyListCtrl* List() const { return list_; }
  ui::FormatCellEditor* FormatEditor() const { return formatEditor_; }
  QLineEdit* AliasEdit() const { return aliasEdit_; }
  QComboBox* CustomCombo() const { return customCombo_; }
  QPushButton* MoveButton(int which) const { return move_[which]; }  // 0 top, 1 up, 2 down, 3 bottom

  // The owner's work: reopen and refill the view (formats or order changed), retitle one
  // view column (an alias changed).
  std::function<void()> onUpdateDisplay;
  std::function<void(int row, const QString& alias)> onChangeColumnName;

 private:
  int OnStartCellEdit(QWidget** editor, int row, int column, QString* text);
  int OnEndCellEdit(QWidget** editor, int row, int column, QString* text, int accept);
  bool IsValueInOtherRow(int row, int column, const QString& value) const;
  std::u16string TableOfColumn(const std::u16string& column) const;
  void OnMove(int which);
  void LayoutHint();

  DbConSession& session_;
  ConnectionSettings& settings_;
  std::vector<FieldTable> fields_;
  std::vector<std::u16string> sampleValues_;
  ui::CMyListCtrl* list_;
  ui::FormatCellEditor* formatEditor_;
  QLineEdit* aliasEdit_;
  QComboBox* customCombo_ = nullptr;
  QLabel* hint_;
  QPushButton* move_[4];
  bool severalTables_ = false;
  bool editing_ = false;
};

}  // namespace dblink
