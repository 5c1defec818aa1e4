// The rows of the selected field in the field status pane, on the shared grid list: property
// names and values, some of them editable in place. A typed value goes to the field at once; the field records
// its own undo point when it takes the value, and a value it refuses leaves the row
// showing the field's real value.
#pragma once
#include <QWidget>

#include <functional>
#include <vector>

class CField;
class CLabel;

namespace ui {
class CEditFieldName;
class CMyListCtrl;
}  // namespace ui

namespace designer {

class DialogHost;

class CDlgDisplayFieldStatus : public QWidget {
 public:
  static constexpr int kDialogId = 472;
  // Rows the position logic knows.
  static constexpr int kRowName = 0, kRowX = 3, kRowY = 4, kRowWidth = 5, kRowHeight = 6, kRowCentreX = 7,
                       kRowCentreY = 8;
  explicit CDlgDisplayFieldStatus(const DialogHost& host, QWidget* parent = nullptr);

  // The label of the active view (null: none).
  void SetLabel(CLabel* label) { label_ = label; }
  // A row as the field fills it: its property name, value and whether it may be edited.
  void SetRow(int row, const QString& name, const QString& value, bool editable);
  void ClearRows();
  // Fits the list's height to its rows.
  void ResizeList();
  QString RowValue(int row) const;
  bool RowEditable(int row) const;
  ui::CMyListCtrl* List() const { return list_; }
  ui::CEditFieldName* Editor() const { return edit_; }

  // Applies a typed value to the row (what a confirmed in-place edit does).
  void ApplyValue(int row, const QString& text);

  // The view redraws; the document is marked modified.
  std::function<void()> onRedraw, onModified;

 private:
  QString Length(int mm10) const;
  // Shows the field's own value in a row the list knows; false for other rows.
  bool ShowFieldValue(CField& field, int row);
  int OnBeginValueEdit(int row, int column);
  int OnEndValueEdit(int row, int column, const QString& text, int accept);

  const DialogHost& host_;
  CLabel* label_ = nullptr;
  ui::CMyListCtrl* list_;
  ui::CEditFieldName* edit_;
  std::vector<bool> editable_;
  bool applying_ = false;
};

}  // namespace designer
