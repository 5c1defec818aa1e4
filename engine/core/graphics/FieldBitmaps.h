// Bitmap operations the field classes and the print job share: mirrored, inverted and
// stretched copies of a field's picture, and the mapping of a field's box onto a bitmap.
// Bitmaps made here belong to the caller; the caller's bitmap stays the caller's.
#pragma once
#include "platform/gdi/GdiTypes.h"

namespace fieldbitmaps {

// The bitmap's description; all zero for a null bitmap.
BITMAP InfoOf(HBITMAP bitmap);
// A white bitmap like `like` (same planes and bits) of the given size, selected into the new
// memory context dc; the caller deletes both.
HBITMAP WhiteBitmap(const BITMAP& like, int width, int height, HDC& dc);
HBITMAP Mirrored(HBITMAP bitmap);
HBITMAP Inverted(HBITMAP bitmap);
// The bitmap stretched into a white bitmap of the rectangle's size, centred with its
// aspect kept when keepAspect; null for an empty rectangle or bitmap.
HBITMAP ExpandedToShape(const RECT* rect, HBITMAP bitmap, int keepAspect);
// A white bitmap of width x height (the source's planes and bits) with the source
// stretched into (x, y, w, h), for a monochrome and for a colour source.
HBITMAP BwExpanded(HBITMAP bitmap, int width, int height, int x, int y, int w, int h);
HBITMAP ColorExpanded(HBITMAP bitmap, int width, int height, int x, int y, int w, int h);
// Maps the box `from` onto `to` at (x, y); the widths count both edges, the heights do not.
void SetFieldMappingMode(HDC dc, const RECT& from, const RECT& to, int x, int y);

}  // namespace fieldbitmaps
