/*
 * Draws the grid list's header and sorts its mouse input into column selection, button presses and
 * tooltip handling. The setters store the look and ask for a repaint; paintSection then draws
 * background, frame, text, sort mark and button in that order, or leaves the cell to QHeaderView
 * when owner painting is off. ButtonRect decides for presses and tooltips alike whether a point is
 * on a button. A button press is kept until the release, which reports it through onButton.
 */
#include "ui/list/HeaderCtrlEx.h"

#include <QMouseEvent>
#include <QPainter>

namespace ui {

// Draws two nested one-pixel frames. The top edges start at r.top() + 1, so for a cell at y 0 the
// outer line is at 1 and the inner at 2. The order matters at the corners, where a later line
// covers an earlier one.
void DrawHeaderFrame(QPainter* p, const QRect& r, bool sunken) {
  const QColor outerBR = sunken ? QColor(0x80, 0x80, 0x80) : QColor(0x40, 0x40, 0x40);
  const QColor outerTL = sunken ? QColor(0x80, 0x80, 0x80) : QColor(0xFF, 0xFF, 0xFF);
  const QColor innerBR = sunken ? QColor(0xE0, 0xE0, 0xE0) : QColor(0x80, 0x80, 0x80);
  const QColor innerTL(0xE0, 0xE0, 0xE0);
  const int l = r.left(), t = r.top(), rr = r.right(), b = r.bottom();
  p->setPen(outerBR);
  p->drawLine(l, b, rr, b);
  p->drawLine(rr, t, rr, b);
  p->setPen(outerTL);
  p->drawLine(l, t + 1, rr - 1, t + 1);
  p->drawLine(l, t + 1, l, b - 1);
  p->setPen(innerBR);
  p->drawLine(l + 1, b - 1, rr - 1, b - 1);
  p->drawLine(rr - 1, t + 1, rr - 1, b - 1);
  p->setPen(innerTL);
  p->drawLine(l + 1, t + 2, rr - 2, t + 2);
  p->drawLine(l + 1, t + 2, l + 1, b - 2);
}

// For a header at (1, 1) in its parent, a section at 100, 80 wide and 20 high, gives (102, 2, 80,
// 20). Without a parent just the (1, 1) shift is added.
QRect HeaderCellInList(const QHeaderView* header, int column) {
  const QPoint origin = header->parentWidget() ? header->mapTo(header->parentWidget(), QPoint(0, 0)) : QPoint(0, 0);
  return QRect(header->sectionViewportPosition(column), 0, header->sectionSize(column), header->height())
      .translated(origin + QPoint(1, 1));
}

CHeaderCtrlEx::CHeaderCtrlEx(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  normalText = selectedText = palette().color(QPalette::WindowText);
  normalBack = selectedBack = palette().color(QPalette::Button);
  setMouseTracking(true);
  setSectionsClickable(true);
  timer_.setSingleShot(true);
  timer_.setInterval(1000);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { tip_.ShowTip(timerPoint_); });
  tip_.CreateTooltip(this);
  setAccessibleName(QStringLiteral("Column header"));
}

void CHeaderCtrlEx::SetOwnerPaint(bool on) {
  ownerPaint_ = on;
  viewport()->update();
}

void CHeaderCtrlEx::SetLockWidths(bool on) {
  locked_ = on;
  // a fixed section offers no divider to drag and never shows the sizing cursor
  setSectionResizeMode(on ? QHeaderView::Fixed : QHeaderView::Interactive);
}

void CHeaderCtrlEx::SetColumnButton(int column, bool has, int image) {
  if (column < 0) return;
  // Both vectors grow together and share the column as index; columns skipped on the way get 0,
  // meaning no button. The picture index is kept in a byte, so it has to lie between 0 and 255.
  if (hasButton_.size() <= std::size_t(column)) {
    hasButton_.resize(std::size_t(column) + 1, 0);
    buttonImage_.resize(std::size_t(column) + 1, 0);
  }
  hasButton_[std::size_t(column)] = has ? 1 : 0;
  buttonImage_[std::size_t(column)] = static_cast<unsigned char>(image);
  viewport()->update();
}

void CHeaderCtrlEx::ShowButtons(bool on, int offset, int width, int height) {
  showButtons_ = on;
  buttonOffset_ = offset;
  buttonWidth_ = width;
  buttonHeight_ = height;
  viewport()->update();
}

void CHeaderCtrlEx::SetSortMarks(bool on, QPixmap ascending, QPixmap descending) {
  showMarks_ = on;
  ascending_ = std::move(ascending);
  descending_ = std::move(descending);
  viewport()->update();
}

bool CHeaderCtrlEx::HasButton(int column) const {
  return showButtons_ && column >= 0 && std::size_t(column) < hasButton_.size() && hasButton_[std::size_t(column)];
}

QRect CHeaderCtrlEx::ButtonRect(int column) const {
  if (!HasButton(column)) return {};
  const int right = sectionViewportPosition(column) + sectionSize(column);
  // The offset runs from the section's right edge to the box's left edge. With the edge at 180,
  // offset 18 and width 16, the box covers 162 to 177 and leaves two pixels free.
  return QRect(right - buttonOffset_, (height() - buttonHeight_) / 2, buttonWidth_, buttonHeight_);
}

void CHeaderCtrlEx::paintEvent(QPaintEvent* e) {
  if (ownerPaint_) {
    // The fill also covers the area behind the last section. The block ends this painter before
    // the base class opens its own, as a widget takes one active painter at a time.
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), normalBack);
  }
  QHeaderView::paintEvent(e);
}

void CHeaderCtrlEx::paintSection(QPainter* p, const QRect& cell, int column) const {
  if (!ownerPaint_) {
    QHeaderView::paintSection(p, cell, column);
    return;
  }
  p->save();
  // The font is made at the first owner-painted section and then kept, so face, bold, italic and
  // underline must be set before that. Its size is 80% of the header height, 16 pixels for a
  // height of 20, and at least 1 because Qt rejects 0.
  if (!fontMade_) {
    font_ = QFont(face);
    font_.setPixelSize(std::max(1, height() * 8 / 10));
    font_.setBold(bold);
    font_.setItalic(italic);
    font_.setUnderline(underline);
    fontMade_ = true;
  }
  p->setFont(font_);
  const bool isSelected = column == selected_;
  p->fillRect(cell, isSelected ? selectedBack : normalBack);
  DrawHeaderFrame(p, cell, column == pressed_);
  const int markWidth = showMarks_ ? ascending_.width() : 0;
  const bool addBack = showButtons_ && !HasButton(column) && buttonOffset_ < markWidth;
  const int margin = 2 * QFontMetrics(font_).horizontalAdvance(QLatin1Char(' '));
  QRect text(cell.left() + margin, cell.top() + 3, 0, 0);
  text.setBottom(cell.bottom() - 2);
  text.setRight(cell.right() - std::max(markWidth, buttonOffset_) + (addBack ? buttonOffset_ : 0));
  if (column == pressed_) text.translate(1, 1);
  const QString label = model() ? model()->headerData(column, orientation()).toString().left(200) : QString();
  p->setPen(isSelected ? selectedText : normalText);
  p->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
              QFontMetrics(font_).elidedText(label, Qt::ElideRight, std::max(0, text.width())));
  if (isSelected && showMarks_ && !ascending_.isNull() && !descending_.isNull()) {
    // A missing marker pointer, or a value other than 1, gives the descending mark.
    const QPixmap& mark = (sortMarker_ && *sortMarker_ == 1) ? ascending_ : descending_;
    const int left = cell.right() + 1 - markWidth + (addBack ? buttonOffset_ : 0);
    p->drawPixmap(left, cell.top() + 1 + (cell.height() - mark.height()) / 2, mark);
  }
  if (HasButton(column)) {
    const QRect box(cell.right() + 1 - buttonOffset_, cell.top() + (cell.height() - buttonHeight_) / 2, buttonWidth_,
                    buttonHeight_);
    p->fillRect(box, palette().color(QPalette::Button));
    DrawHeaderFrame(p, box, column == pressedButton_);
    const std::size_t image = buttonImage_[std::size_t(column)];
    // An image index beyond the list leaves the button box empty.
    if (image < buttonImages_.size()) {
      const QPixmap& pm = buttonImages_[image];
      QPoint at = box.center() - QPoint(pm.width() / 2, pm.height() / 2);
      if (column == pressedButton_) at += QPoint(1, 1);
      p->drawPixmap(at, pm);
    }
  }
  p->restore();
}

void CHeaderCtrlEx::mousePressEvent(QMouseEvent* e) {
  tip_.HideTip();
  const QPoint at = e->position().toPoint();
  const int column = logicalIndexAt(at);
  if (e->button() == Qt::LeftButton && column >= 0 && ButtonRect(column).contains(at)) {
    pressedButton_ = column;
    pressedCell_ = HeaderCellInList(this, column);
    viewport()->update();
    // The press ends here, so QHeaderView emits no sectionClicked and a button press does not sort
    // the list.
    e->accept();
    return;
  }
  if (e->button() == Qt::LeftButton) {
    pressed_ = column;
    selected_ = column;
  }
  QHeaderView::mousePressEvent(e);
}

void CHeaderCtrlEx::mouseReleaseEvent(QMouseEvent* e) {
  const int button = pressedButton_;
  // Cleared before onButton runs, so the callback finds no press pending. The column and cell
  // reported are those of the press, wherever the mouse is let go.
  pressed_ = pressedButton_ = -1;
  viewport()->update();
  if (button >= 0) {
    e->accept();
    if (onButton) onButton(button, pressedCell_);
    return;
  }
  QHeaderView::mouseReleaseEvent(e);
}

// lastTip_ tells whether the previous call was already over a button. Coming from outside starts
// the one-second timer; a further move over a button stops it and shows the tip at the pointer at
// once. Off the buttons, both timer and text are cleared.
void CHeaderCtrlEx::UpdateTip(QPoint at) {
  const int column = logicalIndexAt(at);
  const QString text = column >= 0 && ButtonRect(column).contains(at) ? buttonTip_ : QString();
  if (text.isEmpty()) {
    timer_.stop();
    tip_.SetTipText(QString());
  } else if (lastTip_.isEmpty()) {
    timerPoint_ = at;
    tip_.SetTipText(text);
    timer_.start();
  } else {
    timer_.stop();
    tip_.SetTipText(text);
    tip_.ShowTip(at);
  }
  lastTip_ = text;
}

void CHeaderCtrlEx::mouseMoveEvent(QMouseEvent* e) {
  UpdateTip(e->position().toPoint());
  QHeaderView::mouseMoveEvent(e);
}

void CHeaderCtrlEx::leaveEvent(QEvent* e) {
  // A point outside the header counts as off the buttons, which also stops a pending timer.
  UpdateTip(QPoint(-1, -1));
  QHeaderView::leaveEvent(e);
}

}  // namespace ui
