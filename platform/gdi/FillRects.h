// Many rectangles filled with one brush in one call: the same pixels as a FillRect call for
// each, in any order, for drawings made of many small rectangles (a bar code's bars). Kept
// out of Gdi.h so that the many files including it need not be rebuilt for it.
#pragma once
#include "platform/gdi/GdiTypes.h"

// 0 for a bad context, brush or rectangle list; 1 otherwise.
int FillRects(HDC dc, const RECT* rects, int count, HBRUSH brush);
