// A bitmap copied at another size through the drawing layer, point-sampled.
#pragma once
#include "platform/gdi/GdiTypes.h"

namespace logo {

// A new bitmap of cx x cy (0: the source's width or height) with the source's depth; null
// when it cannot be made. The caller owns it.
HBITMAP StretchBitmap(HBITMAP src, int cx, int cy);

}  // namespace logo
