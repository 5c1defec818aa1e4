// The Sato printer fonts and the sizes the designer lays fields out with: font names and
// cells, character steps, barcode widths and heights, all in label units at the interface.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "PrinterDrivers/drvesclabel/SatoDriver.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/shared/SharedOperations.h"
#include "platform/WinMath.h"
#include "platform/gdi/GdiTypes.h"

namespace {

constexpr int kFirstFont = 100, kLastFont = 119, kFonts = 20;
constexpr int kVectorCellHeight = 28, kVectorCellWidth = 13;
constexpr int kReadableExtraDots = 24;
constexpr int kLargestSize = 999;

// font 100 + index: name, cell height and width in dots
constexpr SatoFontCell kStandard[kFonts] = {
    {"U - smallest", 9, 5},      {"S - small", 13, 8},        {"M - large", 20, 13},
    {"OCR A", 22, 15},           {"OCR B", 24, 20},           {"DUMMY", 0, 0},
    {"V: Standard", 28, 13},     {"V: Open", 28, 13},         {"V: Gray 1", 28, 13},
    {"V: Gray 2", 28, 13},       {"V: Gray 3", 28, 13},       {"V: Shadow 1", 28, 13},
    {"V: Shadow 2", 28, 13},     {"V: Mirror", 28, 13},       {"V: Italic", 28, 13},
    {"V: Italic open", 28, 13},  {"WB: Smooth", 30, 18},      {"WB: NonSmooth", 30, 18},
    {"WL: Smooth", 52, 28},      {"WL: NonSmooth", 52, 28}};
constexpr SatoFontCell kCx200[kFonts] = {
    {"U - smallest", 9, 5}, {"S - small", 15, 8}, {"M - large", 20, 13}, {"OCR A", 22, 13}, {"OCR B", 30, 15},
    {"DUMMY", 0, 0},        {"XU", 9, 5},         {"XS", 18, 21},        {"XM", 34, 24},    {"WB", 34, 18},
    {"WL", 70, 32},         {"XB", 58, 48},       {"XL", 58, 48}};
constexpr SatoFontCell kM5900[kFonts] = {
    {"U - smallest", 17, 17},       {"S - small", 17, 17},           {"M - large", 24, 24},
    {"OCR A", 22, 15},              {"OCR B", 24, 20},               {"DUMMY", 0, 0},
    {"V: Standard", 28, 13},        {"V: Open", 28, 13},             {"V: Gray 1", 28, 13},
    {"V: Gray 2", 28, 13},          {"V: Gray 3", 28, 13},           {"V: Shadow 1", 28, 13},
    {"V: Shadow 2", 28, 13},        {"V: Mirror", 28, 13},           {"V: Italic", 28, 13},
    {"V: Italic open", 28, 13},     {"WB: Smooth", 48, 48},          {"WB: NonSmooth", 48, 48},
    {"WL: Oblique Smooth", 48, 48}, {"WL: Oblique NonSmooth", 48, 48}};

const SatoFontCell* Table(const SatoModel& m) {
  return m.fontTable == kCx200Fonts ? kCx200 : m.fontTable == kM5900Fonts ? kM5900 : kStandard;
}

int Units(PRNIO_SESSION* s, int dots) { return DotsToActual(dots, s); }

// The proportional character widths: the characters from the blank on, then the six Nordic
// letters.
constexpr int kSatoWidthEntries = 102;
#include "PrinterDrivers/drvesclabel/SatoWidths.inc"
constexpr unsigned char kNordicLetters[] = {197, 198, 216, 229, 230, 248};
// Every character of the fixed-pitch vector font, and the width the vector tables are of.
constexpr int kVectorPitch = 29;
constexpr int kVectorTableFactor = 80;
// The printer's gap between characters that the fixed fonts' tables hold.
constexpr int kTableGapDots = 5;

// The table of a proportional fixed font of the CX200 or the M5900, or null.
const std::uint16_t* FixedFontWidths(const SatoModel& m, int font) {
  if (m.fontTable == kCx200Fonts) {
    switch (font) {
      case 107: return kCx200Xs;
      case 108: return kCx200Xm;
      case 111: return kCx200Xb;
      case 112: return kCx200Xl;
      default: return nullptr;
    }
  }
  if (m.fontTable == kM5900Fonts) {
    switch (font) {
      case 100: return kM5900U;
      case 101: return kM5900S;
      case 102: return kM5900M;
      case 116:
      case 117: return kM5900Wb;
      case 118:
      case 119: return kM5900Wl;
      default: return nullptr;
    }
  }
  return nullptr;
}

// A character's width in the table: control characters none, a character the table does not
// hold as wide as its widest one.
int TableWidth(const std::uint16_t* table, unsigned char c) {
  if (c < 32) return 0;
  if (c - 32 < 96) return table[c - 32];
  for (int i = 0; i < 6; ++i)
    if (c == kNordicLetters[i]) return table[96 + i];
  return *std::max_element(table, table + kSatoWidthEntries);
}

int LineWidth(const std::uint16_t* table, const std::string& line) {
  int sum = 0;
  for (char c : line) sum += TableWidth(table, static_cast<unsigned char>(c));
  return sum;
}

}  // namespace

int SatoSizeCode(int code) { return (code & ~kScalableBit) >= 1000 ? (kLargestSize | kScalableBit) : code; }

bool SatoIsVectorFont(const SatoModel& m, int font) {
  return font >= 106 && font <= 115 && m.family != 14 && m.family != 16;
}

const SatoFontCell* SatoFontOf(const SatoModel& m, int font) {
  if (font < kFirstFont || font > kLastFont) return nullptr;
  const SatoFontCell* cell = &Table(m)[font - kFirstFont];
  return cell->name ? cell : nullptr;
}

PrnWord SatoEnumFonts(PRNIO_SESSION* s, const PrnWord* a) {
  const SatoModel& m = SelectedSatoModel(s);
  const int previous = int(a[1]);
  const int font = previous == 0 ? kFirstFont : previous + 1;
  if (font < kFirstFont || font > std::min(m.highestFont, kLastFont)) return 0;
  const SatoFontCell* cell = SatoFontOf(m, font);
  if (!cell) return 0;
  if (auto* name = FromPrnWord<char>(a[0])) std::memcpy(name, cell->name, std::strlen(cell->name) + 1);
  return font;
}

// The barcode's width in label units: modules of the symbol times the module unit, each step
// rounded to the nearest whole number.
int SatoBarcodeUnits(const SatoModel& m, int type, int ratioCode, int narrowCode, const std::string& data,
                     PRNIO_SESSION* s) {
  const int n = narrowCode - 300;
  const int unit = n * (ratioCode == 201 ? 250 : 125);
  const int c = ratioCode == 200 ? 6 : ratioCode == 201 ? 5 : 4;
  const int length = int(data.size());
  int modules = 0, divisor = 200;
  switch (type) {
    case bartype::Codabar: modules = (c * 3 + length * (c + 6)) * 2 + 16; break;
    case bartype::Code39: modules = (length + 2) * (c * 3 + 14); break;
    case bartype::Interleaved25: modules = c + (((length + 1) / 2 * 2) * (c + 3) + 6) * 2; break;
    case bartype::Industrial25:
    case bartype::Matrix25: modules = (length * (c + 8) + c * 2 + 6) * 2; break;
    case bartype::Ean13:
    case bartype::UpcA: modules = 95, divisor = 100; break;
    case bartype::Ean8: modules = 67, divisor = 100; break;
    case bartype::UpcE: modules = 48, divisor = 100; break;
    case bartype::AddOn2: modules = 20, divisor = 100; break;
    case bartype::AddOn5: modules = 47, divisor = 100; break;
    case bartype::Code128:
    case bartype::Ean128:
    case bartype::Code93:
    case bartype::AiEan128: return SharedGetBarCodeWidth(s, type, ratioCode, narrowCode, data.c_str());
    default: return 0;
  }
  const int dotsPerInch = plat::MulDiv(m.factor, 254, 100);
  return plat::MulDiv(plat::MulDiv(modules, unit, divisor), 200, dotsPerInch);
}

PrnWord SatoBarcodeWidth(PRNIO_SESSION* s, const PrnWord* a) {
  const char* data = FromPrnWord<const char>(a[4]);
  return SatoBarcodeUnits(SelectedSatoModel(s), int(a[0]), int(a[1]), int(a[2]), data ? data : "", s);
}

PrnWord SatoBarcodeHeight(PRNIO_SESSION* s, const PrnWord* a) {
  const int height = int(a[0]);
  return a[2] ? height + Units(s, kReadableExtraDots) : height;
}

PrnWord SatoFieldCharStep(PRNIO_SESSION* s, const PrnWord* a) {
  const SatoModel& m = SelectedSatoModel(s);
  int font = int(a[1]);
  if (font < kFirstFont || font > kLastFont) font = m.defaultFont;
  const int hCode = SatoSizeCode(int(a[2])), vCode = SatoSizeCode(int(a[3])), style = int(a[4]);
  auto* out = FromPrnWord<POINT>(a[5]);
  const char* text = FromPrnWord<const char>(a[6]);
  const int spacing = std::max(0, int(a[7]) - 400);
  if (!out) return 0;
  // the lines of the text at carriage returns, line feeds skipped
  std::vector<std::string> lines{{}};
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '\r')
      lines.emplace_back();
    else if (*p != '\n')
      lines.back() += *p;
  }
  int longest = 0;
  for (const std::string& l : lines) longest = std::max(longest, int(l.size()));
  const SatoFontCell* cell = SatoFontOf(m, font);
  const int cellW = cell && cell->width ? cell->width : kVectorCellWidth;
  const int cellH = cell && cell->height ? cell->height : kVectorCellHeight;
  const int gaps = std::max(0, longest - 1);
  int width = 0, height = 0;
  if (SatoIsVectorFont(m, font)) {
    const int w = (hCode & kScalableBit) ? (hCode & ~kScalableBit) : std::max(1, hCode - 300) * cellW;
    const int h = (vCode & kScalableBit) ? (vCode & ~kScalableBit) : std::max(1, vCode - 350) * cellH;
    const int largest = std::max(24, m.largestVector);
    const SatoState* z = SatoOf(s);
    if (z && z->oldScaling) {
      // as the screen font draws each character
      int xHeight = 0;
      for (const std::string& l : lines) {
        const SatoScreenLine measured = SatoMeasureScreenLine(m, z, font, hCode, vCode, style, l);
        width = std::max(width, measured.width + std::max(0, int(l.size()) - 1) * spacing);
        xHeight = measured.xHeight;
      }
      height = int(lines.size()) * std::clamp(xHeight, 24, largest);
    } else {
      const std::uint16_t* table = font == 114 || font == 115 ? kVectorItalic : kVectorUpright;
      for (const std::string& l : lines) {
        const int sum = style == kFixedPitchStyle ? int(l.size()) * kVectorPitch : LineWidth(table, l);
        const int dots = plat::MulDiv(plat::MulDiv(sum, w, kVectorPitch), kVectorTableFactor, m.factor);
        width = std::max(width, dots + std::max(0, int(l.size()) - 1) * spacing);
      }
      height = int(lines.size()) * std::clamp(plat::MulDiv(h, 110, 100), 24, largest);
    }
  } else if (const std::uint16_t* table = FixedFontWidths(m, font)) {
    const int hMag = std::max(1, hCode - 300), vMag = std::max(1, vCode - 350);
    int widest = 0;
    for (const std::string& l : lines) widest = std::max(widest, LineWidth(table, l));
    // the tables hold tenths of a dot, 5 % short of the printed step
    width = std::max(0, plat::MulDiv(widest * hMag, 105, 1000) + (spacing - kTableGapDots) * gaps);
    height = int(lines.size()) * vMag * cellH;
  } else {
    const int hMag = std::max(1, hCode - 300), vMag = std::max(1, vCode - 350);
    width = longest * hMag * cellW + gaps * hMag * spacing;
    height = int(lines.size()) * vMag * cellH;
  }
  out->x = Units(s, width);
  out->y = Units(s, height);
  return 1;
}
