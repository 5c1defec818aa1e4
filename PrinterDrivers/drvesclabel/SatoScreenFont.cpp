// The screen font that looks like a Sato printer font, for the designer's view, and the
// texts of the printers without a font of their own for them, drawn with it and sent as a
// graphic. The faces are the common ones; the platform finds their metric-compatible faces
// through fontconfig.
#include <algorithm>

#include "PrinterDrivers/drvesclabel/SatoDriver.h"
#include "platform/gdi/Gdi.h"
#include "platform/WinMath.h"
#include "platform/gdi/Owned.h"

namespace {

constexpr int kSmallestVector = 24;
constexpr int kDefaultScalable = kScalableBit | 30;

bool Has(int style, int bits) { return (style & bits) == bits; }

struct FontChoice {
  const char16_t* face = u"Arial";
  bool bold = false, italic = false, underline = false, fixed = false;
  int width = 0, height = 0;  // dots
};

// The face, weight and size in dots of a printer font at the size codes.
FontChoice Choose(const SatoModel& m, const SatoState* z, int font, int hCode, int vCode, int style) {
  if (font < 100 || font > 119) {
    font = 106;
    hCode = vCode = kDefaultScalable;
  }
  hCode = SatoSizeCode(hCode);
  vCode = SatoSizeCode(vCode);
  const SatoFontCell* cell = SatoFontOf(m, font);
  const int cellW = cell && cell->width ? cell->width : 13, cellH = cell && cell->height ? cell->height : 28;
  FontChoice f;
  const bool hScalable = hCode & kScalableBit, vScalable = vCode & kScalableBit;
  f.width = hScalable ? plat::MulDiv(hCode & ~kScalableBit, 83, 88) : std::max(1, hCode - 300) * cellW;
  f.height = vScalable ? plat::MulDiv(vCode & ~kScalableBit, 80, 100) : std::max(1, vCode - 350) * cellH;
  const bool vector = SatoIsVectorFont(m, font);
  if (m.family == 16) {
    f.face = font == 100 ? u"Times New Roman" : (font == 103 || font == 104) ? u"Courier New" : u"Arial";
    f.bold = font == 101 || font == 102 || font == 116 || font == 117;
    f.fixed = font == 103 || font == 104;
    f.width /= 2;
    return f;
  }
  f.italic = Has(style, 0x1004);
  f.bold = Has(style, 0x1002);
  f.underline = Has(style, 0x1008);
  f.fixed = style == kFixedPitchStyle;
  if (font == 106 || (font >= 110 && font <= 113)) f.bold = true, f.italic = false;
  if (font >= 107 && font <= 109) f.bold = false;
  if (font == 114) f.bold = f.italic = true;
  if (font == 115) f.italic = true, f.bold = false;
  if (font <= 104 || font >= 116) f.fixed = true;
  f.face = f.fixed ? u"Courier New" : u"Arial";
  if (m.family == 4 || m.family == 14) f.face = u"Arial";
  if (vector) {
    int high = std::max(kSmallestVector, m.largestVector);
    if (z && z->oldScaling) high = plat::MulDiv(high, f.fixed ? 175 : 275, 100);
    f.width = std::clamp(f.width, kSmallestVector, high);
    f.height = plat::MulDiv(std::clamp(f.height, kSmallestVector, high), 95, 100);
  }
  if (m.family == 11 || m.family == 12) {
    f.height = plat::MulDiv(f.height, 103, 100);
    f.width = plat::MulDiv(f.width, 102, 100);
  }
  return f;
}

HFONT Create(const FontChoice& f, int width, int height, int rotation) {
  LOGFONTW lf;
  lf.lfHeight = -std::max(1, height);
  lf.lfWidth = std::max(0, width);
  lf.lfEscapement = lf.lfOrientation = rotation ? 3600 - 900 * (rotation & 3) : 0;
  lf.lfWeight = f.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = f.italic ? 1 : 0;
  lf.lfUnderline = f.underline ? 1 : 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  for (int i = 0; f.face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = WCHAR(f.face[i]);
  return CreateFontIndirectW(&lf);
}

}  // namespace

PrnWord SatoFieldFont(PRNIO_SESSION* s, const PrnWord* a) {
  const SatoModel& m = SelectedSatoModel(s);
  const FontChoice f = Choose(m, SatoOf(s), int(a[2]), int(a[3]), int(a[4]), int(a[5]));
  int height = DotsToActual(f.height, s);
  if (m.family == 14 && a[0]) height = plat::MulDiv(height, GetDeviceCaps(FromPrnWord<std::remove_pointer_t<HDC>>(a[0]), LOGPIXELSY), 72);
  return ToPrnWord(Create(f, DotsToActual(f.width, s), height, int(a[6])));
}

SatoScreenLine SatoMeasureScreenLine(const SatoModel& m, const SatoState* z, int font, int hCode, int vCode,
                                     int style, const std::string& line) {
  const FontChoice f = Choose(m, z, font, hCode, vCode, style);
  plat::gdi::OwnedFont screenFont(Create(f, f.width, f.height, 0));
  SatoScreenLine measured;
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return measured;
  {
    const plat::gdi::SelectedObject measuring(dc, screenFont.get());
    SIZE size{};
    for (char c : line) {
      const auto b = static_cast<unsigned char>(c);
      const WCHAR one = WCHAR(b < 32 ? b + 64 : b);
      if (GetTextExtentPoint32W(dc, &one, 1, &size)) measured.width += int(size.cx);
    }
    const WCHAR x = WCHAR('X');
    if (GetTextExtentPoint32W(dc, &x, 1, &size)) measured.xHeight = int(size.cy);
  }
  DeleteDC(dc);
  return measured;
}

// The text in the screen font as a one-bit picture in printer dots; empty when it cannot be
// drawn.
MonoBitmap SatoTextPicture(TextPrinterSession* s, const std::string& text, int font, int hCode, int vCode, int style) {
  const FontChoice f = Choose(SatoModelOf(s), &Sato(s), font, hCode, vCode, style);
  plat::gdi::OwnedFont screenFont(Create(f, f.width, f.height, 0));
  HDC dc = CreateCompatibleDC(nullptr);
  MonoBitmap picture;
  if (!dc) return picture;
  std::u16string wide(text.begin(), text.end());
  {
    const plat::gdi::SelectedObject measuring(dc, screenFont.get());
    SIZE size{};
    GetTextExtentPoint32W(dc, reinterpret_cast<const WCHAR*>(wide.c_str()), int(wide.size()), &size);
    if (size.cx > 0 && size.cy > 0) {
      HBITMAP bitmap = CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
      {
        const plat::gdi::SelectedObject drawing(dc, bitmap);
        PatBlt(dc, 0, 0, size.cx, size.cy, WHITENESS);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        TextOutW(dc, 0, 0, reinterpret_cast<const WCHAR*>(wide.c_str()), int(wide.size()));
      }
      ReadMonoBitmap(bitmap, &picture);
      DeleteObject(bitmap);
    }
  }
  DeleteDC(dc);
  return picture;
}
