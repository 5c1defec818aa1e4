// The table view both list controls stand on: one running in-place edit with the owner's
// editor widget, Tab moving the edit from cell to cell, Enter and Escape ending it, and the
// popup flag that holds every edit still while an editor's own popup runs.
#pragma once
#include <QPointer>
#include <QTableView>
#include <mutex>
#include <optional>

#include "ui/list/EditInfo.h"

namespace ui {

class EditGrid : public QTableView {
 public:
  explicit EditGrid(QWidget* parent = nullptr);
  ~EditGrid() override;

  bool BeginEdit(int row, int column, bool byMouse);
  void EndEdit(int accept);
  // Ends the edit once control is back in the event loop (the message the list posts itself).
  void PostEndEdit(int accept);
  // Overridable: called when Tab moves past the last cell and appending is on; true when a
  // row was added.
  virtual bool AddNewRow() { return false; }

  bool Editing() const { return editRow_ >= 0; }
  int EditRow() const { return editRow_; }
  int EditColumn() const { return editColumn_; }
  QWidget* Editor() const { return editInfo_.editor; }

  // Settings the owners set directly.
  bool editLocked = false;
  bool popupFlag = false;      // an editor's popup runs: no edit ends or starts
  bool deleteKeyDeletes = false;
  bool tabAppendsRows = false;
  EditInfo defaultEdit;        // used where no column, row or cell has its own

 protected:
  // What the two lists keep differently.
  virtual int Rows() const = 0;
  virtual int Columns() const = 0;
  virtual QString CellText(int row, int column) const = 0;
  virtual void StoreCellText(int row, int column, const QString& text) = 0;
  virtual std::intptr_t RowValue(int row) const = 0;
  // What identifies a row while rows move (sorting, deleting), and the row it is now in (-1
  // when it is gone).
  virtual const void* RowIdentity(int row) const = 0;
  virtual int FindRow(const void* identity) const = 0;
  // The edit information for a cell, or nothing when the cell is read-only or has none.
  virtual std::optional<EditInfo> ChooseEdit(int row, int column) const = 0;
  virtual void ResortByColumn(int column) = 0;
  virtual bool DeleteRow(int row) = 0;
  void DeleteSelectedRows();
  // Alt+Down on a column whose header has a button: the keyboard's way to that button.
  virtual void HeaderButtonByKey(int column) { (void)column; }
  // Called before an edit starts (the lists clear their selection here).
  virtual void PrepareEdit() { clearSelection(); }
  // Enter while no edit runs is left to the dialog unless a list says otherwise.
  virtual bool EditKeysActive() const { return true; }

  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  bool focusNextPrevChild(bool next) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  bool TabMove(bool back);
  bool LeaveGrid(bool next);
  void ShowEditor(int row, int column);
  void Disconnect();

  std::recursive_mutex endLock_;
  int editRow_ = -1, editColumn_ = -1;
  int tabRow_ = -1, tabColumn_ = -1;
  const void* editIdentity_ = nullptr;
  EditInfo editInfo_;
  QMetaObject::Connection comboConnection_;
  QMetaObject::Connection destroyedConnection_;
  // the owner may delete its editor (or the editor goes with its parent) while the edit runs
  QPointer<QWidget> watchedEditor_;
  bool placing_ = false;  // the editor's own scrolling into view ends nothing
};

}  // namespace ui
