#include "designer/fieldpages/FieldListIcons.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "engine/core/labelif/DataSource.h"
#include "engine/label/model/Field.h"

namespace designer::fieldicons {
namespace {

QImage Blank() {
  QImage image(kIconSize, kIconSize, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// A short text in a frame of the kind's colour.
QImage Lettered(const QString& text, QColor colour) {
  QImage image = Blank();
  QPainter p(&image);
  p.setPen(colour);
  p.drawRect(0, 0, kIconSize - 1, kIconSize - 1);
  QFont font;
  font.setPixelSize(text.size() > 1 ? 7 : 10);
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRect(0, 0, kIconSize, kIconSize), Qt::AlignCenter, text);
  return image;
}

QImage Bars(QColor colour) {
  QImage image = Blank();
  QPainter p(&image);
  for (int x : {2, 4, 5, 8, 10, 11}) p.fillRect(x, 2, 1, 10, colour);
  return image;
}

QImage Shape(int kind) {
  QImage image = Blank();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::black, 1));
  if (kind == 14) p.drawLine(1, 12, 12, 1);  // line
  else if (kind == 13) p.drawRect(1, 3, 11, 8);  // rectangle
  else p.drawEllipse(1, 1, 11, 11);  // circle
  return image;
}

QImage Picture() {
  QImage image = Blank();
  QPainter p(&image);
  p.setPen(Qt::darkGray);
  p.drawRect(0, 1, 13, 11);
  QPainterPath hill;
  hill.moveTo(1, 12);
  hill.lineTo(5, 6);
  hill.lineTo(8, 9);
  hill.lineTo(10, 7);
  hill.lineTo(13, 12);
  p.fillPath(hill, QColor(60, 140, 60));
  p.fillRect(9, 3, 2, 2, QColor(230, 180, 0));
  return image;
}

}  // namespace

int SourceKind(char dataSource) {
  switch (dataSource) {
    case kDataOperator: return 1;
    case kDataOtherFields: return 2;
    case kDataDatabase: return 3;
    case kDataDatabase2: return 4;
    default: return 0;
  }
}

QImage KindIcon(int n) {
  const QColor text(20, 20, 140), code(140, 20, 20), media(20, 110, 40);
  switch (n) {
    case 0: return Bars(Qt::black);
    case 1: return Lettered("T", text);
    case 2: return Lettered("≡", text);
    case 3: return Lettered("#", text);
    case 4: return Lettered("R", text);
    case 5:
    case 6: return Bars(code);
    case 7: return Lettered("DM", code);
    case 8: return Lettered("PD", code);
    case 9: return Lettered("CB", code);
    case 10: return Lettered("QR", code);
    case 11: return Lettered("MC", code);
    case 12: return Picture();
    case 13:
    case 14:
    case 15: return Shape(n);
    case 16: return Lettered("MS", media);
    case 17: return Lettered("RF", media);
    default: return Lettered("?", Qt::gray);
  }
}

QImage SourceIcon(int kind) {
  // fixed data shows no mark; the others their source character
  static const char* const kMarks[] = {"", "!", "\"", "#", "$"};
  if (kind <= 0 || kind > 4) return Blank();
  QImage image = Blank();
  QPainter p(&image);
  QFont font;
  font.setPixelSize(12);
  font.setBold(true);
  p.setFont(font);
  p.setPen(kind >= 3 ? QColor(0, 90, 160) : QColor(150, 80, 0));
  p.drawText(QRect(0, 0, kIconSize, kIconSize), Qt::AlignCenter, kMarks[kind]);
  return image;
}

QImage LockIcon(bool locked) {
  QImage image = Blank();
  if (!locked) return image;
  QPainter p(&image);
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.drawArc(4, 1, 6, 8, 0, 180 * 16);
  p.drawLine(4, 5, 4, 7);
  p.drawLine(9, 5, 9, 7);
  p.fillRect(3, 7, 8, 6, QColor(200, 160, 40));
  return image;
}

QImage PrintIcon(bool printed) {
  QImage image = Blank();
  QPainter p(&image);
  p.fillRect(2, 5, 10, 5, QColor(110, 110, 110));
  p.fillRect(4, 2, 6, 3, Qt::white);
  p.setPen(QColor(110, 110, 110));
  p.drawRect(4, 2, 5, 3);
  p.fillRect(4, 10, 6, 3, Qt::white);
  p.drawRect(4, 10, 5, 2);
  if (!printed) {
    p.setPen(QPen(QColor(200, 0, 0), 2));
    p.drawLine(1, 1, 12, 12);
  }
  return image;
}

QImage Composite(int pictureNumber, int sourceKind, bool locked, bool printed) {
  static QHash<int, QImage> made;
  const int key = ((pictureNumber * 5 + sourceKind) * 2 + (locked ? 1 : 0)) * 2 + (printed ? 1 : 0);
  if (auto it = made.constFind(key); it != made.constEnd()) return *it;
  QImage image(kCompositeWidth, kIconSize, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    const QImage parts[4] = {KindIcon(pictureNumber), SourceIcon(sourceKind), LockIcon(locked), PrintIcon(printed)};
    for (int i = 0; i < 4; ++i) p.drawImage(kIconX[i], 0, parts[i]);
  }
  made.insert(key, image);
  return image;
}

QIcon CompositeFor(CField& field) {
  static QHash<qint64, QIcon> made;
  const bool printed = !field.IsFieldDisabled() && !field.GetPrePrinted();
  const int picture = field.GetFieldListBitmapID(), source = SourceKind(field.GetFieldDataType());
  const bool locked = field.GetLocked() != 0;
  const qint64 key = ((qint64(picture) * 5 + source) * 2 + (locked ? 1 : 0)) * 2 + (printed ? 1 : 0);
  if (auto it = made.constFind(key); it != made.constEnd()) return *it;
  const QIcon icon(QPixmap::fromImage(Composite(picture, source, locked, printed)));
  made.insert(key, icon);
  return icon;
}

}  // namespace designer::fieldicons
