#include "logoeditor/BarStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QToolButton>

namespace logo {

const QColor BarStyle::kHot(0xFF, 0xEE, 0xC2);
const QColor BarStyle::kPressed(0xFE, 0xC8, 0x70);
const QColor BarStyle::kChecked(0xFF, 0xD5, 0x8F);
const QColor BarStyle::kOutline(0x4B, 0x4B, 0x6F);

BarStyle* BarStyle::Instance() {
  static QPointer<BarStyle> style;
  if (!style) {
    style = new BarStyle;
    // a style made here follows the application's, and goes with the application
    style->setParent(qApp);
  }
  return style;
}

void BarStyle::Apply(QWidget* widget) {
  if (!widget) return;
  if (qobject_cast<QToolButton*>(widget)) widget->setStyle(Instance());
  for (QToolButton* b : widget->findChildren<QToolButton*>()) b->setStyle(Instance());
}

void BarStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
  if (element != PE_PanelButtonTool || !(option->state & State_Enabled)) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  const bool hot = option->state & State_MouseOver, pressed = option->state & State_Sunken,
             checked = option->state & State_On;
  QColor fill;
  if (pressed || (checked && hot))
    fill = kPressed;
  else if (checked)
    fill = kChecked;
  else if (hot)
    fill = kHot;
  else
    return;  // a button at rest shows its face only
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(kOutline);
  painter->setBrush(fill);
  painter->drawRoundedRect(QRectF(option->rect).adjusted(0, 0, -1, -1), 3, 3);
  painter->restore();
}

}  // namespace logo
