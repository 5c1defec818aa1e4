/*
 * Paints the header cells of an auto list and turns mouse presses on them into a selected column
 * or a button report. The column settings live in the list and are looked up through
 * list_->Column, while the header keeps just the selection and the press in progress. A press on a
 * button box is remembered together with its cell, and the next release clears it and hands both
 * to the list's HeaderButton. Presses elsewhere go on to QHeaderView.
 */
#include "ui/list/HeaderCtrlAuto.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/list/AutoListCtrl.h"
#include "ui/list/HeaderCtrlEx.h"

namespace ui {

namespace {
const QColor kFrame(128, 128, 255);
const QColor kRankBack(0, 128, 0);
}  // namespace

// The four colours are read from the palette once, here. A later palette change reaches just the
// disabled look, which paintSection reads live.
CHeaderCtrlAuto::CHeaderCtrlAuto(CListCtrlAuto* list) : QHeaderView(Qt::Horizontal, list), list_(list) {
  normalText = palette().color(QPalette::ButtonText);
  normalBack = palette().color(QPalette::Button);
  selectedText = palette().color(QPalette::ToolTipText);
  selectedBack = palette().color(QPalette::ToolTipBase);
  // A header built by hand emits no sectionClicked until this is set.
  setSectionsClickable(true);
  tip_.CreateTooltip(this);
  setAccessibleName(QStringLiteral("Column header"));
}

QFont CHeaderCtrlAuto::HeaderFont() const {
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(12);
  f.setBold(true);
  return f;
}

void CHeaderCtrlAuto::ClearMarks() {
  pressed_ = selected_ = pressedButton_ = -1;
  viewport()->update();
}

void CHeaderCtrlAuto::SetLockWidths(bool locked) {
  setSectionResizeMode(locked ? QHeaderView::Fixed : QHeaderView::Interactive);
}

// The box is a square as wide as the header is high, flush with the section's right edge: a
// section at 100, 80 wide, in a header 20 high gives x 160 to 179. paintSection has to place its
// box the same way, or presses would miss the drawn button.
QRect CHeaderCtrlAuto::ButtonRect(int column) const {
  const CListCtrlAuto::ColumnInfo* info = list_->Column(column);
  if (!info || info->buttonKind == CListCtrlAuto::kNoButton) return {};
  const int right = sectionViewportPosition(column) + sectionSize(column);
  return QRect(right - height(), 0, height(), height());
}

void CHeaderCtrlAuto::paintSection(QPainter* p, const QRect& cell, int column) const {
  CListCtrlAuto::ColumnInfo* info = list_->Column(column);
  if (!info) return;
  p->save();
  const bool enabled = list_->isEnabled();
  const bool isSelected = column == selected_;
  QColor text = isSelected ? selectedText : normalText;
  if (enabled) {
    p->fillRect(cell, isSelected ? selectedBack : normalBack);
    p->setPen(kFrame);
    p->drawRect(cell.adjusted(0, 0, -1, -1));
  } else {
    p->fillRect(cell, palette().color(QPalette::Button));
    text = palette().color(QPalette::Disabled, QPalette::Text);
  }
  const QFont font = HeaderFont();
  p->setFont(font);
  const QFontMetrics m(font);
  const int margin = 2 * m.horizontalAdvance(QLatin1Char(' '));
  // QRect::right() is the last pixel inside the cell, so one is added to get the edge behind it.
  int right = cell.right() + 1;
  QRect button;
  if (info->buttonKind != CListCtrlAuto::kNoButton) {
    button = QRect(cell.right() + 1 - cell.height(), cell.top(), cell.height(), cell.height());
    info->buttonRect = button;
    right = button.left();
  }
  // the sort mark: every ranked column when several are ranked, else the sort column
  const bool marked = list_->multiColumnSort ? info->rank >= 0
                                             : (column == list_->SortColumn() && (info->sortFlags & 3));
  int textRight = right;
  if (marked) {
    const QPixmap& mark = list_->SortMark(info->sortFlags & kSortAscending);
    // With right at 160 and a mark 15 wide, the mark starts at 141. In multi-column mode it starts
    // 7 further left, at 134, which leaves room for the rank number from 149 on.
    int left = right - 4 - mark.width();
    if (list_->multiColumnSort) left -= mark.width() / 2;
    const int top = cell.top() + (cell.height() - mark.height()) / 2;
    p->drawPixmap(left, top, mark);
    textRight = left;
    if (list_->multiColumnSort) {
      const QString rank = QString::number(info->rank + 1);
      const QRect r(left + mark.width(), top, m.horizontalAdvance(rank), mark.height());
      p->fillRect(r, kRankBack);
      p->setPen(Qt::white);
      p->drawText(r, Qt::AlignCenter, rank);
    }
  }
  QRect t(cell.left() + margin, cell.top() + 3, 0, 0);
  t.setBottom(cell.bottom() - 2);
  t.setRight(textRight - 1);
  p->setPen(text);
  p->drawText(t, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
              m.elidedText(info->header, Qt::ElideRight, std::max(0, t.width())));
  if (!button.isNull()) {
    p->setPen(kFrame);
    p->drawRect(button.adjusted(0, 0, -1, -1));
    const QPixmap& pm = list_->FilterImage(info->filterActive != 0);
    QPoint at = button.center() - QPoint(pm.width() / 2, pm.height() / 2) + QPoint(1, 1);
    if (column == pressedButton_) at += QPoint(1, 1);
    p->drawPixmap(at, pm);
  }
  p->restore();
}

void CHeaderCtrlAuto::mousePressEvent(QMouseEvent* e) {
  tip_.HideTip();
  const QPoint at = e->position().toPoint();
  const int column = logicalIndexAt(at);
  if (column < 0) {
    ClearMarks();
    QHeaderView::mousePressEvent(e);
    return;
  }
  if (e->button() == Qt::LeftButton && ButtonRect(column).contains(at)) {
    pressedButton_ = column;
    pressedCell_ = HeaderCellInList(this, column);
    viewport()->update();
    // The base class does not see a button press, so no section click follows and the selection
    // stays as it was.
    e->accept();
    return;
  }
  if (e->button() == Qt::LeftButton) pressed_ = selected_ = column;
  QHeaderView::mousePressEvent(e);
}

void CHeaderCtrlAuto::mouseReleaseEvent(QMouseEvent* e) {
  // The press is cleared before the list is called, so the header is already back in its released
  // state while HeaderButton runs.
  const int button = pressedButton_;
  pressed_ = pressedButton_ = -1;
  viewport()->update();
  if (button < 0) {
    QHeaderView::mouseReleaseEvent(e);
    return;
  }
  e->accept();
  list_->HeaderButton(button, pressedCell_);
}

}  // namespace ui
