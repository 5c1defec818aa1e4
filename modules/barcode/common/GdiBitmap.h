// Hands a finished monochrome bitmap out as a bitmap of the drawing layer, which the caller
// deletes with DeleteObject.
#pragma once
#include "modules/barcode/common/BarBitmap.h"
#include "platform/gdi/Gdi.h"

namespace ovnbar {

// Null when the bitmap cannot be made.
HBITMAP ToGdiBitmap(const MonoBitmap& bitmap);
// The pixels of a monochrome bitmap of the drawing layer (for tests and readers).
MonoBitmap FromGdiBitmap(HBITMAP bitmap);

}  // namespace ovnbar
