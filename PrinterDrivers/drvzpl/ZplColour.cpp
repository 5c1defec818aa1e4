#include "PrinterDrivers/drvzpl/ZplColour.h"

#include <new>
#include <vector>

#include "PrinterDrivers/framework/DriverBitmap.h"
#include "platform/gdi/Gdi.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QApplication>
#include <QMessageBox>

ZplReduction ZplReduceColour(HBITMAP bitmap, HPALETTE palette, ZplPicture* out, std::size_t memoryCap) {
  BITMAP bm{};
  if (!bitmap || !out || !GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
    return ZplReduction::Unreadable;
  ZplPicture p;
  p.width = int(bm.bmWidth);
  p.rows = int(bm.bmHeight);
  p.rowBytes = (p.width + 15) / 16 * 2;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = p.width;
  info.bmiHeader.biHeight = p.rows;  // bottom-up, as the ditherer takes it
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  const std::size_t stride = (std::size_t(p.width) * 3 + 3) / 4 * 4;
  const std::size_t rgbBytes = stride * std::size_t(p.rows), oneBitBytes = std::size_t(p.rowBytes) * p.rows;
  std::vector<std::uint8_t> rgb;
  try {
    if (rgbBytes > memoryCap) throw std::bad_alloc();
    rgb.resize(rgbBytes);
  } catch (const std::bad_alloc&) {
    return ZplReduction::NoPictureMemory;
  }
  HDC screen = GetDC(nullptr);
  if (!screen) return ZplReduction::NoPictureMemory;
  HPALETTE previous = palette ? SelectPalette(screen, palette, FALSE) : nullptr;
  if (previous) RealizePalette(screen);
  const int lines = GetDIBits(screen, bitmap, 0, UINT(p.rows), rgb.data(), &info, DIB_RGB_COLORS);
  if (previous) SelectPalette(screen, previous, FALSE);
  ReleaseDC(nullptr, screen);
  if (lines != p.rows) return ZplReduction::NoPictureMemory;
  try {
    if (oneBitBytes > memoryCap - rgbBytes) throw std::bad_alloc();
    p.bits.resize(oneBitBytes);
  } catch (const std::bad_alloc&) {
    return ZplReduction::DitherFailed;
  }
  if (!DitherRgbToMonochrome(RgbImage{p.width, p.rows, stride, rgb.data()}, std::size_t(p.rowBytes), p.bits.data()))
    return ZplReduction::DitherFailed;
  *out = std::move(p);
  return ZplReduction::Done;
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
