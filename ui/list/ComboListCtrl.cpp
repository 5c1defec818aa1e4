#include "ui/list/ComboListCtrl.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/event/Beep.h"

namespace ui {

namespace {

// An edit's text is cut at this length when it ends.
constexpr int kLongestCellText = 200;

bool AllAllowed(const QString& text, const QString& allowed) {
  if (allowed.isEmpty()) return true;
  for (QChar c : text)
    if (!allowed.contains(c)) return false;
  return true;
}

}  // namespace

CInPlaceEdit::CInPlaceEdit(CComboListCtrl* grid) : QLineEdit(grid), grid_(grid) { hide(); }

void CInPlaceEdit::SetAllowed(const QString& allowed) { allowed_ = allowed; }

void CInPlaceEdit::keyPressEvent(QKeyEvent* e) {
  if (e->matches(QKeySequence::Paste)) {
    const QString pasted = QApplication::clipboard()->text();
    if (AllAllowed(pasted, allowed_))
      insert(pasted);
    else
      MessageBeep(0);
    e->accept();
    return;
  }
  const QString typed = e->text();
  // copying, cutting and erasing always pass; so does every key that types nothing
  const bool typing = !typed.isEmpty() && typed.at(0).isPrint() && !(e->modifiers() & Qt::ControlModifier);
  if (typing && !AllAllowed(typed, allowed_)) {
    MessageBeep(0);
    e->accept();
    return;
  }
  QLineEdit::keyPressEvent(e);
}

void CInPlaceEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  if (grid_->Editing() && grid_->Editor() == this && e->reason() != Qt::PopupFocusReason) grid_->PostEndEdit(1);
}

CInPlaceCombo::CInPlaceCombo(CComboListCtrl* grid) : QComboBox(grid), grid_(grid) { hide(); }

void CInPlaceCombo::focusOutEvent(QFocusEvent* e) {
  QComboBox::focusOutEvent(e);
  if (grid_->Editing() && grid_->Editor() == this && e->reason() != Qt::PopupFocusReason) grid_->PostEndEdit(1);
}

void CInPlaceCombo::hidePopup() {
  QComboBox::hidePopup();
  // closing the list gives the cell back to the grid
  if (grid_->Editing() && grid_->Editor() == this) grid_->setFocus();
}

CComboListCtrl::CComboListCtrl(QWidget* parent)
    : CMyListCtrl(parent), edit_(new CInPlaceEdit(this)), combo_(new CInPlaceCombo(this)) {}

bool CComboListCtrl::IsComboCell(int row, int column) const {
  return comboColumns_.count(column) || comboCells_.count({column, row});
}

std::optional<EditInfo> CComboListCtrl::ChooseEdit(int row, int column) const {
  const bool editable = editableCells_.count({column, row}) != 0;
  const bool readOnly = readOnlyColumns_.count(column) != 0;
  EditInfo info;
  auto* self = const_cast<CComboListCtrl*>(this);
  if (IsComboCell(row, column)) {
    if (readOnly && !editable) return std::nullopt;
    if (columnWidth(column) < kNarrowestCombo) return std::nullopt;
    info.editor = combo_;
  } else {
    if (readOnly && !editable) return std::nullopt;
    info.editor = edit_;
  }
  info.begin = [self](QWidget** editor, int r, int c, QString* text, std::intptr_t, EditGrid*, int) {
    return self->BeginCell(*editor, r, c, text);
  };
  info.end = [self](QWidget** editor, int r, int c, QString* text, std::intptr_t, EditGrid*, int accept) {
    return self->EndCell(*editor, r, c, text, accept);
  };
  return info;
}

int CComboListCtrl::BeginCell(QWidget* editor, int, int column, QString* text) {
  initial_ = *text;
  editor->setFont(font());
  if (editor == combo_) {
    combo_->clear();
    if (entriesOf) combo_->addItems(entriesOf(column));
    combo_->setCurrentIndex(-1);
    for (int i = 0; i < combo_->count(); ++i) {
      if (combo_->itemText(i).startsWith(*text)) {
        combo_->setCurrentIndex(i);
        break;
      }
    }
    const int shown = combo_->count() < 10 ? combo_->count() + 1 : 11;
    combo_->setMaxVisibleItems(std::max(shown, 1));
    return 1;
  }
  const auto limit = limits_.find(column);
  edit_->setMaxLength(limit != limits_.end() ? limit->second : 32767);
  edit_->SetAllowed(allowed_);
  edit_->setText(*text);
  edit_->selectAll();
  return 1;
}

int CComboListCtrl::EndCell(QWidget* editor, int row, int column, QString* text, int accept) {
  if (!accept) {
    *text = initial_;
  } else if (editor == combo_) {
    *text = combo_->currentIndex() >= 0 ? combo_->currentText() : initial_;
  } else if (editor == edit_) {
    *text = edit_->text().left(kLongestCellText);
  }
  if (row >= 0 && onEdited) {
    // the owner hears of it once the cell holds the text
    const QString now = *text;
    QMetaObject::invokeMethod(this, [this, row, column, now] {
      if (onEdited) onEdited(row, column, now);
    }, Qt::QueuedConnection);
  }
  return 1;
}

void CComboListCtrl::mousePressEvent(QMouseEvent* e) {
  const QModelIndex i = indexAt(e->position().toPoint());
  if (!i.isValid()) {
    e->accept();  // beside every cell: not even the selection changes
    return;
  }
  // selection and focus as a plain list has them, without the base grid's edit on a click
  EditGrid::mousePressEvent(e);
  if (e->button() != Qt::LeftButton || (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) return;
  if (currentIndex().row() != i.row()) return;
  BeginEdit(i.row(), i.column(), true);
}

void CComboListCtrl::mouseDoubleClickEvent(QMouseEvent* e) {
  const QModelIndex i = indexAt(e->position().toPoint());
  if (!i.isValid()) {
    e->accept();
    return;
  }
  EditGrid::mouseDoubleClickEvent(e);
}

}  // namespace ui
