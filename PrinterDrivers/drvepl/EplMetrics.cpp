// The resident fonts' cells, text extents, the screen font standing in for a printer font,
// the font list, and the length and height of printer barcodes.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "PrinterDrivers/drvepl/EplDriver.h"
#include "PrinterDrivers/drvepl/EplFormat.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/shared/FieldTexts.h"
#include "PrinterDrivers/shared/HostCallback.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr int kBaseFactor = 80;  // the cells are given at 8 dots/mm
constexpr int kReadableUnits = 30;
constexpr BYTE kFixedPitch = 1, kSwissFamily = 0x20;  // the screen font's pitch and family

struct EplFontCell {
  const char* name;
  int width, height, gap, lineGap;  // dots at 8 dots/mm
};

constexpr EplFontCell kFonts[] = {
    {"EPL Font 1", 8, 12, 2, 2},  {"EPL Font 2", 10, 16, 2, 2}, {"EPL Font 3", 12, 20, 2, 2},
    {"EPL Font 4", 14, 24, 2, 2}, {"EPL Font 5", 32, 48, 2, 2},
};

const EplFontCell& Cell(int font) { return kFonts[std::clamp(font, kEplFirstFont, kEplLastFont) - kEplFirstFont]; }

}  // namespace

PrnWord EplFieldCharStep(PRNIO_SESSION* s, const PrnWord* a) {
  EplState& z = State(s);
  auto* out = FromPrnWord<POINT>(a[5]);
  if (!out) return 1;
  const EplFontCell& cell = Cell(int(a[1]));
  const int hm = std::max(int(a[2]) - 300, 1), vm = std::max(int(a[3]) - 350, 1);
  const int f = z.settings.horizontal;
  std::string text = FromPrnWord<const char>(a[6]) ? FromPrnWord<const char>(a[6]) : "";
  if (text.find_first_of("\r\n") == std::string::npos) {
    std::string buffer = text.substr(0, 300);
    buffer.resize(301, '\0');
    if (CallDriverHostCallback(SRV_ExpandText, ToPrnWord(buffer.data()), s)) text = buffer.c_str();
  }
  int width = 0, height = 0;
  for (const std::string& line : SplitFieldLines(text.c_str())) {
    const int n = int(line.size());
    int w = n * cell.width * f / kBaseFactor;
    if (n > 0) w += (n - 1) * cell.gap;
    width = std::max(width, w * hm);
    height += (cell.height + cell.lineGap) * f / kBaseFactor * vm;
  }
  out->x = plat::MulDiv(width, 100, f);
  out->y = plat::MulDiv(height, 100, z.settings.vertical);
  return 1;
}

PrnWord EplFieldFont(PRNIO_SESSION* s, const PrnWord* a) {
  EplState& z = State(s);
  const EplFontCell& cell = Cell(int(a[2]));
  const int hm = std::max(int(a[3]) - 300, 1), vm = std::max(int(a[4]) - 350, 1);
  const int rotation = int(a[6]) & 3;
  const int fh = z.settings.horizontal, fv = z.settings.vertical;
  const int width = plat::MulDiv(plat::MulDiv(hm * cell.width, 100, fh), fh, kBaseFactor);
  const int height = plat::MulDiv(plat::MulDiv(vm * cell.height, 100, fv), fv, kBaseFactor);
  LOGFONTW lf{};
  lf.lfHeight = -height;
  lf.lfWidth = width;
  lf.lfEscapement = lf.lfOrientation = rotation ? 3600 - 900 * rotation : 0;
  lf.lfWeight = FW_BOLD;
  lf.lfUnderline = (int(a[5]) & 0x1008) == 0x1008 ? 1 : 0;
  lf.lfPitchAndFamily = kFixedPitch | kSwissFamily;
  lf.lfCharSet = DEFAULT_CHARSET;
  const char16_t* face = u"Courier New";
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = WCHAR(face[i]);
  return ToPrnWord(CreateFontIndirectW(&lf));
}

PrnWord EplEnumFonts(PRNIO_SESSION* s, const PrnWord* a) {
  EplState& z = State(s);
  // the position is the session's: two sessions listing at once each get every font
  const int number = a[1] == 0 || z.fontEnumeration == 0 ? kEplFirstFont : z.fontEnumeration + 1;
  if (number > kEplLastFont) {
    z.fontEnumeration = 0;
    return 0;
  }
  z.fontEnumeration = number;
  if (char* buffer = FromPrnWord<char>(a[0])) std::strcpy(buffer, Cell(number).name);
  return number;
}

PrnWord EplBarcodeWidth(PRNIO_SESSION* s, const PrnWord* a) {
  EplState& z = State(s);
  const int ratio = int(a[1]);
  int narrow = int(a[2]) - 300;
  int wide = 3 * narrow;
  if (ratio == 201) {
    if (narrow & 1) ++narrow;
    wide = narrow * 5 / 2;
  } else if (ratio == 202) {
    wide = narrow * 2;
  }
  std::string data = FromPrnWord<const char>(a[4]) ? FromPrnWord<const char>(a[4]) : "";
  std::string buffer = data.substr(0, 300);
  buffer.resize(301, '\0');
  if (CallDriverHostCallback(SRV_ExpandText, ToPrnWord(buffer.data()), s)) data = buffer.c_str();
  tagBCLENGTH request{};
  request.type = int(a[0]);
  request.moduleWidth = narrow;
  request.value = narrow > 0 ? 10 * wide / narrow : 30;
  request.data = data.c_str();
  const int length = CallDriverHostCallback(SRV_BarcodeLength, ToPrnWord(&request), s);
  return plat::MulDiv(length, 100, (z.rotation & 1) ? z.settings.vertical : z.settings.horizontal);
}

PrnWord EplBarcodeHeight(PRNIO_SESSION* s, const PrnWord* a) {
  EplState& z = State(s);
  const int height = int(a[0]);
  if (a[2]) return height + kReadableUnits;
  if (z.barcodeType == bartype::Ean13 || z.barcodeType == bartype::Ean8)
    return height + plat::MulDiv(5 * (int(a[1]) - 300), 100, z.settings.vertical);
  return height;
}
