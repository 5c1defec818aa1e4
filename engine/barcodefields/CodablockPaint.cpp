#include "engine/barcodefields/CodablockPaint.h"

#include <algorithm>
#include <vector>

#include "engine/core/util/CodePages.h"
#include "engine/core/util/EngineText.h"
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

namespace codablock {
namespace {

bool QuarterTurn(int orientation) {
  return orientation == 1 || orientation == 3 || orientation == 90 || orientation == 270;
}

int Degrees(int orientation) {
  if (orientation == 1 || orientation == 3) return orientation * 90;
  return ((orientation % 360) + 360) % 360 / 90 * 90;
}

void Bar(HDC dc, HBRUSH brush, const RECT& logical, int width, int height, int angle, int x, int y) {
  RECT r = ConvertToPhysicalRectangle(logical, width, height, angle, x, y);
  FillRect(dc, &r, brush);
}

}  // namespace

RECT ConvertToPhysicalRectangle(const RECT& l, int width, int height, int angle, int x, int y) {
  switch (Degrees(angle)) {
    case 90:
      return {x + height - l.bottom, y + l.left, x + height - l.top, y + l.right};
    case 180:
      return {x + width - l.right, y + height - l.bottom, x + width - l.left, y + height - l.top};
    case 270:
      return {x + l.top, y + width - l.right, x + l.bottom, y + width - l.left};
    default:
      return {x + l.left, y + l.top, x + l.right, y + l.bottom};
  }
}

bool PrepareCodablockText(std::u16string_view text, bool structured, bool ignoreLineBreaks, std::string* out) {
  std::u16string t;
  if (structured) {
    t = ovn::TildeToControls(ovn::BuildIso15434Message(text, u"05"));
  } else {
    for (char16_t c : text)
      if (!ignoreLineBreaks || (c != u'\r' && c != u'\n')) t += c;
  }
  out->clear();
  if (t.empty()) return true;
  std::vector<char> ansi(t.size() * 5 + 5);
  if (!ovn::WideToAnsi(ansi.data(), t.c_str(), int(ansi.size()))) return false;
  // Characters the code page lacks came out as its default character: refused, not printed
  // as something else.
  std::vector<char16_t> back(t.size() + 1);
  if (!ovn::AnsiToWide(back.data(), ansi.data(), int(back.size())) || t != back.data()) return false;
  out->assign(ansi.data());
  return true;
}

void RawPaintCodablock(HDC dc, int angle, int x, int y, int width, int height, const Rows& rows, int moduleWidth,
                       int rowHeight, int separator, COLORREF colour) {
  const plat::gdi::OwnedBrush brush(CreateSolidBrush(colour));
  int rotation = Degrees(angle) / 90;
  if (separator > 0) Bar(dc, brush, RECT{0, 0, width, separator}, width, height, angle, x, y);
  const int band = rowHeight + separator;
  for (int r = 0; r < rows.rows; ++r) {
    int top = separator + r * band;
    RECT row = ConvertToPhysicalRectangle(RECT{0, top, width, top + band}, width, height, angle, x, y);
    // The drawer takes zero-terminated text; a row holds no zero byte (NUL is 254).
    const std::string text(reinterpret_cast<const char*>(rows.Row(r)), std::size_t(rows.columns + kRowExtraBytes));
    OVBar_DrawCode128(dc, &row, rotation, text.c_str(), band, 0, 0, 4, colour, 0, 0);
    if (separator <= 0) continue;
    // Between rows the separator leaves the start and stop patterns whole.
    bool last = r == rows.rows - 1;
    RECT sep{last ? 0 : 11 * moduleWidth, top + rowHeight, last ? width : width - 13 * moduleWidth, top + band};
    Bar(dc, brush, sep, width, height, angle, x, y);
  }
}

int PaintCodablock(const PaintRequest& q) {
  if (q.size) *q.size = SIZE{0, 0};
  if (q.dots) *q.dots = SIZE{0, 0};
  if (q.columns > kMaxDrawnColumns || q.moduleWidth < 1) return 0;
  std::string text;
  if (!PrepareCodablockText(q.text, q.structured, q.ignoreLineBreaks, &text)) return 0;
  Rows rows;
  if (!EncodeCodablockData(rows, text, q.gs1, q.columns)) return 0;

  const bool quarter = QuarterTurn(q.orientation);
  const int across = quarter ? q.scale.dotsPer1000X : q.scale.dotsPer1000Y;
  const int along = quarter ? q.scale.dotsPer1000Y : q.scale.dotsPer1000X;
  if (across <= 0 || along <= 0) return 0;
  const int rowDots = std::max(1, plat::MulDiv(q.rowHeight, across, 1000));
  const int separatorDots = std::clamp(plat::MulDiv(q.separator, across, 1000), 0, 255);
  const int width = q.moduleWidth * SymbolModulesWide(rows.columns);
  const int height = rows.rows * rowDots + (rows.rows + 1) * separatorDots;
  if (q.dc)
    RawPaintCodablock(q.dc, q.orientation, q.x, q.y, width, height, rows, q.moduleWidth, rowDots, separatorDots,
                      q.colour);
  if (q.size) {
    SIZE s{plat::MulDiv(width, 1000, along), plat::MulDiv(height, 1000, across)};
    *q.size = quarter ? SIZE{s.cy, s.cx} : s;
  }
  if (q.dots) *q.dots = quarter ? SIZE{height, width} : SIZE{width, height};
  return 1;
}

}  // namespace codablock
