// Between the drawing layer's bitmaps and Qt images, for code that already works with Qt
// (the picture decoder, the user interface). Include only where Qt is wanted.
#pragma once
#include <QImage>

#include "platform/gdi/GdiTypes.h"

namespace plat::gdi {

// A 32-bit copy of the bitmap's pixels; null image for a null bitmap.
QImage ImageFromBitmap(HBITMAP bmp);
// A colour bitmap (or with `mono`, a black-and-white one, nearer colour) of the image, drawn
// over white where the image is transparent; null when the image is null or too large.
HBITMAP BitmapFromImage(const QImage& img, bool mono = false);

}  // namespace plat::gdi
