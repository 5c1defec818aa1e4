// Fonts offered to the designer, screen fonts that stand in for them, text measurement and
// barcode sizes.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "PrinterDrivers/drvze4000/Ze4000Driver.h"
#include "PrinterDrivers/shared/SharedOperations.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

namespace {

constexpr int kStyleBits = 0x1000;
constexpr int kBold = 0x0002, kItalic = 0x0004, kUnderline = 0x0008;
constexpr int kBoldWeight = 700;
constexpr BYTE kFixedPitch = 1;  // the screen font keeps one width for every character

HFONT MakeFont(const Ze4000State& z, int fontNumber, int sizeArgument, int style, int rotation) {
  const Ze4000Font& font = FindZe4000Font(z.fonts, fontNumber);
  const int h = plat::MulDiv(Ze4000Points(fontNumber, sizeArgument), 254, 72);
  LOGFONTW lf{};
  lf.lfHeight = -h;
  lf.lfWidth = h;
  lf.lfEscapement = lf.lfOrientation = rotation ? 3600 - 900 * rotation : 0;
  const bool styled = (style & kStyleBits) != 0;
  lf.lfWeight = styled && (style & kBold) && font.boldAllowed ? kBoldWeight : font.weight;
  lf.lfItalic = styled && (style & kItalic) ? 1 : 0;
  lf.lfUnderline = styled && (style & kUnderline) ? 1 : 0;
  lf.lfPitchAndFamily = kFixedPitch;
  const char16_t* face = u"Arial";
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = WCHAR(face[i]);
  return CreateFontIndirectW(&lf);
}

std::vector<std::string> Lines(const char* text) {
  std::vector<std::string> lines(1);
  const char* p = text ? text : "";
  while (*p) {
    if (*p == '\r') {
      while (*p == '\r' || *p == '\n') ++p;
      if (*p) lines.emplace_back();
      continue;
    }
    lines.back() += *p++;
  }
  return lines;
}

}  // namespace

PrnWord Ze4000EnumFonts(PRNIO_SESSION* s, const PrnWord* a) {
  const Ze4000State& z = State(s);
  const int builtin = Ze4000BuiltinCount(z.settings);
  int entry = 0;
  if (a[1] != 0) {
    int at = -1;
    for (int i = 0; i < kZe4000FontEntries; ++i)
      if (z.fonts[std::size_t(i)].number == int(a[1]) && !z.fonts[std::size_t(i)].name.empty()) at = i;
    if (at < 0) return 0;
    entry = at + 1;
    if (at < kZe4000FirstExtraEntry && entry >= builtin) entry = kZe4000FirstExtraEntry;
  }
  while (entry < kZe4000FontEntries && z.fonts[std::size_t(entry)].name.empty()) ++entry;
  if (entry >= kZe4000FontEntries) return 0;
  const Ze4000Font& font = z.fonts[std::size_t(entry)];
  if (char* buffer = FromPrnWord<char>(a[0])) std::memcpy(buffer, font.name.c_str(), font.name.size() + 1);
  return font.number;
}

PrnWord Ze4000FieldFont(PRNIO_SESSION* s, const PrnWord* a) {
  return ToPrnWord(MakeFont(State(s), int(a[2]), int(a[7]), int(a[5]), int(a[6]) & 3));
}

PrnWord Ze4000FieldCharStep(PRNIO_SESSION* s, const PrnWord* a) {
  const Ze4000State& z = State(s);
  const int fontNumber = int(a[1]), xArgument = int(a[2]);
  auto* out = FromPrnWord<POINT>(a[5]);
  if (!out) return 1;
  auto dc = FromPrnWord<std::remove_pointer_t<HDC>>(a[0]);
  const plat::gdi::OwnedFont screenFont(MakeFont(z, fontNumber, int(a[7]), int(a[4]), 0));
  const plat::gdi::SelectedObject measuring(dc, screenFont);
  int width = 0, height = 0;
  for (const std::string& line : Lines(FromPrnWord<const char>(a[6]))) {
    int w = 0;
    for (unsigned char c : line) {
      const WCHAR wide[2] = {WCHAR(c), 0};
      SIZE size{};
      if (dc) GetTextExtentPoint32W(dc, wide, 1, &size);
      w += size.cx;
      height = size.cy;
    }
    width = std::max(width, w);
  }
  const Ze4000Scale scale = Ze4000MeasureScale(fontNumber);
  width = plat::MulDiv(width, scale.width, 1000);
  height = plat::MulDiv(height, scale.height, 1000);
  out->x = plat::MulDiv(width, Ze4000WidthPercent(z.Dialect(), fontNumber, xArgument), 100);
  out->y = height;
  return 1;
}

PrnWord Ze4000BarcodeWidth(PRNIO_SESSION* s, const PrnWord* a) {
  return PrnWord(SharedGetBarCodeWidth(s, int(a[0]), int(a[1]), int(a[2]), FromPrnWord<const char>(a[4])));
}

PrnWord Ze4000BarcodeHeight(PRNIO_SESSION*, const PrnWord* a) {
  const int height = int(a[0]);
  return a[2] ? height + Ze4000TextOffset(int(a[1]) - 300) : height;
}
