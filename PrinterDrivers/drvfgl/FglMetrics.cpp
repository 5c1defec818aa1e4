// Geometry between label units and dots, text and barcode sizes, the screen font standing in
// for a printer font, and the font list.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "PrinterDrivers/drvfgl/FglDriver.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/OldBarcodeRecord.h"
#include "PrinterDrivers/shared/HostCallback.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr int kRatio25 = 25, kRatio20 = 20, kRatio30 = 30;
constexpr int kBoldStyle = 0x1000 | 0x0002;
constexpr int kBoldFont = 119;

int Per100(const PRNIO_SESSION* s) { return s->factor > 0 ? s->factor : 80; }

void Scale(PRNIO_SESSION* s, const PrnWord* a, int num, int den) {
  auto* out = FromPrnWord<PrnRect>(a[0]);
  const auto* in = FromPrnWord<const PrnRect>(a[1]);
  if (!out || !in) return;
  const PrnRect r = *in;
  out->left = plat::MulDiv(r.left, num, den);
  out->top = plat::MulDiv(r.top, num, den);
  out->right = out->left + plat::MulDiv(r.right - r.left, num, den);
  out->bottom = out->top + plat::MulDiv(r.bottom - r.top, num, den);
  (void)s;
}

// "\r\n" and any run of CR and LF after a CR is one break; a lone LF is a character.
std::vector<std::size_t> LineLengths(const char* text) {
  std::vector<std::size_t> lines{0};
  for (const char* p = text; *p;) {
    if (*p == '\r') {
      while (*p == '\r' || *p == '\n') ++p;
      lines.push_back(0);
      continue;
    }
    ++lines.back();
    ++p;
  }
  return lines;
}

}  // namespace

PrnWord FglToPrinter(PRNIO_SESSION* s, const PrnWord* a) {
  Scale(s, a, Per100(s), 100);
  return 1;
}

PrnWord FglToActual(PRNIO_SESSION* s, const PrnWord* a) {
  Scale(s, a, 100, Per100(s));
  return 1;
}

PrnWord FglBarcodeWidth(PRNIO_SESSION* s, const PrnWord* a) {
  const int code = int(a[1]);
  const int ratio = code == 201 ? kRatio25 : code == 202 ? kRatio20 : kRatio30;
  tagBCLENGTH request{};
  request.type = int(a[0]);
  request.moduleWidth = int(a[2]) - 300;
  request.value = ratio;
  request.data = a[4] ? FromPrnWord<const char>(a[4]) : "";
  const int dots = CallDriverHostCallback(SRV_BarcodeLength, ToPrnWord(&request), s);
  return PrnWord(plat::MulDiv(dots, 100, Per100(s)));
}

PrnWord FglBarcodeHeight(PRNIO_SESSION* s, const PrnWord* a) {
  const int base = int(a[0]);
  const FglState& z = State(s);
  const int size = int(a[1]) - 300;
  if (a[2]) {
    const int n = z.barcodeNoticed ? size : 1;
    return PrnWord(base + plat::MulDiv(8 * n, 100, Per100(s)));
  }
  if (z.barcodeNoticed && (z.noticedBarType == 'g' || z.noticedBarType == 'h'))
    return PrnWord(base + plat::MulDiv(size * 5, 100, Per100(s)));
  return PrnWord(base);
}

PrnWord FglFieldCharStep(PRNIO_SESSION* s, const PrnWord* a) {
  auto* out = FromPrnWord<POINT>(a[5]);
  if (!out) return 1;
  const FglCell cell = FglCellOf(int(a[1]), int(a[2]), int(a[3]));
  const char* text = a[6] ? FromPrnWord<const char>(a[6]) : "";
  const std::vector<std::size_t> lines = LineLengths(text);
  const std::size_t longest = *std::max_element(lines.begin(), lines.end());
  out->x = plat::MulDiv(int(longest) * cell.width, 100, Per100(s));
  out->y = plat::MulDiv(int(lines.size()) * cell.height, 100, Per100(s));
  return 1;
}

PrnWord FglFieldFont(PRNIO_SESSION*, const PrnWord* a) {
  const int font = int(a[2]);
  const FglCell cell = FglCellOf(font, int(a[3]), int(a[4]));
  const int rotation = int(a[6]);
  LOGFONTW lf{};
  lf.lfHeight = -cell.height;
  lf.lfWidth = cell.width;
  lf.lfEscapement = lf.lfOrientation = rotation ? (4 - rotation) * 900 : 0;
  lf.lfWeight = ((int(a[5]) & kBoldStyle) == kBoldStyle || font == kBoldFont) ? FW_HEAVY : FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  // the metric-compatible face fontconfig gives for this name
  const char16_t* face = u"Courier New";
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = WCHAR(face[i]);
  return ToPrnWord(CreateFontIndirectW(&lf));
}

PrnWord FglEnumFonts(PRNIO_SESSION*, const PrnWord* a) {
  const auto fonts = FglFonts();
  std::size_t next = 0;
  if (a[1] != 0) {
    next = 1;  // a number not in the table counts as the first font
    for (std::size_t i = 0; i < fonts.size(); ++i)
      if (fonts[i].number == int(a[1])) next = i + 1;
    if (next >= fonts.size()) return 0;
  }
  if (char* name = FromPrnWord<char>(a[0])) std::strcpy(name, fonts[next].name);
  return PrnWord(fonts[next].number);
}
