// The field operations of the spooler driver: every field drawn into the printer device
// context (or, for bitmaps in single-image mode, into the page image), each turned with the
// page rotation of the "RO" words.
#include <algorithm>
#include <cstring>
#include <vector>

#include "PrinterDrivers/drvwindows/WinDriver.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/DriverSurface.h"
#include "platform/WinMath.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Owned.h"
#include "platform/gdi/QuarterTurn.h"
#include "platform/memory/GlobalMem.h"
#include "platform/text/Codepage.h"

namespace {

constexpr COLORREF kWindowText = RGB(0, 0, 0);

struct Drawing {
  explicit Drawing(WinState& z) : z(z) { ++z.drawing; }
  ~Drawing() { --z.drawing; }
  WinState& z;
};

// A drawing call failed: the job fails at its end.
PrnWord Failed(WinState& z, const char* what) {
  if (!z.failed) DriverTrace("DrvWindows: drawing %s failed", what);
  z.failed = true;
  return 0;
}

int PageQuarterTurns(const WinState& z) { return (z.settings.rotation / 90) & 3; }

RECT MapRotation(const WinState& z, RECT r) {
  int w = z.labelWidth, h = z.labelHeight;
  // a quarter turn puts the label's length across the page and its width down it
  const int across = z.labelHeight, down = z.labelWidth;
  if (z.settings.nbs && !z.landscape) std::swap(w, h);
  switch (PageQuarterTurns(z)) {
    case 1: return RECT{across - r.bottom, r.left, across - r.top, r.right};
    case 2: return RECT{w - r.right, h - r.bottom, w - r.left, h - r.top};
    case 3: return RECT{r.top, down - r.right, r.bottom, down - r.left};
    default: return r;
  }
}

RECT ToDots(const WinState& z, const RECT& r) {
  return RECT{WinToDotsX(z, r.left), WinToDotsY(z, r.top), WinToDotsX(z, r.right), WinToDotsY(z, r.bottom)};
}

COLORREF CurrentColour(const WinState& z) {
  if (!z.settings.colour) return kWindowText;
  if (z.fixedColour) return z.fixed;
  if (z.colourIndex >= 0 && std::size_t(z.colourIndex) < z.colours.size()) return z.colours[std::size_t(z.colourIndex)];
  return kWindowText;
}

bool FillDots(WinState& z, const RECT& dots, COLORREF colour) {
  const plat::gdi::OwnedBrush brush(CreateSolidBrush(colour));
  return brush && FillRect(z.dc, &dots, brush) != 0;
}

// A packed 32-bit DIB turned by quarter turns as the page rotation turns rectangles.
std::vector<std::uint8_t> Turned(const std::vector<std::uint8_t>& dib, int turns) {
  BITMAPINFOHEADER h;
  std::memcpy(&h, dib.data(), sizeof h);
  const int w = h.biWidth, ht = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  const bool topDown = h.biHeight < 0;
  const auto* src = reinterpret_cast<const std::uint32_t*>(dib.data() + h.biSize);
  auto at = [&](int x, int y) { return src[std::size_t(topDown ? y : ht - 1 - y) * std::size_t(w) + std::size_t(x)]; };
  const int nw = turns & 1 ? ht : w, nh = turns & 1 ? w : ht;
  std::vector<std::uint8_t> out(sizeof h + std::size_t(nw) * std::size_t(nh) * 4);
  BITMAPINFOHEADER oh = h;
  oh.biSize = sizeof oh;
  oh.biWidth = nw;
  oh.biHeight = -nh;
  oh.biSizeImage = DWORD(std::size_t(nw) * std::size_t(nh) * 4);
  std::memcpy(out.data(), &oh, sizeof oh);
  auto* dst = reinterpret_cast<std::uint32_t*>(out.data() + sizeof oh);
  for (int y = 0; y < ht; ++y)
    for (int x = 0; x < w; ++x) {
      int nx = x, ny = y;
      if (turns == 1) nx = ht - 1 - y, ny = x;
      if (turns == 2) nx = w - 1 - x, ny = ht - 1 - y;
      if (turns == 3) nx = y, ny = w - 1 - x;
      dst[std::size_t(ny) * std::size_t(nw) + std::size_t(nx)] = at(x, y);
    }
  return out;
}

// The box of a barcode with its digits: the engine draws them inside the box, below the bars
// as the field is turned, so a box only as high as the bars gets the room the digits take
// (the share the barcode height with text adds).
RECT WithRoomForDigits(RECT box, int barHeight, int rotation) {
  const int needed = barHeight + plat::MulDiv(barHeight, 16, 100);
  switch (rotation & 3) {
    case 1: box.left = std::min<LONG>(box.left, box.right - needed); break;
    case 2: box.top = std::min<LONG>(box.top, box.bottom - needed); break;
    case 3: box.right = std::max<LONG>(box.right, box.left + needed); break;
    default: box.bottom = std::max<LONG>(box.bottom, box.top + needed); break;
  }
  return box;
}

DWORD RasterOperation(const WinState& z) {
  switch (z.settings.rop) {
    case WinRop::And: return SRCAND;
    case WinRop::Or: return SRCPAINT;
    default: return SRCCOPY;
  }
}

}  // namespace

PrnWord WinBitBlt(PRNIO_SESSION* s, const PrnWord* a) {
  WinState& z = State(s);
  Drawing busy(z);
  const auto* target = FromPrnWord<const RECT>(a[0]);
  const auto bitmap = FromPrnWord<std::remove_pointer_t<HBITMAP>>(a[2]);
  const COLORREF transparent = z.transparent;
  z.transparent = CLR_INVALID;  // for this bitmap only
  if (!z.dc || !target || !bitmap) return 0;
  std::vector<std::uint8_t> dib = plat::gdi::PackedDibFromBitmap(z.dc, bitmap, 32);
  if (dib.size() < sizeof(BITMAPINFOHEADER)) return Failed(z, "a bitmap");
  BITMAPINFOHEADER h;
  std::memcpy(&h, dib.data(), sizeof h);
  const int width = h.biWidth, height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  // the rectangle's size is the bitmap's, in label units
  const RECT units{target->left, target->top, target->left + WinToUnitsX(z, width),
                   target->top + WinToUnitsY(z, height)};
  const RECT mapped = MapRotation(z, units);
  if (const int turns = PageQuarterTurns(z)) dib = Turned(dib, turns);
  std::memcpy(&h, dib.data(), sizeof h);
  const int x = WinToDotsX(z, mapped.left), y = WinToDotsY(z, mapped.top);
  const RECT place{x, y, x + h.biWidth - 1, y + (h.biHeight < 0 ? -h.biHeight : h.biHeight) - 1};
  plat::HGLOBAL block = plat::GlobalFromBytes(dib.data(), dib.size());
  if (!block) return Failed(z, "a bitmap");
  if (z.settings.colour) ReplaceDibColour(block, RGB(0, 0, 0), CurrentColour(z), 0, 0);
  const bool useTransparent = z.settings.colour && transparent != CLR_INVALID && transparent <= 0xFFFFFF;
  HDC to = z.pageImage ? z.pageImage->dc() : z.dc.get();
  const int drawn = DrawDibToDC(to, place, block, useTransparent ? 1 : 0, transparent, RasterOperation(z));
  plat::GlobalFree(block);
  return drawn > 0 ? 1 : Failed(z, "a bitmap");
}

PrnWord WinBarcode(PRNIO_SESSION* s, const PrnWord* a) {
  WinState& z = State(s);
  Drawing busy(z);
  const auto* box = FromPrnWord<const RECT>(a[0]);
  const char* data = FromPrnWord<const char>(a[7]);
  if (!data || !*data) return 1;
  if (!z.dc || !box) return 0;
  const RECT field = a[5] ? WithRoomForDigits(*box, int(a[4]), int(a[6])) : *box;
  // the barcode turns with the page as the other fields do
  RECT dots = ToDots(z, MapRotation(z, field));
  const int ratioCode = int(a[2]);
  tagBARCODEINFO info{};
  info.dc = ToPrnWord(z.dc.get());
  info.rect = &dots;
  info.type = std::int32_t(a[1]);
  info.ratio = ratioCode == 1 ? 25 : ratioCode == 2 ? 20 : 30;
  info.height = (PageQuarterTurns(z) & 1) ? WinToDotsX(z, int(a[4])) : WinToDotsY(z, int(a[4]));
  info.flags = std::int32_t(a[5]);
  info.rotation = std::int32_t((a[6] + PageQuarterTurns(z)) & 3);
  info.data = data;
  info.options = std::int32_t(a[8]);
  info.colour = CurrentColour(z);
  if (!s->pServer) return Failed(z, "a barcode (no engine link)");
  if (z.settings.colour) {
    s->pServer(SRV_BarcodeColour, PrnWord(CurrentColour(z)));
    s->pServer(SRV_BarcodeColour, PrnWord(CurrentColour(z)));
  }
  return s->pServer(SRV_DrawBarcode, ToPrnWord(&info)) ? 1 : Failed(z, "a barcode");
}

PrnWord WinLine(PRNIO_SESSION* s, const PrnWord* a) {
  WinState& z = State(s);
  Drawing busy(z);
  const auto* box = FromPrnWord<const RECT>(a[0]);
  if (!z.dc || !box) return 0;
  const RECT dots = ToDots(z, MapRotation(z, *box));
  if (z.settings.linesAsRects) {
    const plat::gdi::OwnedPen pen(CreatePen(PS_SOLID, 1, CurrentColour(z)));
    const plat::gdi::OwnedBrush brush(CreateSolidBrush(CurrentColour(z)));
    const plat::gdi::SelectedObject withPen(z.dc, pen), withBrush(z.dc, brush);
    if (Rectangle(z.dc, dots.left, dots.top, dots.right, dots.bottom)) return 1;
  }
  return FillDots(z, dots, CurrentColour(z)) ? 1 : Failed(z, "a line");
}

PrnWord WinRectangle(PRNIO_SESSION* s, const PrnWord* a) {
  const auto* box = FromPrnWord<const RECT>(a[0]);
  if (!box) return 0;
  const LONG t = LONG(a[1]);
  const RECT bars[4] = {{box->left, box->top, box->right, box->top + t},
                        {box->right - t, box->top + t, box->right, box->bottom - t},
                        {box->left, box->bottom - t, box->right, box->bottom},
                        {box->left, box->top + t, box->left + t, box->bottom - t}};
  PrnWord result = 1;
  for (const RECT& bar : bars) {
    const PrnWord args[3] = {ToPrnWord(&bar), 0, 0};
    if (!WinLine(s, args)) result = 0;
  }
  return result;
}

PrnWord WinCircle(PRNIO_SESSION* s, const PrnWord* a) {
  WinState& z = State(s);
  Drawing busy(z);
  const auto* box = FromPrnWord<const RECT>(a[0]);
  if (!z.dc || !box) return 0;
  const RECT dots = ToDots(z, MapRotation(z, *box));
  const int penWidth = std::max(1, WinToDotsX(z, int(a[1])));
  auto tableColour = [&](PrnWord index) {
    return index >= 0 && std::size_t(index) < z.colours.size() ? z.colours[std::size_t(index)] : kWindowText;
  };
  const COLORREF penColour = z.fixedColour ? z.fixed : tableColour(a[4]);
  const COLORREF fillColour = z.fixedColour ? z.fill : tableColour(a[5]);
  const plat::gdi::OwnedPen pen(CreatePen(PS_SOLID, penWidth, penColour));
  const plat::gdi::OwnedBrush fill(a[3] ? CreateSolidBrush(fillColour) : nullptr);
  const plat::gdi::SelectedObject withPen(z.dc, pen), withBrush(z.dc, a[3] ? fill.get() : GetStockObject(NULL_BRUSH));
  const int half = penWidth / 2;
  if (Ellipse(z.dc, dots.left + half, dots.top + half, dots.right - half, dots.bottom - half)) return 1;
  return Failed(z, "a circle");
}

PrnWord WinText(PRNIO_SESSION* s, const PrnWord* a) {
  WinState& z = State(s);
  Drawing busy(z);
  const auto* box = FromPrnWord<const RECT>(a[0]);
  if (!z.dc || !box) return 0;
  const RECT mapped = MapRotation(z, *box);
  const int rotation = int((a[7] + PageQuarterTurns(z)) & 3);
  const char* bytes = FromPrnWord<const char>(a[1]);
  std::u16string text = plat::AnsiToUtf16(bytes && *bytes ? std::string_view(bytes) : std::string_view(" "));
  SetTextColor(z.dc, CurrentColour(z));
  SetBkMode(z.dc, TRANSPARENT);
  // a spooler queue has no device fonts: the text takes the context's scalable font, sized
  // by the size codes as a vector font is, and turned
  int widthUnits = 0, heightUnits = 0;
  WinPrinterFontSize(int(a[4]), int(a[5]), &widthUnits, &heightUnits);
  LOGFONTW lf{};
  GetObjectW(GetCurrentObject(z.dc, OBJ_FONT), sizeof lf, &lf);
  lf.lfHeight = (rotation & 1) ? WinToDotsX(z, heightUnits) : WinToDotsY(z, heightUnits);
  lf.lfWidth = 0;
  lf.lfEscapement = lf.lfOrientation = rotation ? 3600 - 900 * rotation : 0;
  const plat::gdi::SelectedFont font(z.dc, lf);
  const POINT origin = quarterturn::StartCorner(mapped, rotation);
  // 0 and 0xFFFF carry no spacing; other values stand 400 above it
  const int spacing = int(a[8]) == 0xFFFF || a[8] == 0 ? 0 : int(a[8]) - 400;
  SetTextCharacterExtra(z.dc, (rotation & 1) ? WinToDotsY(z, spacing) : WinToDotsX(z, spacing));
  const bool ok = TextOutW(z.dc, WinToDotsX(z, origin.x), WinToDotsY(z, origin.y), text.c_str(), int(text.size())) != 0;
  SetTextCharacterExtra(z.dc, 0);
  return ok ? 1 : Failed(z, "a text");
}
