// Copies of drawing objects and bitmap helpers that need the drawing layer. Kept apart
// from OvnUtil (target OvnUtilGdi) so that users of the text helpers do not link it.
#pragma once
#include <cstdint>

#include "platform/gdi/GdiTypes.h"

namespace ovn {

// A new bitmap of the same width, height, planes and bits per pixel with the pixels copied;
// null for null. The caller deletes it.
HBITMAP CopyBitmap(HBITMAP bitmap);
// A new 256-entry palette holding the first 256 entries of the given one (entries it lacks
// are zero); null for null.
HPALETTE CopyPalette(HPALETTE palette);
// SRCCOPY for bitmaps of more than one bit per pixel or two or more planes, else SRCAND.
DWORD RasterOpForBitmap(const BITMAP& bitmap);
// Colour table size in bytes of a DIB header (an info header or, with biSize 12, a core
// header).
std::size_t DibColorTableSize(const BITMAPINFOHEADER* header);

}  // namespace ovn
