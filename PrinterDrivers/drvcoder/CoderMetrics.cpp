// The coder's geometry answers: the print origin, barcode widths and heights, the screen
// font standing in for a printer font, text extents, the font list and the printable size.
#include <algorithm>
#include <cstring>
#include <string>

#include "PrinterDrivers/drvcoder/CoderDriver.h"
#include "PrinterDrivers/drvcoder/CoderRecords.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/OldBarcodeRecord.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/shared/FieldTexts.h"
#include "PrinterDrivers/shared/HostCallback.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"
#include "platform/text/Codepage.h"

namespace {

constexpr int kReadableUnits = 30;
constexpr int kNarrowCode = 300;
constexpr int kRatioTwoAndHalf = 201, kRatioTwo = 202;
constexpr BYTE kRomanFamily = 0x10, kSwissFamily = 0x20, kFixedPitch = 1;
constexpr int kUnderline = 0x1008;
constexpr std::size_t kLongestMeasured = 131071;

struct QuietZone {
  int type, left, right;
};
constexpr QuietZone kQuietZones[] = {
    {bartype::Ean13, 7, 11}, {bartype::Ean8, 7, 7}, {bartype::UpcA, 7, 11}, {bartype::UpcE, 5, 11},
    {bartype::Ms7, 14, 14},
};

bool Measured(int type) {
  return (type >= bartype::Code39 && type <= bartype::Ean8) || (type >= bartype::Code128 && type <= bartype::AddOn5) ||
         type == bartype::Ms7;
}

int QuietModules(const CoderState& z, int type) {
  if (!CoderBarcodeConfig(z) || !CoderBarcodeConfig(z)->showQuietZones) return 0;
  if (type == bartype::Interleaved25) type = bartype::Ms7;  // the variant with bearer zones
  for (const QuietZone& q : kQuietZones)
    if (q.type == type) return q.left + q.right;
  return 0;
}

struct ScreenFace {
  const char16_t* face;
  int weight;
  BYTE family;
};
ScreenFace FaceOf(int font) {
  switch (font) {
    case 101: return {u"Arial", FW_NORMAL, kRomanFamily};
    case 102: return {u"Arial", FW_BOLD, kRomanFamily};
    case 103: return {u"Arial", FW_NORMAL, kSwissFamily};
    case 106: return {u"Courier New", FW_BOLD, BYTE(kSwissFamily | kFixedPitch)};
    default: return {u"Arial", FW_BOLD, kSwissFamily};
  }
}

HFONT MakeFont(int font, int flags, int rotation, int sizeIndex) {
  const ScreenFace f = FaceOf(font);
  LOGFONTW lf{};
  lf.lfHeight = -plat::MulDiv(CoderPointSize(sizeIndex), 254, 72);
  lf.lfEscapement = lf.lfOrientation = rotation ? 3600 - 900 * rotation : 0;
  lf.lfWeight = f.weight;
  lf.lfUnderline = (flags & kUnderline) == kUnderline ? 1 : 0;
  lf.lfPitchAndFamily = f.family;
  lf.lfCharSet = DEFAULT_CHARSET;
  for (int i = 0; f.face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = WCHAR(f.face[i]);
  return CreateFontIndirectW(&lf);
}

}  // namespace

PrnWord CoderPrintOrigin(PRNIO_SESSION*, const PrnWord* a) {
  const int resolution = int(a[0]), rotation = int(a[1]);
  const PrnRect r = *FromPrnWord<const PrnRect>(a[2]);
  auto* x = FromPrnWord<std::int32_t>(a[3]);
  auto* y = FromPrnWord<std::int32_t>(a[4]);
  const int extent = rotation == 1 || rotation == 3 ? r.right - r.left : r.bottom - r.top;
  const int b = resolution ? plat::MulDiv(extent, 5, 100 * resolution) : 0;
  int ox = r.left, oy = r.top - b;
  if (rotation == 1) ox = r.right + b, oy = r.top;
  if (rotation == 2) ox = r.right, oy = r.bottom + b;
  if (rotation == 3) ox = r.left - b, oy = r.bottom;
  if (x) *x = ox;
  if (y) *y = oy;
  return 1;
}

PrnWord CoderBarcodeWidth(PRNIO_SESSION* s, const PrnWord* a) {
  CoderState& z = State(s);
  const int type = int(a[0]), ratioCode = int(a[1]), narrow = int(a[2]) - kNarrowCode;
  if (!Measured(type)) return 0;
  tagBCLENGTH request{};
  request.type = type;
  request.value = ratioCode == kRatioTwoAndHalf ? 25 : ratioCode == kRatioTwo ? 20 : 30;
  request.data = FromPrnWord<const char>(a[4]) ? FromPrnWord<const char>(a[4]) : "";
  request.moduleWidth = narrow;
  int dots = CallDriverHostCallback(SRV_BarcodeLength, ToPrnWord(&request), s);
  dots += narrow * QuietModules(z, type);
  const int o = z.orientation;
  if (o == 0 || o == 2) return plat::MulDiv(dots, 100, z.settings.dotsPerCmX);
  if (o == 1 || o == 3) return plat::MulDiv(dots, 100, z.settings.dotsPerCmY);
  return dots;
}

PrnWord CoderBarcodeHeight(PRNIO_SESSION* s, const PrnWord* a) {
  CoderState& z = State(s);
  const int height = int(a[0]);
  if (a[2]) return height + kReadableUnits;
  if (const tagOLD_LABEL_BARCODE* c = CoderBarcodeConfig(z); c && c->barType != bartype::Ean13 && c->barType != bartype::Ean8)
    return height;
  // five narrow elements below an EAN or UPC barcode
  return height + plat::MulDiv(5 * (int(a[1]) - kNarrowCode), 100, z.settings.dotsPerCmX);
}

PrnWord CoderFieldFont(PRNIO_SESSION*, const PrnWord* a) {
  return ToPrnWord(MakeFont(int(a[2]), int(a[5]), int(a[6]) & 3, int(a[7])));
}

PrnWord CoderFieldCharStep(PRNIO_SESSION* s, const PrnWord* a) {
  CoderState& z = State(s);
  auto* out = FromPrnWord<std::int32_t>(a[5]);
  HDC given = FromPrnWord<std::remove_pointer_t<HDC>>(a[0]);
  if (!out) return 1;
  // without the engine's context the text is measured on one of the driver's own
  HDC made = given ? nullptr : CreateCompatibleDC(nullptr);
  HDC dc = given ? given : made;
  const int font = int(a[1]);
  const std::string text = FromPrnWord<const char>(a[6]) ? FromPrnWord<const char>(a[6]) : "";
  HFONT f = MakeFont(font, int(a[4]), 0, int(a[7]));
  HGDIOBJ old = dc ? SelectObject(dc, f) : nullptr;
  const int extra = dc ? SetTextCharacterExtra(dc, 0) : 0;
  int width = 0, height = 0;
  for (const std::string& line : SplitFieldLines(text.c_str())) {
    std::u16string wide = CoderFontIsUnicode(z.settings, font) ? plat::Utf8ToUtf16(line) : plat::AnsiToUtf16(line);
    if (wide.size() > kLongestMeasured) wide.resize(kLongestMeasured);
    SIZE size{};
    if (dc) GetTextExtentPoint32W(dc, reinterpret_cast<const WCHAR*>(wide.c_str()), int(wide.size()), &size);
    width = std::max(width, int(size.cx));
    height += int(size.cy);
  }
  if (dc) {
    SetTextCharacterExtra(dc, extra);
    SelectObject(dc, old);
  }
  DeleteObject(f);
  if (made) DeleteDC(made);
  if (font == 101 || font == 102) width = width * 105 / 100;
  out[0] = width;
  out[1] = height;
  return 1;
}

PrnWord CoderEnumFonts(PRNIO_SESSION* s, const PrnWord* a) {
  CoderState& z = State(s);
  const int last = LastListedFont(z.settings);
  for (int n = a[1] ? int(a[1]) + 1 : kCoderFirstFont; n <= last; ++n) {
    const CoderFontRow& row = z.settings.fonts[std::size_t(n - kCoderFirstFont)];
    if (row.name.empty()) continue;
    if (char* buffer = FromPrnWord<char>(a[0])) std::strcpy(buffer, row.name.c_str());
    return n;
  }
  return 0;
}
