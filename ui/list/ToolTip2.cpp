/*
 * Keeps one line of text and a shown flag: ShowTip sizes and places the window for that text,
 * paintEvent draws it, and a new text hides it until ShowTip is called again.
 */
#include "ui/list/ToolTip2.h"

#include <QFontMetrics>
#include <QPainter>

namespace ui {

CToolTip2::CToolTip2() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
}

void CToolTip2::CreateTooltip(QWidget* owner) {
  owner_ = owner;
  QFont f(QStringLiteral("Sans Serif"));
  f.setPixelSize(15);
  setFont(f);
}

void CToolTip2::SetTipText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  HideTip();
}

bool CToolTip2::ShowTip(QPoint ownerPoint) {
  if (text_.isEmpty() || shown_) return false;
  const QFontMetrics m(font());
  // The text starts at x 3, which leaves 4 pixels on its right; the 2 extra in height are the
  // border's top and bottom rows.
  resize(m.horizontalAdvance(text_) + 7, m.height() + 2);
  at_ = ownerPoint + QPoint(1, 11);
  move(owner_ ? owner_->mapToGlobal(at_) : at_);
  shown_ = true;
  show();
  raise();
  return true;
}

void CToolTip2::HideTip() {
  shown_ = false;
  hide();
}

void CToolTip2::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::ToolTipBase));
  p.setPen(Qt::black);
  // drawRect with a one-pixel pen covers one pixel more each way, hence the -1.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setPen(palette().color(QPalette::ToolTipText));
  p.drawText(QPoint(3, 1 + QFontMetrics(font()).ascent()), text_);
}

}  // namespace ui
