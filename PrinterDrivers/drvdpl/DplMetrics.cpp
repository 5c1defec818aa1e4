// Geometry and font queries: printer font sizes, text extents, screen fonts standing in for
// printer fonts, and the length and height of printer barcodes.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "PrinterDrivers/drvdpl/DplCommands.h"
#include "PrinterDrivers/drvdpl/DplDriver.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/shared/SharedOperations.h"
#include "PrinterDrivers/shared/FieldTexts.h"
#include "PrinterDrivers/shared/HostCallback.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

namespace {

constexpr int kUnitsPerInchTimes100 = 254;

const DplPrinterFont& Cell(const DplState& z, int font) {
  return DplFontTable(z.derived.fontTable)[std::size_t(DplKnownFont(font) - kDplFirstFont)];
}

// Dots across and along the text to label units by the rotation's resolutions.
void ToUnits(const DplState& z, int rotation, int* width, int* height) {
  const bool upright = (rotation & 1) == 0;
  const int across = upright ? z.derived.horizontal : z.derived.vertical;
  const int along = upright ? z.derived.vertical : z.derived.horizontal;
  *width = plat::MulDiv(*width, 100, across);
  *height = plat::MulDiv(*height, 100, along);
}

// Characters the smooth font prints; others add no width.
bool SmoothFontPrints(unsigned char c) {
  static const struct {
    unsigned char first, last;
  } kRanges[] = {{32, 126},  {128, 169}, {171, 173}, {181, 184}, {189, 190}, {198, 199}, {208, 216},
                 {222, 222}, {224, 237}, {241, 241}, {243, 243}, {246, 250}};
  for (const auto& r : kRanges)
    if (c >= r.first && c <= r.last) return true;
  return false;
}

int SmoothPoints(int sizeValue) {
  const int index = sizeValue - 400;
  return kDplSmoothSizes[index >= 0 && index <= 9 ? index : 0];
}

// The magnification (1 to 24) whose cells come nearest to a direct size in label units.
int NearestMultiplier(int units, int dotsPer10mm, int cellDots) {
  const int dots = plat::MulDiv(units, dotsPer10mm, 100);
  return std::clamp(cellDots > 0 ? (dots + cellDots / 2) / cellDots : 1, 1, kDplLargestMultiplier);
}

// The bar types whose length the engine measures for the printer; any other has none.
constexpr bartype::Code kMeasured[] = {
    bartype::Codabar,  bartype::Code39,  bartype::Interleaved25, bartype::Ean13, bartype::Ean8,
    bartype::Matrix25, bartype::Code128, bartype::UpcA,          bartype::UpcE,  bartype::AddOn2,
    bartype::AddOn5,   bartype::Ean128,  bartype::Code93,
};
bool Measured(int type) {
  for (bartype::Code t : kMeasured)
    if (t == type) return true;
  return false;
}

}  // namespace

void DplTextMultipliers(const DplState& z, int font, int xValue, int yValue, int rotation, int* mx, int* my) {
  const bool directHeight = font != kDplSmoothFont && (yValue & kDirectSizeBit);
  const bool directWidth = font != kDplSmoothFont && (xValue & kDirectSizeBit);
  if (!directHeight && !directWidth) {
    *mx = yValue >= 375 ? 74 : xValue < 325 ? xValue - 300 : 24;
    *my = yValue - 350;
    return;
  }
  // A direct size for a font of fixed cells: the nearest of its magnifications. Taken as a
  // magnification it would ask for the largest the printer has.
  const DplPrinterFont& cell = Cell(z, font);
  const bool upright = (rotation & 1) == 0;
  const int across = upright ? z.derived.horizontal : z.derived.vertical;
  const int along = upright ? z.derived.vertical : z.derived.horizontal;
  *my = directHeight ? NearestMultiplier(yValue - kDirectSizeBit, along, cell.height) : yValue - 350;
  *mx = directWidth ? NearestMultiplier(xValue - kDirectSizeBit, across, cell.width + cell.gap) : xValue - 300;
  if (directHeight && !directWidth && *mx <= 0) *mx = *my;  // no width given: as high
}

void DplPrinterFontSize(DplState& z, int font, int xValue, int yValue, int* width, int* height) {
  DplReady(z);
  int mx = xValue - 300, my = yValue - 350;
  if (font == kDplSmoothFont) {
    *height = my * plat::MulDiv(SmoothPoints(xValue), kUnitsPerInchTimes100, 72);
    *width = 0;
    return;
  }
  DplTextMultipliers(z, font, xValue, yValue, z.rotation, &mx, &my);
  const DplPrinterFont& cell = Cell(z, font);
  *width = plat::MulDiv(mx * (cell.width + cell.gap), 120, 100);
  *height = plat::MulDiv(my * cell.height, 120, 100);
  ToUnits(z, z.rotation, width, height);
}

PrnWord DplFieldFont(PRNIO_SESSION* s, const PrnWord* a) {
  DplState& z = State(s);
  const int font = int(a[2]), xValue = int(a[3]), yValue = int(a[4]), style = int(a[5]);
  z.rotation = int(a[6]) & 3;
  int width = 0, height = 0;
  DplPrinterFontSize(z, font, xValue, yValue, &width, &height);
  const bool smooth = font == kDplSmoothFont;
  LOGFONTW lf;
  lf.lfHeight = -height;
  lf.lfWidth = width;
  lf.lfEscapement = lf.lfOrientation = z.rotation ? 3600 - 900 * z.rotation : 0;
  lf.lfWeight = smooth ? FW_NORMAL : FW_BOLD;
  lf.lfUnderline = (style & 0x1008) == 0x1008 ? 1 : 0;
  const char16_t* face = smooth ? u"Arial" : u"Courier New";
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = WCHAR(face[i]);
  return ToPrnWord(CreateFontIndirectW(&lf));
}

namespace {

// The smooth font's lines measured with the screen font that stands in for it.
void MeasureSmooth(PRNIO_SESSION* s, const PrnWord* a, const std::vector<std::string>& lines, POINT* out) {
  auto dc = FromPrnWord<std::remove_pointer_t<HDC>>(a[0]);
  const PrnWord fontArgs[8] = {a[0], 0, a[1], a[2], a[3], a[4], State(s).rotation, a[7]};
  const plat::gdi::OwnedFont screenFont(FromPrnWord<std::remove_pointer_t<HFONT>>(DplFieldFont(s, fontArgs)));
  const plat::gdi::SelectedObject measuring(dc, screenFont);
  int width = 0, height = 0;
  for (const std::string& line : lines) {
    int w = 0, h = 0;
    for (unsigned char c : line) {
      if (!SmoothFontPrints(c)) continue;
      const WCHAR wide[2] = {WCHAR(c), 0};
      SIZE size{};
      if (dc) GetTextExtentPoint32W(dc, wide, 1, &size);
      w += size.cx;
      h = std::max<int>(h, size.cy);
    }
    width = std::max(width, w);
    height += plat::MulDiv(h, 85, 100);
  }
  out->x = width;
  out->y = height;
}

}  // namespace

PrnWord DplFieldCharStep(PRNIO_SESSION* s, const PrnWord* a) {
  DplState& z = State(s);
  DplReady(z);
  const int font = int(a[1]), xValue = int(a[2]), yValue = int(a[3]);
  auto* out = FromPrnWord<POINT>(a[5]);
  if (!out) return 1;
  const std::vector<std::string> lines = SplitFieldLines(FromPrnWord<const char>(a[6]));
  if (font == kDplSmoothFont) {
    MeasureSmooth(s, a, lines, out);
    return 1;
  }
  const DplPrinterFont& cell = Cell(z, font);
  int mx = 0, my = 0;
  DplTextMultipliers(z, font, xValue, yValue, z.rotation, &mx, &my);
  int width = 0, height = 0;
  for (const std::string& line : lines) {
    const int n = int(line.size());
    width = std::max(width, n * mx * cell.width + std::max(0, n - 1) * mx * cell.gap);
    height += my * cell.height;
  }
  ToUnits(z, z.rotation, &width, &height);
  out->x = width;
  out->y = height;
  return 1;
}

PrnWord DplBarcodeWidth(PRNIO_SESSION* s, const PrnWord* a) {
  DplState& z = State(s);
  DplReady(z);
  const int type = int(a[0]), ratio = int(a[1]), magnification = int(a[2]);
  const char* data = FromPrnWord<const char>(a[4]);
  if (!Measured(type)) return 0;
  tagBCLENGTH request{};
  request.type = type;
  request.moduleWidth = magnification - 300;
  request.value = ratio == 201 ? 25 : ratio == 202 ? 20 : 30;
  request.data = data ? data : "";
  const int length = CallDriverHostCallback(SRV_BarcodeLength, ToPrnWord(&request), s);
  switch (z.rotation) {
    case 0:
    case 2:
      return plat::MulDiv(length, 100, z.derived.horizontal);
    case 1:
    case 3:
      return plat::MulDiv(length, 100, z.derived.vertical);
    default:
      return length;
  }
}

PrnWord DplBarcodeHeight(PRNIO_SESSION* s, const PrnWord* a) {
  DplState& z = State(s);
  DplReady(z);
  const int height = int(a[0]);
  if (a[2]) return height + plat::MulDiv(height, 15, 100);
  if (z.barcodeType == bartype::Ean13 || z.barcodeType == bartype::Ean8)
    return height + plat::MulDiv(int(a[1]) * 5 - 1500, 100, z.derived.vertical);
  return height;
}

PrnWord DplEnumFonts(PRNIO_SESSION* s, const PrnWord* a) {
  DplState& z = State(s);
  DplReady(z);
  const auto fonts = DplFontTable(z.derived.fontTable);
  for (int number = a[1] == 0 ? kDplFirstFont : int(a[1]) + 1; number >= kDplFirstFont && number <= kDplSmoothFont;
       ++number) {
    const DplPrinterFont& font = fonts[std::size_t(number - kDplFirstFont)];
    if (!*font.name) continue;
    if (char* buffer = FromPrnWord<char>(a[0])) std::memcpy(buffer, font.name, std::strlen(font.name) + 1);
    return number;
  }
  return 0;
}
