// Drawing the shape fields on the screen and printing them through the driver's shape
// output, or as bitmaps when the driver has none.
#include <cstdlib>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "engine/fields/ShapeFields.h"
#include "engine/label/model/Label.h"
#include "engine/label/model/LabelData.h"
#include "engine/label/printer/LabelJob.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

using plat::gdi::OwnedBitmap;
using plat::gdi::OwnedBrush;
using plat::gdi::OwnedDC;
using plat::gdi::OwnedPen;
using plat::gdi::SelectedObject;

namespace {

constexpr COLORREF kShapeOutputGrey = 0xC0C0C0;
constexpr COLORREF kShapeOutputWhite = 0xFFFFFF;

// The driver's pattern brush for a line type: it writes the brush into the slot the buffer
// points at (as the colour table travels); null when it has none.
HBRUSH DriverPatternBrush(CLabel* label, int lineType) {
  HBRUSH brush = nullptr;
  if (!label->Printer().PatternBrush(reinterpret_cast<char16_t*>(&brush), lineType)) return nullptr;
  return brush;
}

void ReturnPatternBrush(CLabel* label, HBRUSH brush) {
  if (brush) label->Printer().ReturnBrush(reinterpret_cast<std::intptr_t>(brush));
}

struct SavedDc {
  HDC dc;
  int saved;
  explicit SavedDc(HDC d) : dc(d), saved(SaveDC(d)) { SetBkMode(d, TRANSPARENT); }
  ~SavedDc() { RestoreDC(dc, saved); }
};

}  // namespace

// --- Screen ---

int CFldLine::Draw(HDC dc, int pass) {
  if (pass != rec_.prePrinted || !dc || !label_) return 1;
  SelectFieldColor();
  if (rec_.headNumber != 0) Printer().ColourBitmaps(1);
  HBRUSH pattern = shape_.lineType ? DriverPatternBrush(label_, shape_.lineType) : nullptr;
  const bool grey = rec_.printDisabled && !rec_.prePrinted;
  COLORREF colour = grey ? kShapeOutputGrey : ShapeColor(0);
  if (!grey && !(labelData_ && labelData_->printing)) colour = label_->MakeColorVisibleIfSameAsPaperColor(colour);
  const RECT& b = rec_.box;
  const int w = b.right - b.left, h = b.bottom - b.top;
  {
    SavedDc keep(dc);
    if (!grey && pattern) {
      POINT corners[2] = {{b.left, b.top}, {b.right, b.bottom}};
      LPtoDP(dc, corners, 2);
      const int dw = std::abs(corners[1].x - corners[0].x) + 1, dh = std::abs(corners[1].y - corners[0].y) + 1;
      OwnedBitmap mask(CreateBitmap(dw, dh, 1, 1, nullptr));
      OwnedDC memory(mask ? CreateCompatibleDC(dc) : nullptr);
      if (memory) {
        SelectedObject withMask(memory, mask);
        SelectedObject withPattern(memory, pattern);
        SelectedObject withoutPen(memory, GetStockObject(NULL_PEN));
        Rectangle(memory, 0, 0, dw, dh);
        StretchBlt(dc, b.left, b.top, w, h, memory, 0, 0, dw, dh, SRCAND);
      }
    } else {
      OwnedBrush brush(CreateSolidBrush(colour));
      OwnedPen pen(CreatePen(PS_SOLID, 0, colour));
      SelectedObject withBrush(dc, brush);
      SelectedObject withPen(dc, pen);
      if (!grey && shape_.invertArea) {
        PatBlt(dc, b.left, b.top, w, h, PATINVERT);
        PatBlt(dc, b.left, b.top, w, h, DSTINVERT);
      } else {
        Rectangle(dc, b.left, b.top, b.right, b.bottom);
      }
    }
  }
  ReturnPatternBrush(label_, pattern);
  return 1;
}

int CFldRectangle::Draw(HDC dc, int pass) {
  if (pass != rec_.prePrinted || !dc || !label_) return 1;
  SelectFieldColor();
  if (rec_.headNumber != 0) Printer().ColourBitmaps(1);
  HBRUSH pattern = DriverPatternBrush(label_, shape_.lineType | 0x10000);
  const bool grey = rec_.printDisabled && !rec_.prePrinted;
  COLORREF colour = grey ? kShapeOutputGrey : ShapeColor(0);
  if (!grey && !(labelData_ && labelData_->printing)) colour = label_->MakeColorVisibleIfSameAsPaperColor(colour);
  {
    OwnedBrush own(grey || !pattern ? CreateSolidBrush(colour) : nullptr);
    OwnedPen pen(CreatePen(PS_SOLID, 0, colour));
    SavedDc keep(dc);
    SelectedObject withBrush(dc, own ? own.get() : pattern);
    SelectedObject withPen(dc, pen);
    const RECT& b = rec_.box;
    const int t = shape_.thickness;
    Rectangle(dc, b.left, b.top, b.right, b.top + t);
    Rectangle(dc, b.right - t, b.top, b.right, b.bottom);
    Rectangle(dc, b.left, b.bottom - t, b.right, b.bottom);
    Rectangle(dc, b.left, b.top, b.left + t, b.bottom);
  }
  ReturnPatternBrush(label_, pattern);
  return 1;
}

int CFldCircle::Draw(HDC dc, int pass) {
  if (pass != rec_.prePrinted || !dc || !label_) return 1;
  SelectFieldColor();
  if (rec_.headNumber != 0) Printer().ColourBitmaps(1);
  const bool grey = rec_.printDisabled && !rec_.prePrinted;
  const bool rgb = IsColorGivenInRGB() && CanFieldHaveColorValueAsRGB();
  const std::uint8_t marker = rec_.colorMarker;
  if (!rgb) rec_.colorMarker = 0;  // the indexes only
  COLORREF colour = grey ? kShapeOutputGrey : ShapeColor(0);
  const COLORREF fill = ShapeColor(1);
  rec_.colorMarker = marker;
  if (!grey && !(labelData_ && labelData_->printing)) colour = label_->MakeColorVisibleIfSameAsPaperColor(colour);
  const int t = shape_.thickness;
  OwnedPen pen(CreatePen(PS_SOLID, t, colour));
  OwnedBrush brush(Filled() ? CreateSolidBrush(fill) : nullptr);
  SavedDc keep(dc);
  SelectedObject withPen(dc, pen);
  SelectedObject withBrush(dc, brush ? static_cast<HGDIOBJ>(brush.get()) : GetStockObject(HOLLOW_BRUSH));
  const RECT& b = rec_.box;
  Ellipse(dc, b.left + t / 2, b.top + t / 2, b.right - t / 2, b.bottom - t / 2);
  return 1;
}

// --- Printing ---

int CFldLine::Print(HDC, RECT* rect, int) {
  if (rec_.printDisabled) return 1;
  if (!label_ || !rect) return 0;
  if (CanFieldHaveColorValueAsRGB() && IsColorGivenInRGB())
    Printer().RgbColour(std::intptr_t(rec_.foreColor));
  else
    Printer().SelectColour(rec_.headNumber);
  const std::uint32_t caps = Capabilities();
  const bool invert = (caps & prncap::k2XorLines) && shape_.invertArea;
  if (!(caps & prncap::k2ShapesAsBitmaps)) {
    label_->pLine(rect, rec_.rotation, int(shape_.lineType | (invert ? 0x80000000u : 0)));
    return 1;
  }
  if (caps & prncap::k2NoBitmaps) return 0;
  SetCurrentColor(Printer().ColourPrinter() ? rec_.headNumber : 0, rec_.backSide);
  RECT at = *rect;
  OwnedBitmap bitmap(label_->Job().LineToBitmap(&at, ShapeColor(0)));
  if (!bitmap) return 0;
  return Field_SendBitmapToPrinter(at, bitmap, nullptr, 0, 0, 0, 0, 0, nullptr) ? 1 : 0;
}

int CFldRectangle::Print(HDC, RECT* rect, int) {
  if (rec_.printDisabled) return 1;
  if (!label_ || !rect) return 0;
  Printer().SelectColour(rec_.headNumber);
  const SIZE t = ThicknessInDots();
  SetCurrentColor(Printer().ColourPrinter() ? rec_.headNumber : 0, rec_.backSide);
  const std::uint32_t caps = Capabilities();
  if (!(caps & prncap::k2ShapesAsBitmaps)) {
    if (CanFieldHaveColorValueAsRGB() && IsColorGivenInRGB()) Printer().RgbColour(std::intptr_t(rec_.foreColor));
    label_->pRectangle(rect, t.cy, shape_.lineType);
    return 1;
  }
  if (caps & prncap::k2NoBitmaps) return 0;
  const RECT& r = *rect;
  const RECT bands[4] = {
      {r.left, r.top, r.right, r.top + t.cy},
      {r.left, r.bottom - t.cy, r.right, r.bottom},
      {r.left, r.top + t.cy, r.left + t.cx, r.bottom - t.cy},
      {r.right - t.cx, r.top + t.cy, r.right, r.bottom - t.cy},
  };
  const COLORREF colour = PrintColor(0);
  for (RECT band : bands) {
    OwnedBitmap bitmap(label_->Job().LineToBitmap(&band, colour));
    // a side not made or refused by the driver fails the rectangle
    if (!bitmap || !Field_SendBitmapToPrinter(band, bitmap, nullptr, 0, 0, 0, 0, 0, nullptr)) return 0;
  }
  return 1;
}

HBITMAP CFldCircle::EllipseBitmap(SIZE size, int penWidth, bool screenCompatible) {
  if (size.cx <= 0 || size.cy <= 0) return nullptr;
  OwnedDC memory(CreateCompatibleDC(nullptr));
  if (!memory) return nullptr;
  OwnedBitmap bitmap;
  if (screenCompatible) {
    HDC screen = GetDC(nullptr);
    bitmap.reset(screen ? CreateCompatibleBitmap(screen, size.cx, size.cy) : nullptr);
    if (screen) ReleaseDC(nullptr, screen);
  } else {
    bitmap.reset(CreateBitmap(size.cx, size.cy, 1, 1, nullptr));
  }
  if (!bitmap) return nullptr;
  {
    SelectedObject onBitmap(memory, bitmap);
    PatBlt(memory, 0, 0, size.cx + 1, size.cy + 1, WHITENESS);
    OwnedPen pen(CreatePen(PS_SOLID, penWidth, PrintColor(0)));
    OwnedBrush brush(Filled() ? CreateSolidBrush(PrintColor(1)) : nullptr);
    SelectedObject withPen(memory, pen);
    SelectedObject withBrush(memory, brush ? static_cast<HGDIOBJ>(brush.get()) : GetStockObject(HOLLOW_BRUSH));
    Ellipse(memory, penWidth / 2, penWidth / 2, size.cx - penWidth / 2, size.cy - penWidth / 2);
  }
  return bitmap.release();
}

int CFldCircle::Print(HDC, RECT* rect, int) {
  if (rec_.printDisabled) return 1;
  if (!label_ || !rect) return 0;
  if (CanFieldHaveColorValueAsRGB() && IsColorGivenInRGB()) {
    Printer().RgbColour(std::intptr_t(rec_.foreColor));
    Printer().BackRgb(std::intptr_t(rec_.backColor));
  } else {
    Printer().SelectColour(rec_.headNumber);
  }
  const SIZE t = ThicknessInDots();
  const std::uint32_t caps = Capabilities();
  if (caps & prncap::k2Circles) {
    label_->pCircle(rect, t.cx, shape_.lineType, Filled() ? 1 : 0, rec_.headNumber, rec_.headNumberBK);
    return 1;
  }
  // the driver adjusts the printer rectangle at the origin
  RECT at{0, 0, rect->right - rect->left, rect->bottom - rect->top};
  Printer().BitmapRect(reinterpret_cast<std::intptr_t>(&at));
  at = RECT{at.left + rect->left, at.top + rect->top, at.right + rect->left, at.bottom + rect->top};
  if (caps & prncap::k2NoBitmaps) return 0;
  const SIZE size{at.right - at.left, at.bottom - at.top};
  OwnedBitmap bitmap;
  if (t.cx == t.cy) {
    Printer().ColourBitmaps(1);
    bitmap.reset(EllipseBitmap(size, t.cx, Printer().ColourPrinter() != 0));
  } else {
    // drawn at the field's size in label units, then stretched to the printer's
    const SIZE units{rec_.box.right - rec_.box.left, rec_.box.bottom - rec_.box.top};
    OwnedBitmap drawn(EllipseBitmap(units, shape_.thickness, false));
    if (drawn) {
      OwnedDC from(CreateCompatibleDC(nullptr)), to(CreateCompatibleDC(nullptr));
      if (from && to && size.cx > 0 && size.cy > 0) bitmap.reset(CreateBitmap(size.cx, size.cy, 1, 1, nullptr));
      if (bitmap) {
        SelectedObject fromDrawn(from, drawn), toBitmap(to, bitmap);
        StretchBlt(to, 0, 0, size.cx, size.cy, from, 0, 0, units.cx, units.cy, SRCCOPY);
      }
    }
  }
  if (!bitmap) return 0;
  if (!Filled()) Printer().TransparentColour(label_->GetWhiteColorIndex() ? kShapeOutputWhite : 0);
  return Field_SendBitmapToPrinter(at, bitmap, nullptr, 0, 0, 0, 0, 0, nullptr) ? 1 : 0;
}
