// A text's size in the labeller's TrueType face, for the engine's layout: measured on this
// computer's copy of the face (found through fontconfig), the widest line and the sum of the
// line heights, in label units.
#include <algorithm>
#include <string>

#include "PrinterDrivers/drvrs485/Rs485Driver.h"
#include "PrinterDrivers/drvrs485/Rs485Fonts.h"
#include "PrinterDrivers/shared/FieldTexts.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/text/Codepage.h"

namespace {

// A size code as 0.1 mm: absolute, or the magnification's number as it stands.
int TrueTypeSizeValue(int code, int base) {
  return (code & kRs485AbsoluteSize) ? code - kRs485AbsoluteSize : code - base;
}

}  // namespace

LOGFONTW Rs485TrueTypeLogFont(const Rs485State& z, int widthCode, int heightCode) {
  LOGFONTW lf{};
  lf.lfHeight = -std::abs(ActualToDots(TrueTypeSizeValue(heightCode, kRs485HeightBase), z.session));
  lf.lfWidth = std::abs(ActualToDots(TrueTypeSizeValue(widthCode, kRs485WidthBase), z.session));
  const int rotation = z.ttMeasure >= 1 && z.ttMeasure <= 3 ? int(z.ttMeasure) : 0;
  lf.lfEscapement = lf.lfOrientation = rotation ? 3600 - rotation * 900 : 0;
  // the weight the text record asks the labeller for, so the text measures as it prints
  lf.lfWeight = Rs485TrueTypeBold(z.ttFontStyle) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = Rs485TrueTypeItalic(z.ttFontStyle) ? 1 : 0;
  lf.lfUnderline = Rs485TrueTypeUnderline(z.ttFontStyle) ? 1 : 0;
  lf.lfCharSet = BYTE(z.trueTypeCharset ? z.trueTypeCharset : DEFAULT_CHARSET);
  const std::u16string face = plat::AnsiToUtf16(z.ttFontName);
  for (std::size_t i = 0; i < face.size() && i + 1 < LF_FACESIZE; ++i) lf.lfFaceName[i] = WCHAR(face[i]);
  return lf;
}

int Rs485TrueTypeSpacingDots(const Rs485State& z, int spacingCode) {
  return spacingCode > kRs485SpacingBase ? ActualToDots(spacingCode - kRs485SpacingBase, z.session) : 0;
}

PrnWord Rs485TrueTypeFieldSize(PRNIO_SESSION* s, const PrnWord* a) {
  auto* out = FromPrnWord<POINT>(a[5]);
  if (!out) return 1;
  const Rs485State& z = State(s);
  plat::gdi::OwnedDC dc(CreateCompatibleDC(nullptr));
  if (!dc.get()) return 0;
  const plat::gdi::SelectedFont font(dc.get(), Rs485TrueTypeLogFont(z, int(a[2]), int(a[3])));
  SetTextCharacterExtra(dc.get(), Rs485TrueTypeSpacingDots(z, int(a[7])));
  const char* raw = FromPrnWord<const char>(a[6]);
  int width = 0, height = 0;
  for (const std::string& line : SplitFieldLines(raw ? raw : "")) {
    const std::u16string wide = plat::AnsiToUtf16(line);
    SIZE size{};
    // an empty line still takes the face's line height
    if (wide.empty())
      GetTextExtentPoint32W(dc.get(), u" ", 1, &size);
    else
      GetTextExtentPoint32W(dc.get(), reinterpret_cast<const WCHAR*>(wide.c_str()), int(wide.size()), &size);
    if (!wide.empty()) width = std::max(width, int(size.cx));
    height += int(size.cy);
  }
  out->x = DotsToActual(width, s);
  out->y = DotsToActual(height, s);
  return 1;
}
