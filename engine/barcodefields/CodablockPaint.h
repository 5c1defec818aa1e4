// Sizing and painting of Codablock F symbols: each row through the barcode engine's Code 128
// drawer, with separator bars above, between and below the rows.
#pragma once
#include <string>
#include <string_view>

#include "engine/barcodefields/CodablockEncoder.h"
#include "platform/gdi/GdiTypes.h"

namespace codablock {

// The Code 128 drawer takes rows of at most 100 bytes, 5 of them around the data columns.
constexpr int kMaxDrawnColumns = 95;

// The printer's scale: dots for 1000 tenths of a millimetre across and down.
struct PrinterScale {
  int dotsPer1000X = 1000;
  int dotsPer1000Y = 1000;
};

struct PaintRequest {
  HDC dc = nullptr;      // none: measure only
  SIZE* size = nullptr;  // out: the symbol size in tenths of a millimetre
  SIZE* dots = nullptr;  // out: the symbol size in dots, as turned
  int orientation = 0;   // degrees 0, 90, 180, 270, or quarter turns 1 and 3
  int x = 0, y = 0;      // top left corner on the device context, in dots
  bool gs1 = false;
  int moduleWidth = 4;  // dots
  int rowHeight = 40;   // tenths of a millimetre
  int columns = 10;
  int separator = 5;  // tenths of a millimetre
  bool structured = false;
  bool ignoreLineBreaks = true;
  std::u16string_view text;
  COLORREF colour = 0;
  PrinterScale scale;
};

// The field text as the encoder takes it: wrapped as an ISO/IEC 15434 format "05" message
// (its control characters as RS, GS and EOT) or without line breaks, then in the ANSI code
// page. False when a character has no place in that code page.
bool PrepareCodablockText(std::u16string_view text, bool structured, bool ignoreLineBreaks, std::string* out);

// 1 when a symbol was built (and painted on the device context); 0 for an empty text, one
// that does not fit 44 rows, columns outside 2 to 95, or a module width below 1. The size
// is then 0 by 0.
int PaintCodablock(const PaintRequest& request);
inline int CodablockGetSize(PaintRequest request) {
  request.dc = nullptr;
  return PaintCodablock(request);
}
inline int CodablockDrawCode(PaintRequest request) {
  request.size = nullptr;
  return PaintCodablock(request);
}

// Paints encoded rows at x, y turned by angle degrees in a frame of width x height dots
// (before turning); row height and separator in dots.
void RawPaintCodablock(HDC dc, int angle, int x, int y, int width, int height, const Rows& rows, int moduleWidth,
                       int rowHeight, int separator, COLORREF colour);

// A rectangle of the unturned symbol frame (width x height) turned by angle degrees,
// clockwise, into the frame placed at x, y.
RECT ConvertToPhysicalRectangle(const RECT& logical, int width, int height, int angle, int x, int y);

}  // namespace codablock
