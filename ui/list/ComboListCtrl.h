// The grid list edited in place by a click: an edit box or a drop-down list over the cell,
// chosen per column and per cell, with the characters the edit may take. A click edits only
// the focused row and never with Shift or Ctrl held; a click beside every cell does nothing
// at all. Every edit that ends, an abandoned one included (its old text restored), is told
// to the owner.
#pragma once
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>

#include <functional>
#include <set>
#include <map>
#include <utility>

#include "ui/list/MyListCtrl.h"

namespace ui {

class CComboListCtrl;

// The edit box over a cell: refuses a typed character outside the grid's allowed ones with
// the warning sound, and a paste holding one such character whole.
class CInPlaceEdit : public QLineEdit {
 public:
  explicit CInPlaceEdit(CComboListCtrl* grid);
  void SetAllowed(const QString& allowed);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  CComboListCtrl* grid_;
  QString allowed_;
};

class CInPlaceCombo : public QComboBox {
 public:
  explicit CInPlaceCombo(CComboListCtrl* grid);

 protected:
  void focusOutEvent(QFocusEvent* e) override;
  void hidePopup() override;

 private:
  CComboListCtrl* grid_;
};

class CComboListCtrl : public CMyListCtrl {
 public:
  // a drop-down is not placed over a column narrower than this
  static constexpr int kNarrowestCombo = 10;

  explicit CComboListCtrl(QWidget* parent = nullptr);

  void SetComboColumn(int column) { comboColumns_.insert(column); }
  void SetReadOnlyColumn(int column) { readOnlyColumns_.insert(column); }
  void SetComboCell(int row, int column) { comboCells_.insert({column, row}); }
  void SetEditableCell(int row, int column) { editableCells_.insert({column, row}); }
  void SetAllowedCharacters(const QString& allowed) { allowed_ = allowed; }
  void SetTextLimit(int column, int length) { limits_[column] = length; }

  // The entries of a column's drop-down, asked each time one opens.
  std::function<QStringList(int column)> entriesOf;
  // Each finished edit with the cell's text as it now stands.
  std::function<void(int row, int column, const QString& text)> onEdited;

  CInPlaceEdit* InPlaceEdit() const { return edit_; }
  CInPlaceCombo* InPlaceCombo() const { return combo_; }

 protected:
  std::optional<EditInfo> ChooseEdit(int row, int column) const override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  bool IsComboCell(int row, int column) const;
  int BeginCell(QWidget* editor, int row, int column, QString* text);
  int EndCell(QWidget* editor, int row, int column, QString* text, int accept);

  std::set<int> comboColumns_, readOnlyColumns_;
  std::set<std::pair<int, int>> comboCells_, editableCells_;  // (column, row)
  std::map<int, int> limits_;
  QString allowed_;
  QString initial_;
  CInPlaceEdit* edit_;
  CInPlaceCombo* combo_;
};

}  // namespace ui
