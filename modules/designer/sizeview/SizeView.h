// The label dimension view module: draws a diagram of a label layout (the stock as a page,
// labels in columns and rows with margins and spacing, an optional partial next label, the
// unprintable part hatched, lettered indicators A width, B height, C printable height, D
// horizontal pitch, E vertical pitch) into a device context through an off-screen bitmap,
// scaled to a rectangle with the layout's proportions kept.
#pragma once
#include <cstdint>

#include "platform/gdi/GdiTypes.h"
#include "platform/module/Export.h"

namespace sizeview {

inline constexpr std::uint32_t kCheckWord = 0x55AA55AA;

// Lengths in any one unit.
struct Layout {
  std::int32_t columns;  // 1 or less counts as 1 and is written back as 1
  std::int32_t rows;
  std::int32_t width;
  std::int32_t height;
  std::int32_t printableHeight;  // from the label's top
  std::int32_t horizontalPitch;  // left edge to the next label's left edge
  std::int32_t verticalPitch;
  std::int32_t leftMargin;
  std::int32_t topMargin;
  std::int32_t partialNext;  // non-zero: one column (row) with a pitch shows a partial next label
};

}  // namespace sizeview

// A new context with the default colours and the screen's resolution; null without memory.
OVN_EXPORT void* SizeView_InitSession();
// Background fill, background outline, page, label, hatch, indicator band, B, C, A, E, D.
OVN_EXPORT int SizeView_SetColors(void* context, COLORREF c1, COLORREF c2, COLORREF c3, COLORREF c4, COLORREF c5,
                                  COLORREF c6, COLORREF c7, COLORREF c8, COLORREF c9, COLORREF c10, COLORREF c11);
// Draws the diagram into the rectangle (left, top, right, bottom) of the context. 1, or 0
// for a bad handle or argument (the target untouched).
OVN_EXPORT int SizeView_Visualize(void* context, HDC dc, const RECT* rect, sizeview::Layout* layout,
                                  int wholeLabelPrintable, int showIndicators);
// One letter box for a legend: top at y, right edge where a box of the 96-dpi screen that
// starts at x - 14 would end.
OVN_EXPORT void SizeView_ShowReferenceIndicator(void* context, HDC dc, int x, int y, int letter, COLORREF colour);
// Frees the context: 1, or 0 for a bad handle.
OVN_EXPORT int SizeView_ExitSession(void* context);
