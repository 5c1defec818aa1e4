// The screen font that stands for a printer font in the designer's view, and the [Fonts]
// fonts without a width table measured with it. The faces are the common ones; the platform
// finds their metric-compatible faces through fontconfig.
#include <string>

#include "PrinterDrivers/drvintermec/FingerprintDriver.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

namespace {

constexpr int kPreviewSize = 40;
constexpr int kBoldFont = 140;

bool Has(int style, int bits) { return (style & bits) == bits; }

}  // namespace

HFONT FpPreviewFont(const FpState& z, int font, int sizeCode, int style, int rotation) {
  const std::vector<FpIniFont> ini = FpReadIniFonts(FpIniPath(z));
  const FpIniFont* iniFont = nullptr;
  for (const FpIniFont& f : ini)
    if (f.code == font) iniFont = &f;
  std::string face;
  int height = kPreviewSize, width = kPreviewSize;
  if (iniFont) {
    face = iniFont->screenName;
    height = FpPointsOfCode(sizeCode) * kPreviewSize / 12;
    width = 0;
  } else {
    if (!FpResidentOf(z, font)) font = z.model.defaultFont;
    const FpResidentFont* r = FpResidentOf(z, font);
    face = (r ? r : FpFirstResident())->screen;
  }
  LOGFONTW lf;
  lf.lfHeight = -std::max(1, height);
  lf.lfWidth = width;
  lf.lfEscapement = lf.lfOrientation = rotation & 3 ? 3600 - 900 * (rotation & 3) : 0;
  lf.lfWeight = Has(style, 0x1002) || font == kBoldFont ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = Has(style, 0x1004) ? 1 : 0;
  lf.lfUnderline = Has(style, 0x1008) ? 1 : 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  std::size_t i = 0;
  for (; i < face.size() && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = WCHAR(static_cast<unsigned char>(face[i]));
  lf.lfFaceName[i] = 0;
  return CreateFontIndirectW(&lf);
}

FpScreenMeasure FpMeasureOnScreen(const FpState& z, HDC dc, int font, int sizeCode, int style, const std::string& text) {
  FpScreenMeasure measured;
  measured.widths.assign(text.size(), 0);
  plat::gdi::OwnedFont screenFont(FpPreviewFont(z, font, sizeCode, style, 0));
  HDC own = dc ? nullptr : CreateCompatibleDC(nullptr);
  HDC use = dc ? dc : own;
  if (!use) return measured;
  {
    const plat::gdi::SelectedObject measuring(use, screenFont.get());
    SIZE size{};
    for (std::size_t i = 0; i < text.size(); ++i) {
      const WCHAR one = WCHAR(static_cast<unsigned char>(text[i]));
      if (GetTextExtentPoint32W(use, &one, 1, &size)) measured.widths[i] = int(size.cx);
    }
    const WCHAR x = WCHAR('X');
    if (GetTextExtentPoint32W(use, &x, 1, &size)) measured.xHeight = int(size.cy);
  }
  if (own) DeleteDC(own);
  return measured;
}

PrnWord FpFieldFont(PRNIO_SESSION* s, const PrnWord* a) {
  FpState* z = FpOf(s);
  if (!z) return 0;
  return ToPrnWord(FpPreviewFont(*z, int(a[2]), int(a[7]), int(a[5]), int(a[6])));
}
