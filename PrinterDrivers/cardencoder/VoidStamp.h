// The "V O I D" stamp a card printer puts on a card whose encoding failed: 500 x 300 pixels,
// one bit, white, the letters drawn at the top left in a bold sans face 120 pixels high.
#pragma once
#include "platform/gdi/GdiTypes.h"

class QImage;

namespace cardenc {

// A new one-bit image each call; a null image when it cannot be made.
QImage MakeVoidStampImage();
// The stamp as the drivers' bitmap; the caller owns and deletes it. Null on failure.
HBITMAP MakeVoidTextBitmap();

}  // namespace cardenc
