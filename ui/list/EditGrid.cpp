#include "ui/list/EditGrid.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QScrollBar>
#include <algorithm>
#include <functional>

namespace ui {

EditGrid::EditGrid(QWidget* parent) : QTableView(parent) {
  setTabKeyNavigation(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
}

EditGrid::~EditGrid() { Disconnect(); }

void EditGrid::Disconnect() {
  QObject::disconnect(comboConnection_);
  QObject::disconnect(destroyedConnection_);
  if (watchedEditor_) watchedEditor_->removeEventFilter(this);
  watchedEditor_ = nullptr;
}

bool EditGrid::BeginEdit(int row, int column, bool byMouse) {
  if (editLocked || popupFlag) return false;
  if (Editing()) EndEdit(1);
  if (Editing()) return false;  // the end callback kept it open
  if (row < 0 || column < 0 || row >= Rows() || column >= Columns()) return false;
  std::optional<EditInfo> info = ChooseEdit(row, column);
  if (!info || info->readOnly || !info->HasHandler()) return false;
  editRow_ = tabRow_ = row;
  editColumn_ = tabColumn_ = column;
  editIdentity_ = RowIdentity(row);
  editInfo_ = *info;
  if (!editInfo_.begin) {
    editRow_ = editColumn_ = -1;
    return false;
  }
  QString text = CellText(row, column);
  const int go = editInfo_.begin(&editInfo_.editor, row, column, &text, RowValue(row), this,
                                 byMouse ? kEditFlagsByMouse : kEditFlags);
  if (!go) {
    editRow_ = editColumn_ = -1;
    return false;
  }
  if (editInfo_.editor) {
    PrepareEdit();
    ShowEditor(row, column);
  }
  return true;
}

void EditGrid::ShowEditor(int row, int column) {
  QWidget* editor = editInfo_.editor;
  const QModelIndex index = model()->index(row, column);
  placing_ = true;
  scrollTo(index);
  placing_ = false;
  QRect r = visualRect(index);
  r.setRight(std::min(r.right(), viewport()->width() - 4));
  if (editor->parentWidget() != viewport()) editor->setParent(viewport());
  editor->setGeometry(r.x(), r.y(), std::max(r.width() - 1, 1), std::max(r.height() - 1, 1));
  Disconnect();
  watchedEditor_ = editor;
  editor->installEventFilter(this);
  // an editor deleted while the edit runs is dropped, so that ending the edit does not touch it
  destroyedConnection_ = QObject::connect(editor, &QObject::destroyed, this, [this](QObject* gone) {
    if (editInfo_.editor == gone) editInfo_.editor = nullptr;
  });
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    // choosing an entry in a combo box editor ends the edit, keeping the value
    comboConnection_ = QObject::connect(combo, &QComboBox::activated, this, [this](int) { PostEndEdit(1); });
  }
  editor->show();
  editor->setFocus();
}

void EditGrid::EndEdit(int accept) {
  std::lock_guard<std::recursive_mutex> guard(endLock_);
  if (editLocked || popupFlag || !Editing()) return;
  QWidget* editor = editInfo_.editor;
  const bool hadFocus = editor && editor->hasFocus();
  if (editor) editor->hide();
  const int row = FindRow(editIdentity_);
  if (row < 0) accept = 0;
  QString text = row >= 0 ? CellText(row, editColumn_) : QString();
  int result = accept;
  if (editInfo_.end) {
    result = editInfo_.end(&editInfo_.editor, row, editColumn_, &text, row >= 0 ? RowValue(row) : 0, this, accept);
  } else if (editor) {
    const QVariant v = editor->property(editor->metaObject()->userProperty().name());
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      text = combo->currentText();
    } else if (v.isValid()) {
      text = v.toString();
    }
  }
  if (result == kEditKeepOpen) return;  // the edit stays set, its editor hidden
  const int column = editColumn_;
  Disconnect();
  editRow_ = editColumn_ = -1;
  editIdentity_ = nullptr;
  if (row >= 0) {
    if (result != 0) StoreCellText(row, column, text);
    viewport()->update();
    if (result == kEditResort) ResortByColumn(column);
  }
  if (hadFocus) setFocus();
}

void EditGrid::PostEndEdit(int accept) {
  QMetaObject::invokeMethod(this, [this, accept] { EndEdit(accept); }, Qt::QueuedConnection);
}

void EditGrid::DeleteSelectedRows() {
  QList<int> rows;
  for (const QModelIndex& i : selectionModel()->selectedRows()) rows.append(i.row());
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  for (int r : rows) DeleteRow(r);
}

bool EditGrid::TabMove(bool back) {
  int rows = Rows();
  const int columns = Columns();
  if (columns <= 0) return false;
  if (rows == 0) {
    if (!AddNewRow()) return false;
    rows = Rows();
    tabRow_ = tabColumn_ = -1;
  }
  int r = tabRow_, c = tabColumn_;
  bool first = r < 0 || c < 0 || r >= rows || c >= columns;
  if (first) {
    r = back ? rows - 1 : 0;
    c = back ? columns - 1 : 0;
  }
  for (int guard = 0; guard <= rows * columns + 1; ++guard) {
    if (!first) {
      c += back ? -1 : 1;
      if (c >= columns) {
        c = 0;
        ++r;
      } else if (c < 0) {
        c = columns - 1;
        --r;
      }
    }
    first = false;
    if (r < 0) return false;
    if (r >= Rows()) {
      if (!tabAppendsRows) return false;
      EndEdit(1);
      const int before = Rows();
      if (!AddNewRow() || Rows() <= before) return true;  // consumed
      r = Rows() - 1;
      c = 0;
    }
    if (BeginEdit(r, c, false)) return true;
  }
  return false;
}

bool EditGrid::focusNextPrevChild(bool next) {
  // Tab belongs to the grid while it can move the edit; otherwise to the dialog.
  if (TabMove(!next)) return true;
  return LeaveGrid(next);
}

bool EditGrid::LeaveGrid(bool next) {
  // The editor lives inside the list and would take the focus back: the edit ends (keeping
  // its text) and the dialog moves on from the list itself.
  EndEdit(1);
  if (Editing()) return true;
  setFocus(Qt::OtherFocusReason);
  return QWidget::focusNextPrevChild(next);
}

void EditGrid::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Escape:
      PostEndEdit(0);
      e->accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (Editing() && EditKeysActive()) {
        PostEndEdit(1);
        e->accept();
        return;
      }
      break;
    case Qt::Key_Down:
      if (e->modifiers() & Qt::AltModifier) {
        HeaderButtonByKey(std::max(currentIndex().column(), 0));
        e->accept();
        return;
      }
      break;
    case Qt::Key_Delete:
      if (deleteKeyDeletes) {
        DeleteSelectedRows();
        e->accept();
        return;
      }
      break;
    default:
      break;
  }
  QTableView::keyPressEvent(e);
}

bool EditGrid::eventFilter(QObject* watched, QEvent* e) {
  if (watched == watchedEditor_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && !ctrl) {
      // a Tab in the editor belongs to the list
      const bool back = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
      if (!TabMove(back)) LeaveGrid(!back);
      return true;
    }
    if (k->key() == Qt::Key_Escape) {
      PostEndEdit(0);
      return true;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      PostEndEdit(1);
      return true;
    }
  }
  return QTableView::eventFilter(watched, e);
}

void EditGrid::scrollContentsBy(int dx, int dy) {
  if (dy != 0 && Editing() && !placing_) EndEdit(0);  // vertical scrolling drops the running edit
  QTableView::scrollContentsBy(dx, dy);
}

}  // namespace ui
