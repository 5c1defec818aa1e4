// Geometry and font queries: printer font sizes, text extents, screen fonts standing in for
// printer fonts, and the length and height of printer barcodes.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "PrinterDrivers/drvzpl/ZplDriver.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

namespace {

int ZplMetricsScaledValue(int value, int base) { return (value & 0x4000) ? value - 0x4000 : value - base; }

// How the length of each bar type the printer measures is found; a type without a row has
// no length (0).
enum class Width {
  Engine,        // the engine's symbol length (SRV_BarcodeLength) at the printer's module
  Industrial25,  // counted here from the module width and the number of characters
};
struct WidthRule {
  bartype::Code type;
  Width width;
};
constexpr WidthRule kWidthRules[] = {
    {bartype::Codabar, Width::Engine},  {bartype::Code39, Width::Engine},  {bartype::Interleaved25, Width::Engine},
    {bartype::Ean13, Width::Engine},    {bartype::Ean8, Width::Engine},    {bartype::Industrial25, Width::Industrial25},
    {bartype::Matrix25, Width::Engine}, {bartype::Code128, Width::Engine}, {bartype::UpcA, Width::Engine},
    {bartype::UpcE, Width::Engine},     {bartype::AddOn2, Width::Engine},  {bartype::AddOn5, Width::Engine},
    {bartype::Ean128, Width::Engine},   {bartype::Code93, Width::Engine},
};
const WidthRule* WidthRuleOf(int type) {
  for (const WidthRule& r : kWidthRules)
    if (r.type == type) return &r;
  return nullptr;
}

// Fonts below 100 (and 105, which has no cell) are measured as font 100, above 109 as 108.
const ZplPrinterFont& Cell(const ZplState& z, int font) {
  const auto fonts = ZplFontTable(ZplInkjetMode() ? 4 : z.settings.model->col[ZPL_FontTable]);
  if (ZplInkjetMode()) return fonts.back();
  if (font > kZplScalableFont) font = 108;
  if (font < kZplFirstFont || font == kZplBlankFont) font = kZplFirstFont;
  return fonts[std::size_t(font - kZplFirstFont)];
}

void Factors(int font, int* fw, int* fh) {
  if (font == 101)
    *fw = 130, *fh = 155;
  else if (font == 102 || font == 103 || font == 107)
    *fw = 115, *fh = 135;
  else if (font == 106)
    *fw = 120, *fh = 125;
  else if (font >= 108)
    *fw = 140, *fh = 145;
  else
    *fw = 125, *fh = 135;
}

}  // namespace

void ZplPrinterFontSize(PRNIO_SESSION* s, int font, int xValue, int yValue, int* width, int* height) {
  const ZplState& z = State(s);
  if (font == kZplScalableFont || ZplInkjetMode()) {
    *width = ZplMetricsScaledValue(xValue, 300);
    *height = ZplMetricsScaledValue(yValue, 350);
    return;
  }
  if (font > kZplScalableFont) font = 108;
  const ZplPrinterFont& cell = Cell(z, font);
  int fw = 0, fh = 0;
  Factors(font, &fw, &fh);
  *width = ZplToUnitsX(s, plat::MulDiv((xValue - 300) * cell.width, fw, 100));
  *height = ZplToUnitsY(s, plat::MulDiv((yValue - 350) * cell.height, fh, 100));
}

PrnWord ZplFieldFont(PRNIO_SESSION* s, const PrnWord* a) {
  const int font = int(a[2]), xValue = int(a[3]), yValue = int(a[4]), style = int(a[5]), rotation = int(a[6]);
  int width = 0, height = 0;
  if (font == kZplBlankFont && !ZplInkjetMode()) {
    height = plat::MulDiv(xValue - 300, 353, 100);
  } else {
    ZplPrinterFontSize(s, font, xValue, yValue, &width, &height);
    height = plat::MulDiv(height, 110, 100);
  }
  const bool vector = font == kZplScalableFont || ZplInkjetMode();
  LOGFONTW lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = lf.lfOrientation = (rotation & 3) ? 3600 - 900 * (rotation & 3) : 0;
  lf.lfWeight = vector ? FW_NORMAL : FW_BOLD;
  lf.lfUnderline = (style & 0x1008) == 0x1008 ? 1 : 0;
  const char16_t* face = vector ? u"Arial" : u"Courier New";
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = WCHAR(face[i]);
  return ToPrnWord(CreateFontIndirectW(&lf));
}

PrnWord ZplFieldCharStep(PRNIO_SESSION* s, const PrnWord* a) {
  const ZplState& z = State(s);
  const int font = int(a[1]), xValue = int(a[2]), yValue = int(a[3]), spacing = int(a[7]);
  auto* out = FromPrnWord<POINT>(a[5]);
  const char* text = FromPrnWord<const char>(a[6]);
  if (!out) return 1;
  // the lines end at CR; LF is no character of a line
  const char* const all = text ? text : "";
  int width = 0, height = 0;
  if (font == kZplScalableFont || ZplInkjetMode()) {
    std::vector<std::string> lines(1);
    for (const char* p = all; *p; ++p) {
      if (*p == '\r')
        lines.emplace_back();
      else if (*p != '\n')
        lines.back() += *p;
    }
    // measured with the screen font that stands in for the printer's scalable font
    auto dc = FromPrnWord<std::remove_pointer_t<HDC>>(a[0]);
    const PrnWord fontArgs[8] = {a[0], 0, a[1], a[2], a[3], a[4], 0, a[7]};
    const plat::gdi::OwnedFont screenFont(FromPrnWord<std::remove_pointer_t<HFONT>>(ZplFieldFont(s, fontArgs)));
    const plat::gdi::SelectedObject measuring(dc, screenFont);
    for (const std::string& line : lines) {
      int w = 0, h = 0;
      for (unsigned char c : line) {
        std::u16string piece = c == '-' ? u"---" : std::u16string(1, char16_t(c < 32 ? c + 64 : c));
        SIZE size{};
        if (dc) GetTextExtentPoint32W(dc, reinterpret_cast<const WCHAR*>(piece.c_str()), int(piece.size()), &size);
        w += size.cx;
        h = std::max<int>(h, size.cy);
      }
      if (!line.empty()) w += (int(line.size()) - 1) * (spacing - 400);
      width = std::max(width, w);
      height += plat::MulDiv(h, font == kZplScalableFont ? 85 : 75, 100);
    }
    out->x = width;
    out->y = height;
    return 1;
  }
  const ZplPrinterFont& cell = Cell(z, font);
  const int mx = xValue - 300, my = yValue - 350;
  const int sp = ZplToDotsX(s, (spacing - 400) * mx);
  // a fixed cell's extent needs only each line's length
  auto addLine = [&](int n) {
    width = std::max(width, n * mx * cell.width + std::max(0, n - 1) * (sp + mx * cell.gap));
    height += my * cell.height;
  };
  const std::string_view whole(all);
  if (ZplOneLine(whole)) {
    addLine(int(whole.size()));
  } else {
    int n = 0;
    for (char c : whole) {
      if (c == '\r') {
        addLine(n);
        n = 0;
      } else if (c != '\n') {
        ++n;
      }
    }
    addLine(n);
  }
  out->x = ZplToUnitsX(s, width);
  out->y = ZplToUnitsY(s, height);
  return 1;
}

PrnWord ZplBarcodeWidth(PRNIO_SESSION* s, const PrnWord* a) {
  const int type = int(a[0]), ratio = int(a[1]), xValue = int(a[2]), count = int(a[3]);
  const char* data = FromPrnWord<const char>(a[4]);
  const WidthRule* const rule = WidthRuleOf(type);
  if (!rule) return 0;
  if (rule->width == Width::Industrial25) {
    std::int16_t n = std::int16_t(ZplToUnitsX(s, (xValue - 300) * 100));
    if (ratio == 201) n = std::int16_t(n * 2);
    const int e = ratio == 200 ? 6 : ratio == 201 ? 5 : 4;
    const std::int16_t size = std::int16_t(2 * (count * (e + 8) + 2 * e + 6));
    return PrnWord(plat::MulDiv(n, size, 200));
  }
  tagBCLENGTH request{};
  request.type = type;
  request.moduleWidth = xValue - 300;
  request.value = ratio == 201 ? 25 : ratio == 202 ? 20 : 30;
  request.data = data ? data : "";
  int dots = 0;
  if (s->pServerEx && s->serverObject)
    dots = int(s->pServerEx(SRV_BarcodeLength, ToPrnWord(&request), s->serverObject));
  else if (s->pServer)
    dots = int(s->pServer(SRV_BarcodeLength, ToPrnWord(&request)));
  return PrnWord(ZplToUnitsX(s, dots));
}

PrnWord ZplBarcodeHeight(PRNIO_SESSION* s, const PrnWord* a) {
  const int height = int(a[0]);
  // with the human-readable line the symbol grows by a quarter
  if (a[2]) return PrnWord(height + plat::MulDiv(height, 25, 100));
  // EAN-13 and EAN-8 guard bars reach below the others by five modules
  const int type = State(s).barcodeType;
  if (type == bartype::Ean13 || type == bartype::Ean8) return PrnWord(height + ZplToUnitsY(s, int(a[1]) * 5 - 1500));
  return PrnWord(height);
}
