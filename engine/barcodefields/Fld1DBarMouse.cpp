// Sizing a linear barcode field with the mouse: the module width from the ends of the
// symbol, the bar height from every other handle.
#include <algorithm>

#include "engine/barcodefields/Fld1DBar.h"

namespace {

// Handle codes of the selection frame.
constexpr int kTopLeft = 1, kTopRight = 2, kBottomRight = 4, kBottomLeft = 8;
constexpr int kTop = 16, kRight = 32, kBottom = 64, kLeft = 128;

bool Touches(int handle, int a, int b, int c) { return handle == a || handle == b || handle == c; }
bool TouchesLeft(int handle) { return Touches(handle, kTopLeft, kBottomLeft, kLeft); }
bool TouchesTop(int handle) { return Touches(handle, kTopLeft, kTopRight, kTop); }

// The extent along the x axis (true) or the y axis, set from the side the handle leaves.
void SetExtent(RECT& box, bool xAxis, int extent, int handle) {
  if (xAxis) {
    if (TouchesLeft(handle))
      box.left = box.right - extent;
    else
      box.right = box.left + extent;
  } else {
    if (TouchesTop(handle))
      box.top = box.bottom - extent;
    else
      box.bottom = box.top + extent;
  }
}

}  // namespace

void CFld1DBar::FieldSizeWithMouse_Init() {
  mouse_.started = true;
  mouse_.widthSizing = false;
  mouse_.barHeight = bar_.barHeight;
  mouse_.moduleWidth = ModuleDots();
  mouse_.box = rec_.box;
}

void CFld1DBar::FieldSizeWithMouse_Exit(int handle, RECT* box, int, int, int, int) {
  if (!box) return;
  // a call outside a drag sizes from the field as it stands
  if (!mouse_.started) FieldSizeWithMouse_Init();
  RECT& b = *box;
  if (b.left > b.right) std::swap(b.left, b.right);
  if (b.top > b.bottom) std::swap(b.top, b.bottom);
  const int rot = rotation();
  const bool vertical = rot == 1 || rot == 3;
  // the symbol runs along x for rotations 0 and 2, along y for 1 and 3
  const auto along = [vertical](const RECT& r) { return vertical ? r.bottom - r.top : r.right - r.left; };
  const auto across = [vertical](const RECT& r) { return vertical ? r.right - r.left : r.bottom - r.top; };
  const bool endHandle = vertical ? (handle == kTop || handle == kBottom) : (handle == kLeft || handle == kRight);
  mouse_.widthSizing = bar_.alignment == 0 && endHandle;
  bar_.barHeight = std::uint16_t(mouse_.barHeight);
  bar_.moduleWidth = std::uint16_t(300 + mouse_.moduleWidth);
  const int barType = CompatibleBarcodeType(bar_.barType);

  if (mouse_.widthSizing) {
    const int before = along(mouse_.box), after = along(b);
    const int old = mouse_.moduleWidth;
    int width = old;
    if (before > 0 && after != before) {
      const int percent = after * 100 / before;
      width = old * percent / 100;
      // at least one step the way the mouse went
      if (after > before) width = std::max(width, old + 1);
      if (after < before) width = std::min(width, old - 1);
      width = AdjustBarWidth(std::clamp(width, 1, 40), after > before ? 1 : -1);
    }
    bar_.moduleWidth = std::uint16_t(300 + width);
    SetExtent(b, !vertical, GetNormalBarCodeWidth(barType, VisibleContent(), rot), handle);
    rec_.box = b;
    return;
  }
  SizeBarHeightToSymbolHeight(across(b));
  // the whole symbol's depth, which a DataBar symbol takes in steps of its rows
  SetExtent(b, vertical, CalcHeightOfBarcode(0), handle);
  // an unaligned box is as long as its symbol; an aligned one keeps the length it was given
  if (bar_.alignment == 0) SetExtent(b, !vertical, GetNormalBarCodeWidth(barType, VisibleContent(), rot), handle);
  rec_.box = b;
}
