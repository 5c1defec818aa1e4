// The resident fonts: their sizes, the screen font standing in for them, the text
// measurement, the font list; and the length and height of printer barcodes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "PrinterDrivers/drvezpl/EzplDriver.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/shared/FieldTexts.h"
#include "PrinterDrivers/shared/SharedOperations.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr int kBoldStyle = 0x1002;
constexpr int kReadableHeight = 40;  // label units
constexpr int kWidenedPercent = 112;
constexpr int kWidenBit = 1;
constexpr double kGapStep = 1.25;
// The proportional fonts are drawn on the screen in the metric-compatible face their widths come from.
constexpr const char16_t* kProportionalFace = u"Arial";
constexpr const char16_t* kBitmapFace = u"Courier New";


struct FontSize {
  int width = 0, height = 0;  // label units
};

FontSize SizeOf(PRNIO_SESSION* s, const EzplFont& f, int xCode, int yCode) {
  const int mx = EzplMagnification(xCode, kEzplWidthCode, true), my = EzplMagnification(yCode, kEzplHeightCode, true);
  if (EzplProportional(f)) return {0, my * plat::MulDiv(f.cellHeight / 10, 254, 72)};
  return {DotsToActual(mx * kEzplBitmapCellWidth, s), DotsToActual(my * kEzplBitmapCellHeight, s)};
}

HFONT MakeFont(const EzplFont& f, int width, int height, int style, int rotation) {
  LOGFONTW lf{};
  lf.lfHeight = std::max(height, 1);
  lf.lfWidth = width;
  lf.lfEscapement = lf.lfOrientation = rotation ? 3600 - 900 * rotation : 0;
  lf.lfWeight = (style & kBoldStyle) == kBoldStyle ? FW_BOLD : FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  const char16_t* face = EzplProportional(f) ? kProportionalFace : kBitmapFace;
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = WCHAR(face[i]);
  return CreateFontIndirectW(&lf);
}

int LineWidth(PRNIO_SESSION* s, const EzplFont& f, const std::string& line, int mx, int gap) {
  const int n = int(line.size());
  if (!EzplProportional(f))
    return DotsToActual(n * mx * kEzplBitmapCellWidth + std::max(n - 1, 0) * mx * gap, s);
  double width = 0;
  for (char c : line) width += f.points * EzplWidthFactor(static_cast<unsigned char>(c)) * 10 * mx;
  width += gap * std::max(n - 1, 0) * kGapStep;
  return int(std::floor(width));
}

}  // namespace

PrnWord EzplFieldCharStep(PRNIO_SESSION* s, const PrnWord* a) {
  auto* out = FromPrnWord<POINT>(a[5]);
  if (!out) return 1;
  out->x = out->y = 0;
  const EzplFont* f = FindEzplFont(int(a[1]));
  if (!f) return 1;
  const int xCode = int(a[2]), yCode = int(a[3]);
  const int mx = EzplMagnification(xCode, kEzplWidthCode, true);
  const int gap = std::max(int(a[7]) - kEzplGapCode, 0);
  const FontSize size = SizeOf(s, *f, xCode, yCode);
  int width = 0, height = 0;
  for (const std::string& line : SplitFieldLines(FromPrnWord<const char>(a[6]))) {
    width = std::max(width, LineWidth(s, *f, line, mx, gap));
    height += size.height;
  }
  out->x = width;
  out->y = height;
  return 1;
}

PrnWord EzplFieldFont(PRNIO_SESSION* s, const PrnWord* a) {
  int number = int(a[2]), xCode = int(a[3]), yCode = int(a[4]);
  if (!FindEzplFont(number)) number = kEzplFirstFont, xCode = kEzplWidthCode + 1, yCode = kEzplHeightCode + 1;
  const EzplFont& f = *FindEzplFont(number);
  const int style = int(a[5]), rotation = int(a[6]) & 3;
  const FontSize size = SizeOf(s, f, xCode, yCode);
  HFONT font = MakeFont(f, size.width, size.height, style, rotation);
  const int ratio = EzplMagnification(xCode, kEzplWidthCode, true) / EzplMagnification(yCode, kEzplHeightCode, true);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW tm{};
  const bool measured = GetTextMetricsW(dc, &tm) != 0;
  SelectObject(dc, old);
  DeleteDC(dc);
  if (!measured) return ToPrnWord(font);
  DeleteObject(font);
  return ToPrnWord(MakeFont(f, std::max(int(tm.tmAveCharWidth) * ratio, 1), size.height, style, rotation));
}

PrnWord EzplEnumFonts(PRNIO_SESSION*, const PrnWord* a) {
  char* name = FromPrnWord<char>(a[0]);
  const int previous = int(a[1]);
  const EzplFont* next = nullptr;
  if (previous == 0) next = &EzplFonts().front();
  else if (previous >= kEzplFirstFont && previous < kEzplBitmapFont) next = FindEzplFont(previous + 1);
  if (name) std::strcpy(name, next ? next->name : "");
  return next ? PrnWord(next->number) : 0;
}

PrnWord EzplBarcodeWidth(PRNIO_SESSION* s, const PrnWord* a) {
  const int type = int(a[0]);
  int units = SharedGetBarCodeWidth(s, type, int(a[1]), int(a[2]), FromPrnWord<const char>(a[4]));
  const bool widened = type == bartype::Codabar || type == bartype::Code39 || type == bartype::Interleaved25;
  if (widened && (State(s).barcodeFlags & kWidenBit)) units = plat::MulDiv(units, kWidenedPercent, 100);
  return PrnWord(units);
}

PrnWord EzplBarcodeHeight(PRNIO_SESSION*, const PrnWord* a) {
  return PrnWord(int(a[0]) + (a[2] ? kReadableHeight : 0));
}
