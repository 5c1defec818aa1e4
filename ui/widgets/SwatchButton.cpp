/*
 * Paints the whole push button without the style, in the order fill, caption, frame, picture, so
 * the picture lies over the rest. The setters store the look and request a repaint, and paintEvent
 * combines it with the enabled, pressed and focus states.
 */
#include "ui/widgets/SwatchButton.h"

#include <QPainter>

namespace ui {
namespace {
const QColor kLightGrey(192, 192, 192);
const QColor kDarkGrey(128, 128, 128);
}  // namespace

SwatchButton::SwatchButton(QWidget* parent) : QPushButton(parent) {}

void SwatchButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  const bool enabled = isEnabled();
  const bool pressed = isDown();
  // Without a fill nothing is painted here, enabled or not, and the background shows through.
  if (fill_) p.fillRect(r, enabled ? *fill_ : kLightGrey);
  // Pressing moves caption and picture one pixel right and down: a 30-pixel caption on an 80-pixel
  // button starts at 25, or at 26 when pressed.
  const int offset = pressed ? 2 : 1;
  QColor caption = palette().color(QPalette::ButtonText);
  if (!enabled) caption = Qt::white;
  else if (textColour_) caption = *textColour_;
  if (!text().isEmpty()) {
    p.setPen(caption);
    const QFontMetrics fm(font());
    const int w = fm.horizontalAdvance(text()), h = fm.height();
    p.drawText(QRect(r.left() + offset + (r.width() - w) / 2 - 1, r.top() + offset + (r.height() - h) / 2 - 1, w, h),
               Qt::AlignCenter, text());
  }
  const int right = r.right(), bottom = r.bottom();
  auto line = [&p](const QColor& c, int x1, int y1, int x2, int y2) {
    p.setPen(c);
    p.drawLine(x1, y1, x2, y2);
  };
  if (hasFocus()) {
    p.setPen(Qt::black);
    // drawRect's outline reaches one pixel beyond the rectangle's size, hence the -1 to stay
    // inside the button.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    if (pressed) {
      p.setPen(kDarkGrey);
      p.drawRect(r.adjusted(1, 1, -2, -2));
    } else {
      line(Qt::black, 1, bottom - 1, right - 1, bottom - 1);
      line(Qt::black, right - 1, 1, right - 1, bottom - 1);
      line(Qt::white, 2, 2, right - 2, 2);
      line(Qt::white, 2, 2, 2, bottom - 2);
      line(kDarkGrey, 2, bottom - 2, right - 2, bottom - 2);
      line(kDarkGrey, right - 2, 2, right - 2, bottom - 2);
    }
  } else {
    // The dark lines are drawn after the light ones and so take the shared top right and bottom
    // left corner pixels.
    line(kLightGrey, 0, 0, right, 0);
    line(kLightGrey, 0, 0, 0, bottom);
    line(Qt::white, 1, 1, right - 1, 1);
    line(Qt::white, 1, 1, 1, bottom - 1);
    line(Qt::black, 0, bottom, right, bottom);
    line(Qt::black, right, 0, right, bottom);
    line(kDarkGrey, 1, bottom - 1, right - 1, bottom - 1);
    line(kDarkGrey, right - 1, 1, right - 1, bottom - 1);
  }
  if (!picture_.isNull()) {
    // The grey version is a copy, so picture_ keeps its colours for when the button is enabled
    // again.
    QImage picture = enabled ? picture_ : picture_.convertToFormat(QImage::Format_Grayscale8);
    const int x = offset + (r.width() - picture.width()) / 2 - 1;
    const int y = centre_ ? offset + (r.height() - picture.height()) / 2 - 1 : offset - 1;
    p.drawImage(QPoint(x + 1, y + 1), picture);
  }
}

}  // namespace ui
