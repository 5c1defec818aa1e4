#include "PrinterDrivers/drvzpl/ZplColour.h"

// Qt's keywords after the engine's headers, which use its words as names
#include <QApplication>
#include <QMessageBox>

ZplReduction ZplReduceColour(HBITMAP bitmap, HPALETTE palette, ZplPicture* out, std::size_t memoryCap) {
  OneBitPicture p;
  const ZplReduction result = ReduceColourBitmap(bitmap, palette, 2, out ? &p : nullptr, memoryCap);
  if (result == ZplReduction::Done) {
    out->width = p.width;
    out->rows = p.rows;
    out->rowBytes = p.rowBytes;
    out->bits = std::move(p.bits);
  }
  return result;
}

void ZplReductionBox(ZplReduction result) {
  if (result != ZplReduction::NoPictureMemory && result != ZplReduction::DitherFailed) return;
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  const QString caption =
      result == ZplReduction::NoPictureMemory ? QStringLiteral("Print color bitmap") : QStringLiteral("Floyd dithering");
  QMessageBox box(QMessageBox::Critical, caption, QStringLiteral("Out of memory!"), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}
