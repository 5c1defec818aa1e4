#include "platform/gdi/QtBridge.h"

#include <QPainter>

#include "platform/gdi/detail/DcImpl.h"

namespace plat::gdi {

QImage ImageFromBitmap(HBITMAP bmpArg) {
  Held<Bitmap> bmp(bmpArg);
  if (!bmp) return {};
  SurfaceUse use(bmp, false);
  return bmp->data->img.copy();
}

HBITMAP BitmapFromImage(const QImage& img, bool mono) {
  if (img.isNull()) return nullptr;
  HBITMAP b = NewBitmap(img.width(), img.height(), mono ? 1 : 32);
  if (!b) return nullptr;
  QImage& dst = b->data->img;  // white already
  {
    QPainter p(&dst);
    p.drawImage(0, 0, img);
  }
  if (mono) {
    for (int y = 0; y < dst.height(); ++y) {
      auto* s = reinterpret_cast<QRgb*>(dst.scanLine(y));
      for (int x = 0; x < dst.width(); ++x) s[x] = ToRgb(ToMono(FromRgb(s[x])));
    }
  }
  return b;
}

}  // namespace plat::gdi
