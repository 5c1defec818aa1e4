#include "PrinterDrivers/cardencoder/VoidStamp.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/QtBridge.h"

namespace cardenc {

QImage MakeVoidStampImage() {
  plat::gdi::EnsureGuiApplication();
  QImage grey(500, 300, QImage::Format_Grayscale8);
  if (grey.isNull()) return {};
  grey.fill(Qt::white);
  {
    QPainter painter(&grey);
    // a pinned face, so that every machine draws the same letters: Liberation Sans has the
    // metrics of the face the stamp was designed with
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(120);
    font.setWeight(QFont::Black);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, 500, 300), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("V O I D"));
  }
  return grey.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::MonoOnly);
}

HBITMAP MakeVoidTextBitmap() {
  const QImage stamp = MakeVoidStampImage();
  return stamp.isNull() ? nullptr : plat::gdi::BitmapFromImage(stamp, true);
}

}  // namespace cardenc
