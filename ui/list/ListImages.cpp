/*
 * Draws the check mark, filter and sort pictures with QPainter on transparent pixmaps of fixed
 * size.
 */
#include "ui/list/ListImages.h"

#include <QPainter>
#include <QPainterPath>

namespace ui {

namespace {
// A new QPixmap has undefined contents, so it must be filled before anything is drawn on it.
QPixmap ListImagesBlank(int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  return pm;
}
}  // namespace

QPixmap CheckMarkImage(bool checked) {
  QPixmap pm = ListImagesBlank(15);
  QPainter p(&pm);
  p.fillRect(1, 1, 13, 13, Qt::white);
  p.setPen(QColor(0x40, 0x40, 0x40));
  // A one-pixel outline reaches one pixel beyond the given size, so 12 covers pixels 1 to 13, just
  // like the fill of 13.
  p.drawRect(1, 1, 12, 12);
  if (checked) {
    // Smoothing starts after the box is drawn, which keeps its straight edges sharp.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.drawPolyline(QPolygonF({QPointF(4, 7.5), QPointF(6.5, 10), QPointF(11, 4)}));
  }
  return pm;
}

QPixmap FilterButtonImage(bool active) {
  QPixmap pm = ListImagesBlank(21);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath funnel;
  funnel.moveTo(4, 5);
  funnel.lineTo(17, 5);
  funnel.lineTo(12, 11);
  funnel.lineTo(12, 16);
  funnel.lineTo(9, 17);
  funnel.lineTo(9, 11);
  funnel.closeSubpath();
  p.fillPath(funnel, active ? QColor(0, 0x80, 0) : QColor(0x60, 0x60, 0x60));
  return pm;
}

QPixmap SortMarkImage(bool ascending) {
  QPixmap pm = ListImagesBlank(15);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath tri;
  // y grows downwards, so the tip at 4 points up. Both triangles fill the same 9 by 7 area.
  if (ascending) {
    tri.moveTo(7.5, 4);
    tri.lineTo(12, 11);
    tri.lineTo(3, 11);
  } else {
    tri.moveTo(3, 4);
    tri.lineTo(12, 4);
    tri.lineTo(7.5, 11);
  }
  tri.closeSubpath();
  p.fillPath(tri, QColor(0x30, 0x30, 0x30));
  return pm;
}

}  // namespace ui
