// Drawing the shape fields on the screen and printing them through the driver's shape
// output, or as bitmaps when the driver has none.
#include <cstdlib>

#include "engine/fields/ShapeFields.h"
#include "engine/label/model/Label.h"
#include "engine/label/model/LabelData.h"
#include "engine/printing/job/PrintLabel.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr int kSubBitmapRect = 19;
constexpr int kSubPatternBrush = 53;
constexpr int kSubReturnBrush = 54;
constexpr int kSubColorIndex = 93;
constexpr int kSubColourDriver = 100;
constexpr int kSubSelectColorTable = 117;
constexpr int kSubWhiteIsPaper = 207;
constexpr int kSubForeRgb = 232;
constexpr int kSubBackRgb = 233;
constexpr std::uint32_t kCapNoBitmaps = 0x400;
constexpr std::uint32_t kCapNoLinesAndBoxes = 0x1000;
constexpr std::uint32_t kCapCircles = 0x4000;
constexpr std::uint32_t kCapInvertArea = 0x10000;
constexpr COLORREF kGrey = 0xC0C0C0;
constexpr COLORREF kWhite = 0xFFFFFF;

// The driver's pattern brush for a line type: it writes the brush into the slot the buffer
// points at (as the colour table travels); null when it has none.
HBRUSH DriverPatternBrush(CLabel* label, int lineType) {
  HBRUSH brush = nullptr;
  if (!label->GetPrinterName(reinterpret_cast<char16_t*>(&brush), kSubPatternBrush, lineType)) return nullptr;
  return brush;
}

void ReturnPatternBrush(CLabel* label, HBRUSH brush) {
  if (brush) label->GetPrinterName(nullptr, kSubReturnBrush, reinterpret_cast<std::intptr_t>(brush));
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
  if (rec_.headNumber != 0) Query(kSubSelectColorTable, 1);
  HBRUSH pattern = shape_.lineType ? DriverPatternBrush(label_, shape_.lineType) : nullptr;
  const bool grey = rec_.printDisabled && !rec_.prePrinted;
  COLORREF colour = grey ? kGrey : ShapeColor(0);
  if (!grey && !(labelData_ && labelData_->printing)) colour = label_->MakeColorVisibleIfSameAsPaperColor(colour);
  const RECT& b = rec_.box;
  const int w = b.right - b.left, h = b.bottom - b.top;
  {
    SavedDc keep(dc);
    if (!grey && pattern) {
      POINT corners[2] = {{b.left, b.top}, {b.right, b.bottom}};
      LPtoDP(dc, corners, 2);
      const int dw = std::abs(corners[1].x - corners[0].x) + 1, dh = std::abs(corners[1].y - corners[0].y) + 1;
      HBITMAP mask = CreateBitmap(dw, dh, 1, 1, nullptr);
      HDC memory = mask ? CreateCompatibleDC(dc) : nullptr;
      if (memory) {
        HGDIOBJ oldBitmap = SelectObject(memory, mask);
        HGDIOBJ oldBrush = SelectObject(memory, pattern);
        SelectObject(memory, GetStockObject(NULL_PEN));
        Rectangle(memory, 0, 0, dw, dh);
        StretchBlt(dc, b.left, b.top, w, h, memory, 0, 0, dw, dh, SRCAND);
        SelectObject(memory, oldBrush);
        SelectObject(memory, oldBitmap);
        DeleteDC(memory);
      }
      if (mask) DeleteObject(mask);
    } else {
      HBRUSH brush = CreateSolidBrush(colour);
      HPEN pen = CreatePen(PS_SOLID, 0, colour);
      SelectObject(dc, brush);
      SelectObject(dc, pen);
      if (!grey && shape_.invertArea) {
        PatBlt(dc, b.left, b.top, w, h, PATINVERT);
        PatBlt(dc, b.left, b.top, w, h, DSTINVERT);
      } else {
        Rectangle(dc, b.left, b.top, b.right, b.bottom);
      }
      SelectObject(dc, GetStockObject(WHITE_BRUSH));
      SelectObject(dc, GetStockObject(BLACK_PEN));
      DeleteObject(brush);
      DeleteObject(pen);
    }
  }
  ReturnPatternBrush(label_, pattern);
  return 1;
}

int CFldRectangle::Draw(HDC dc, int pass) {
  if (pass != rec_.prePrinted || !dc || !label_) return 1;
  SelectFieldColor();
  if (rec_.headNumber != 0) Query(kSubSelectColorTable, 1);
  HBRUSH pattern = DriverPatternBrush(label_, shape_.lineType | 0x10000);
  const bool grey = rec_.printDisabled && !rec_.prePrinted;
  COLORREF colour = grey ? kGrey : ShapeColor(0);
  if (!grey && !(labelData_ && labelData_->printing)) colour = label_->MakeColorVisibleIfSameAsPaperColor(colour);
  HBRUSH own = grey || !pattern ? CreateSolidBrush(colour) : nullptr;
  HPEN pen = CreatePen(PS_SOLID, 0, colour);
  {
    SavedDc keep(dc);
    SelectObject(dc, own ? own : pattern);
    SelectObject(dc, pen);
    const RECT& b = rec_.box;
    const int t = shape_.thickness;
    Rectangle(dc, b.left, b.top, b.right, b.top + t);
    Rectangle(dc, b.right - t, b.top, b.right, b.bottom);
    Rectangle(dc, b.left, b.bottom - t, b.right, b.bottom);
    Rectangle(dc, b.left, b.top, b.left + t, b.bottom);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
  }
  DeleteObject(pen);
  if (own) DeleteObject(own);
  ReturnPatternBrush(label_, pattern);
  return 1;
}

int CFldCircle::Draw(HDC dc, int pass) {
  if (pass != rec_.prePrinted || !dc || !label_) return 1;
  SelectFieldColor();
  if (rec_.headNumber != 0) Query(kSubSelectColorTable, 1);
  const bool grey = rec_.printDisabled && !rec_.prePrinted;
  const bool rgb = IsColorGivenInRGB() && CanFieldHaveColorValueAsRGB();
  const std::uint8_t marker = rec_.colorMarker;
  if (!rgb) rec_.colorMarker = 0;  // the indexes only
  COLORREF colour = grey ? kGrey : ShapeColor(0);
  const COLORREF fill = ShapeColor(1);
  rec_.colorMarker = marker;
  if (!grey && !(labelData_ && labelData_->printing)) colour = label_->MakeColorVisibleIfSameAsPaperColor(colour);
  const int t = shape_.thickness;
  HPEN pen = CreatePen(PS_SOLID, t, colour);
  HBRUSH brush = Filled() ? CreateSolidBrush(fill) : nullptr;
  {
    SavedDc keep(dc);
    SelectObject(dc, pen);
    SelectObject(dc, brush ? static_cast<HGDIOBJ>(brush) : GetStockObject(HOLLOW_BRUSH));
    const RECT& b = rec_.box;
    Ellipse(dc, b.left + t / 2, b.top + t / 2, b.right - t / 2, b.bottom - t / 2);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
  }
  DeleteObject(pen);
  if (brush) DeleteObject(brush);
  return 1;
}

// --- Printing ---

int CFldLine::Print(HDC, RECT* rect, int) {
  if (rec_.printDisabled) return 1;
  if (!label_ || !rect) return 0;
  if (CanFieldHaveColorValueAsRGB() && IsColorGivenInRGB())
    Query(kSubForeRgb, std::intptr_t(rec_.foreColor));
  else
    Query(kSubColorIndex, rec_.headNumber);
  const std::uint32_t caps = Capabilities();
  const bool invert = (caps & kCapInvertArea) && shape_.invertArea;
  if (!(caps & kCapNoLinesAndBoxes)) {
    label_->pLine(rect, rec_.rotation, int(shape_.lineType | (invert ? 0x80000000u : 0)));
    return 1;
  }
  if (caps & kCapNoBitmaps) return 0;
  SetCurrentColor(Query(kSubColourDriver) ? rec_.headNumber : 0, rec_.backSide);
  RECT at = *rect;
  HBITMAP bitmap = label_->PrintJob().LineToBitmap(&at, ShapeColor(0));
  if (!bitmap) return 0;
  Field_SendBitmapToPrinter(at, bitmap, nullptr, 0, 0, 0, 0, 0, nullptr);
  DeleteObject(bitmap);
  return 1;
}

int CFldRectangle::Print(HDC, RECT* rect, int) {
  if (rec_.printDisabled) return 1;
  if (!label_ || !rect) return 0;
  Query(kSubColorIndex, rec_.headNumber);
  const SIZE t = ThicknessInDots();
  SetCurrentColor(Query(kSubColourDriver) ? rec_.headNumber : 0, rec_.backSide);
  const std::uint32_t caps = Capabilities();
  if (!(caps & kCapNoLinesAndBoxes)) {
    if (CanFieldHaveColorValueAsRGB() && IsColorGivenInRGB()) Query(kSubForeRgb, std::intptr_t(rec_.foreColor));
    label_->pRectangle(rect, t.cy, shape_.lineType);
    return 1;
  }
  if (caps & kCapNoBitmaps) return 0;
  const RECT& r = *rect;
  const RECT bands[4] = {
      {r.left, r.top, r.right, r.top + t.cy},
      {r.left, r.bottom - t.cy, r.right, r.bottom},
      {r.left, r.top + t.cy, r.left + t.cx, r.bottom - t.cy},
      {r.right - t.cx, r.top + t.cy, r.right, r.bottom - t.cy},
  };
  const COLORREF colour = PrintColor(0);
  for (RECT band : bands) {
    HBITMAP bitmap = label_->PrintJob().LineToBitmap(&band, colour);
    if (!bitmap) continue;
    Field_SendBitmapToPrinter(band, bitmap, nullptr, 0, 0, 0, 0, 0, nullptr);
    DeleteObject(bitmap);
  }
  return 1;
}

HBITMAP CFldCircle::EllipseBitmap(SIZE size, int penWidth, bool screenCompatible) {
  if (size.cx <= 0 || size.cy <= 0) return nullptr;
  HDC memory = CreateCompatibleDC(nullptr);
  if (!memory) return nullptr;
  HBITMAP bitmap = nullptr;
  if (screenCompatible) {
    HDC screen = GetDC(nullptr);
    bitmap = screen ? CreateCompatibleBitmap(screen, size.cx, size.cy) : nullptr;
    if (screen) ReleaseDC(nullptr, screen);
  } else {
    bitmap = CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
  }
  if (!bitmap) {
    DeleteDC(memory);
    return nullptr;
  }
  HGDIOBJ old = SelectObject(memory, bitmap);
  PatBlt(memory, 0, 0, size.cx + 1, size.cy + 1, WHITENESS);
  HPEN pen = CreatePen(PS_SOLID, penWidth, PrintColor(0));
  HBRUSH brush = Filled() ? CreateSolidBrush(PrintColor(1)) : nullptr;
  SelectObject(memory, pen);
  SelectObject(memory, brush ? static_cast<HGDIOBJ>(brush) : GetStockObject(HOLLOW_BRUSH));
  Ellipse(memory, penWidth / 2, penWidth / 2, size.cx - penWidth / 2, size.cy - penWidth / 2);
  SelectObject(memory, GetStockObject(BLACK_PEN));
  SelectObject(memory, GetStockObject(WHITE_BRUSH));
  SelectObject(memory, old);
  DeleteObject(pen);
  if (brush) DeleteObject(brush);
  DeleteDC(memory);
  return bitmap;
}

int CFldCircle::Print(HDC, RECT* rect, int) {
  if (rec_.printDisabled) return 1;
  if (!label_ || !rect) return 0;
  if (CanFieldHaveColorValueAsRGB() && IsColorGivenInRGB()) {
    Query(kSubForeRgb, std::intptr_t(rec_.foreColor));
    Query(kSubBackRgb, std::intptr_t(rec_.backColor));
  } else {
    Query(kSubColorIndex, rec_.headNumber);
  }
  const SIZE t = ThicknessInDots();
  const std::uint32_t caps = Capabilities();
  if (caps & kCapCircles) {
    label_->pCircle(rect, t.cx, shape_.lineType, Filled() ? 1 : 0, rec_.headNumber, rec_.headNumberBK);
    return 1;
  }
  // the driver adjusts the printer rectangle at the origin
  RECT at{0, 0, rect->right - rect->left, rect->bottom - rect->top};
  Query(kSubBitmapRect, reinterpret_cast<std::intptr_t>(&at));
  at = RECT{at.left + rect->left, at.top + rect->top, at.right + rect->left, at.bottom + rect->top};
  if (caps & kCapNoBitmaps) return 0;
  const SIZE size{at.right - at.left, at.bottom - at.top};
  HBITMAP bitmap = nullptr;
  if (t.cx == t.cy) {
    Query(kSubSelectColorTable, 1);
    bitmap = EllipseBitmap(size, t.cx, Query(kSubColourDriver) != 0);
  } else {
    // drawn at the field's size in label units, then stretched to the printer's
    const SIZE units{rec_.box.right - rec_.box.left, rec_.box.bottom - rec_.box.top};
    HBITMAP drawn = EllipseBitmap(units, shape_.thickness, false);
    if (drawn) {
      HDC from = CreateCompatibleDC(nullptr), to = CreateCompatibleDC(nullptr);
      bitmap = from && to && size.cx > 0 && size.cy > 0 ? CreateBitmap(size.cx, size.cy, 1, 1, nullptr) : nullptr;
      if (bitmap) {
        HGDIOBJ oldFrom = SelectObject(from, drawn), oldTo = SelectObject(to, bitmap);
        StretchBlt(to, 0, 0, size.cx, size.cy, from, 0, 0, units.cx, units.cy, SRCCOPY);
        SelectObject(from, oldFrom);
        SelectObject(to, oldTo);
      }
      if (from) DeleteDC(from);
      if (to) DeleteDC(to);
      DeleteObject(drawn);
    }
  }
  if (!bitmap) return 0;
  if (!Filled()) Query(kSubWhiteIsPaper, label_->GetWhiteColorIndex() ? kWhite : 0);
  Field_SendBitmapToPrinter(at, bitmap, nullptr, 0, 0, 0, 0, 0, nullptr);
  DeleteObject(bitmap);
  return 1;
}
