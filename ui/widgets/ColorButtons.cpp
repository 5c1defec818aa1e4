/*
 * Draws a grid of swatches from a flat byte list and turns mouse and key input into a selected
 * index. Painting and hit testing both take their geometry from Swatch, so a click lands on what
 * is drawn. Clicks and arrow keys go through Select, which ignores an index outside the list;
 * Confirm then reports the selection to the owner or accepts the enclosing dialog.
 */
#include "ui/widgets/ColorButtons.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPainter>

namespace ui {

CColorButtons::CColorButtons(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(QStringLiteral("Colours"));
}

QRect CColorButtons::Swatch(int i) const {
  // Each column and row is preceded by a 7-pixel gap: with 12-pixel swatches, index 17 is column 1
  // of row 1, at left 7 + 19 = 26 and top 26.
  const int left = 7 + (i % 16) * (swatchWidth + 7), top = 7 + (i / 16) * (swatchHeight + 7);
  return QRect(left, top, swatchWidth, swatchHeight);
}

int CColorButtons::SwatchAt(QPoint p) const {
  // The gaps belong to no swatch and give -1, which Select refuses, so a click between swatches
  // keeps the old selection.
  for (int i = 0; i < Count(); ++i)
    if (Swatch(i).contains(p)) return i;
  return -1;
}

void CColorButtons::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  const QColor menu = palette().color(QPalette::Window);
  p.fillRect(rect(), menu);
  for (int i = 0; i < Count(); ++i) {
    const QRect s = Swatch(i);
    // The tested area includes the dotted frame. It needs 4 on the right and bottom because
    // QRect's right is left + width - 1.
    if (!s.adjusted(-3, -3, 4, 4).intersects(e->rect())) continue;
    const QColor c(colors[std::size_t(i) * 3], colors[std::size_t(i) * 3 + 1], colors[std::size_t(i) * 3 + 2]);
    // (left + 2, top + 2) to (right - 1, bottom - 1), right and bottom exclusive
    p.fillRect(QRect(QPoint(s.left() + 2, s.top() + 2), QPoint(s.left() + swatchWidth - 2, s.top() + swatchHeight - 2)), c);
    // One pen draws both the solid and the dotted frame, so an unselected swatch has its frames
    // painted in the background colour.
    const QColor frame = i == selected ? QColor(Qt::black) : menu;
    p.setPen(frame);
    p.drawRect(QRect(QPoint(s.left() - 1, s.top() - 1), QPoint(s.left() + swatchWidth + 1, s.top() + swatchHeight + 1)));
    // the dotted outer frame, starting at the index's parity
    const QRect dots(QPoint(s.left() - 3, s.top() - 3), QPoint(s.left() + swatchWidth + 3, s.top() + swatchHeight + 3));
    for (int x = dots.left(); x <= dots.right(); ++x)
      if ((x + i) % 2 == 0) p.drawPoint(x, dots.top()), p.drawPoint(x, dots.bottom());
    for (int y = dots.top(); y <= dots.bottom(); ++y)
      if ((y + i) % 2 == 0) p.drawPoint(dots.left(), y), p.drawPoint(dots.right(), y);
  }
}

void CColorButtons::Select(int index) {
  if (index < 0 || index >= Count()) return;
  selected = index;
  update();
}

void CColorButtons::Confirm() {
  if (selected < 0) return;
  if (onConfirm) {
    onConfirm(selected);
  } else if (auto* d = qobject_cast<QDialog*>(window())) {
    d->accept();
  }
}

void CColorButtons::mousePressEvent(QMouseEvent* e) { Select(SwatchAt(e->position().toPoint())); }

void CColorButtons::mouseDoubleClickEvent(QMouseEvent* e) {
  // The miss is tested here because Select ignores it silently, and Confirm would then confirm the
  // older selection.
  const int i = SwatchAt(e->position().toPoint());
  if (i < 0) return;
  Select(i);
  Confirm();
}

void CColorButtons::keyPressEvent(QKeyEvent* e) {
  // With nothing selected, Right takes swatch 0 and Down swatch 16, while Left and Up reach
  // negative indexes that Select refuses. Right from 15 goes on to 16, the start of the next row.
  const int at = selected < 0 ? 0 : selected;
  switch (e->key()) {
    case Qt::Key_Left: Select(at - 1); break;
    case Qt::Key_Right: Select(selected < 0 ? 0 : at + 1); break;
    case Qt::Key_Up: Select(at - 16); break;
    case Qt::Key_Down: Select(at + 16); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: Confirm(); break;
    default: QWidget::keyPressEvent(e); return;
  }
  e->accept();
}

}  // namespace ui
