// Bitmap and palette members every driver carries, over the platform's drawing layer.
// Packed DIBs are movable memory blocks: a header, its colour table and the pixel rows.
#pragma once
#include "platform/gdi/Gdi.h"
#include "platform/memory/GlobalMem.h"

namespace drvutil {

// A bitmap from a bitmap file (its 14-byte file header dropped); null when the file cannot
// be read, is not a bitmap or memory is short.
HBITMAP LoadBitmapFile(const char* path);
// The 14-byte file header ("BM", file size, offset of the rows) and the packed DIB, written
// to a temporary name and renamed over the file; 1, or 0.
int SaveDibFile(plat::HGLOBAL dib, const char* path);
// A palette of the DIB's colour table: its colour count, else 2, 16 or 256 by the bit
// count; 256 colours of a fixed spread for other depths. Null for no DIB.
HPALETTE CreateDibPalette(plat::HGLOBAL dib);
// A new bitmap of that size and the same planes and depth, the old one stretched into it
// and deleted; null for no bitmap.
HBITMAP StretchBitmapCopy(HBITMAP bitmap, int width, int height);
// A new screen-compatible copy of the bitmap in which every pixel whose red, green and blue
// differ from the reference colour by less than `tolerance` in sum takes the new colour
// (tolerance 1: exact matches only; 0: none); the source is deleted when asked. Null for no
// bitmap or when the copy cannot be made (the source then stays).
HBITMAP ReplaceBitmapColor(HBITMAP bitmap, COLORREF newColour, COLORREF reference, int tolerance, int deleteSource);
inline HBITMAP ReplaceBitmapColorDelete(HBITMAP bitmap, COLORREF newColour, COLORREF reference, int tolerance) {
  return ReplaceBitmapColor(bitmap, newColour, reference, tolerance, 1);
}
inline constexpr int kReplaceColourTolerance = 20;
inline HBITMAP ReplaceBitmapColor20(HBITMAP bitmap, COLORREF newColour, COLORREF reference) {
  return ReplaceBitmapColorDelete(bitmap, newColour, reference, kReplaceColourTolerance);
}
// Stretches the DIB's source rectangle into the target; without a DIB paints the target
// with the raster operation.
void DrawDibStretched(HDC dc, int x, int y, int width, int height, plat::HGLOBAL dib, int sx, int sy, int sw, int sh,
                      DWORD rop);
// With `fill` the DIB fills the rectangle (with `keepRatio` scaled by the smaller factor,
// in thousandths), else it keeps its size; `centre` centres it. Colour-on-colour stretching.
void StretchDibInRect(HDC dc, const RECT& rect, plat::HGLOBAL dib, int unused, int fill, int centre, int keepRatio);
// -(pixels x 72 / the screen's logical pixels per inch).
int PixelsToFontHeight(int pixels);

}  // namespace drvutil
