// The resident fonts as the engine lays out with them: the screen font, the measured size
// of a text, the barcode heights and the font list.
#include <algorithm>
#include <cstring>
#include <string>

#include "PrinterDrivers/drvbixolon/BixBarTypes.h"
#include "PrinterDrivers/drvbixolon/BixDriver.h"
#include "PrinterDrivers/shared/FieldTexts.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr int kBoldStyleBits = 0x1002;
constexpr int kDefaultCode = 16414;  // 0x4000 + 30 label units
constexpr BYTE kFixedPitch = 1;

bool LeadByte(const BixFont& f, unsigned char c) {
  if (!f.doubleByte) return false;
  if (f.japanese) return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
  return c >= 0x81 && c <= 0xFD;
}

int CellSize(const BixState& z, int value, int base, int cell) {
  if (value & kBixDirectSize) return value - kBixDirectSize;
  return z.Units((value - base) * cell);
}

}  // namespace

PrnWord BixFieldFont(PRNIO_SESSION* s, const PrnWord* a) {
  BixState& z = State(s);
  int number = int(a[2]), h = int(a[3]), v = int(a[4]);
  if (number < kBixFirstFont || number > z.settings.highestFont) number = kBixFirstFont, h = v = kDefaultCode;
  const BixFont& f = BixFontOf(number);
  const int style = int(a[5]), rotation = int(a[6]) & 3;
  LOGFONTW lf{};
  lf.lfHeight = -std::max(CellSize(z, v, kBixHeightCode, f.cellHeight), 1);
  lf.lfWidth = std::max(CellSize(z, h, kBixWidthCode, f.cellWidth), 0);
  lf.lfEscapement = lf.lfOrientation = rotation ? (4 - rotation) * 900 : 0;
  lf.lfWeight = f.bold || (style & kBoldStyleBits) == kBoldStyleBits ? FW_BOLD : FW_NORMAL;
  lf.lfPitchAndFamily = kFixedPitch;
  lf.lfCharSet = f.japanese ? SHIFTJIS_CHARSET : f.doubleByte ? HANGUL_CHARSET : ANSI_CHARSET;
  const char16_t face[] = u"Courier New";
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = WCHAR(face[i]);
  return ToPrnWord(CreateFontIndirectW(&lf));
}

PrnWord BixFieldCharStep(PRNIO_SESSION* s, const PrnWord* a) {
  BixState& z = State(s);
  auto* out = FromPrnWord<POINT>(a[5]);
  if (!out) return 1;
  const BixFont& f = BixFontOf(int(a[1]));
  const int n = std::max(int(a[2]) - kBixWidthCode, 1), vm = std::max(int(a[3]) - kBixHeightCode, 1);
  const int spacing = int(a[7]) - kBixSpacingCode;
  const int single = f.doubleByte ? f.singleWidth : f.cellWidth;
  int width = 0, lines = 0;
  for (const std::string& line : SplitFieldLines(FromPrnWord<const char>(a[6]))) {
    ++lines;
    int w = 0, characters = 0;
    for (std::size_t i = 0; i < line.size(); ++i, ++characters) {
      if (LeadByte(f, static_cast<unsigned char>(line[i])) && i + 1 < line.size()) {
        w += f.cellWidth;
        ++i;
      } else {
        w += single;
      }
    }
    w *= n;
    if (characters > 0) w += spacing * (characters - 1);
    width = std::max(width, w);
  }
  out->x = z.Units(width);
  out->y = z.Units(lines * f.cellHeight * vm);
  return 1;
}

PrnWord BixBarcodeHeight(PRNIO_SESSION* s, const PrnWord* a) {
  BixState& z = State(s);
  const int base = int(a[0]), value = int(a[1]) - kBixWidthCode;
  if (a[2]) return PrnWord(base + z.Units(z.barcodeType ? 8 * value : 8));
  if (z.barcodeType == bartype::Ean13 || z.barcodeType == bartype::Ean8) return PrnWord(base + z.Units(5 * value));
  return PrnWord(base);
}

PrnWord BixEnumFonts(PRNIO_SESSION* s, const PrnWord* a) {
  BixState& z = State(s);
  char* name = FromPrnWord<char>(a[0]);
  const int previous = int(a[1]);
  const auto fonts = BixFonts();
  std::size_t i = 0;
  if (previous != 0) {
    while (i < fonts.size() && fonts[i].number != previous) ++i;
    if (i < fonts.size()) ++i;
  }
  if (i < fonts.size() && fonts[i].number <= z.settings.highestFont) {
    if (name) std::strcpy(name, fonts[i].name);
    return PrnWord(fonts[i].number);
  }
  if (name) name[0] = '\0';
  return 0;
}
