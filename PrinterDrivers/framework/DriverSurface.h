// Drawing packed DIBs onto device contexts (with a transparent colour), changing their
// colours, and the memory drawing surface on which drivers compose a field's bitmaps: it
// keeps the union of everything drawn, so that only that part is sent to the printer.
#pragma once
#include <cstdint>

#include "platform/gdi/Gdi.h"
#include "platform/memory/GlobalMem.h"

// Stretches the packed DIB onto the inclusive rectangle (width right - left + 1). With
// `transparent` set, pixels of `transparentColour` leave the context as it was (24- and
// 32-bit DIBs; others draw whole); without, one stretch with `rop`. The stretch's result
// (lines drawn), 0 on failure.
int DrawDibToDC(HDC dc, const RECT& rect, plat::HGLOBAL dib, int transparent, COLORREF transparentColour, DWORD rop);
// Puts `put` for every pixel (or colour-table entry) of colour `find`, and, with
// `replaceOthers`, `others` for every other colour. 1, or 0 for a DIB it cannot read.
int ReplaceDibColour(plat::HGLOBAL dib, COLORREF find, COLORREF put, int replaceOthers, COLORREF others);
// A white DIB section of 1, 8, 24 or 32 bits (1 and 8 bits with a black-to-white colour
// table); the header and pixel pointer go to the out values. Null on failure.
HBITMAP CreateDibSectionForBitmap(HDC dc, int width, int height, int bits, BITMAPINFOHEADER* header, void** pixels);

struct MemSurface;
inline constexpr std::uint32_t kMemSurfaceCheck = 0x55AA55AA;

// mode < 0 (or `monochrome`): a one-bit bitmap; 0: a 24-bit DIB section; > 0: a 24-bit DIB
// section made with the default palette realised. `dc` null: the screen's. White at first.
MemSurface* MemSurface_Create(int width, int height, int mode, HDC dc, int monochrome);
// Draws at (x, y), cut at the right and bottom edges; a transparent colour other than -1
// leaves those pixels alone. 1, or 0 on failure; drawing that starts beyond the surface
// draws nothing and succeeds.
int MemSurface_BltBitmap(MemSurface* s, int x, int y, HBITMAP bitmap, DWORD rop, long transparent);
int MemSurface_BltDib(MemSurface* s, int x, int y, plat::HGLOBAL dib, DWORD rop, long transparent);
// The drawn rectangle (clip set; cut at 0) or the whole surface, with a header for just
// those rows at full width and a pointer to their first stored row; 0 when there is
// nothing (clip set and nothing drawn). A monochrome surface gives one-bit rows (a set bit
// is white) copied at this call, valid until the next call or the surface's end.
int MemSurface_GetImage(MemSurface* s, int clip, RECT* rect, BITMAPINFOHEADER* header, void** pixels);
// A new bitmap of the drawn rectangle grown by the extra width and height (not beyond the
// surface), or of the whole surface: one-bit monochrome for a negative mode, a 24-bit DIB
// section for a positive one, a one-bit DIB section for mode 0. Null when nothing was drawn.
HBITMAP CopyCanvasRegionToBitmap(MemSurface* s, int clip, RECT* rect, int extraWidth, int extraHeight);
// The surface's context (to draw on it directly) and the number of drawings so far.
HDC MemSurface_DC(const MemSurface* s);
int MemSurface_Drawings(const MemSurface* s);
int MemSurface_Destroy(MemSurface* s);
