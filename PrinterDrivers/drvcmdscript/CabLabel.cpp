// What a label writes: the job header, one named definition per field (or the replacements
// of the fields that change), the cut and the amount.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PrinterDrivers/drvcmdscript/CabDriver.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"

namespace {

constexpr int kThermalTransfer = 1;
constexpr int kReflective = 2;
constexpr int kLargestPerforation = 10;
constexpr int kReverse = 0x8000;
// The EAN-13 leading digit takes about a 13th of the symbol with its readable line.
constexpr int kEanLeadingDigitParts = 13;
enum HeaderPrintMode { kTearOff = 1, kPeelOff = 2, kBackfeed = 3, kDiscard = 4, kBackfeedDiscard = 5 };

std::string Int(int v) { return std::to_string(v); }

int Degrees(int rotation) {
  constexpr int kDegrees[] = {0, 270, 180, 90};
  return kDegrees[rotation & 3];
}

// The label image's width and the header's: twice the print width for a two-sided model, the
// label widened by a negative X offset for the other widening models.
int HeaderWidth(const CabState& z) {
  const CabModelRow& m = z.Model();
  const int print = z.Dots(m.maxWidth);
  if (!m.widening) return z.labelWidth;
  if (m.twoSided) return 2 * print;
  if (z.xOffset < 0) return std::min(z.labelWidth + 2 * std::abs(z.xOffset), print);
  return z.labelWidth;
}

std::string Mm(const CabState& z, int dots) { return CabMillimetres(z, dots); }

// Magnification of a bitmap or fixed font: 300 + n across, 350 + n up, or a direct size.
int Magnification(const CabState& z, int code, int base, int cell) {
  if (code & kCabDirectSize) return std::max(1, cell ? z.Dots(code & (kCabDirectSize - 1)) / cell : 1);
  return std::max(1, code - base);
}

// A scalable font's size in label units.
int Size(int code, int base) { return (code & kCabDirectSize) ? code & (kCabDirectSize - 1) : std::max(code - base, 0); }

std::string UnitsMm(int units) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%d.%d", units < 0 ? "-" : "", std::abs(units) / 10, std::abs(units) % 10);
  return text;
}

bool Definition(CabState& z, const CabField& f) {
  int x = 0, y = 0;
  CabPosition(z, f, &x, &y);
  const PrnRect& r = f.rect;
  switch (f.kind) {
    case CabKind::Text: {
      const CabFont& font = CabFontOf(f.font);
      const int pct = std::max(font.baselinePercent, 0);
      const int w = r.right - r.left, h = r.bottom - r.top;
      const int dx[] = {0, pct * w / 100, w, w - pct * w / 100};
      const int dy[] = {h - pct * h / 100, 0, pct * h / 100, h};
      const int rot = f.rotation & 3;
      x += dx[rot];
      y += dy[rot];
      std::string c = "T:" + f.name + ";" + Mm(z, std::max(x, 0)) + "," + Mm(z, y) + "," + Int(Degrees(rot)) + "," +
                      Int(font.cabFont);
      if (font.kind == CabFontKind::Scalable) {
        c += "," + UnitsMm(Size(f.yCode, kCabHeightCode));
        if (const int spacing = f.gapCode - kCabGapCode) c += ",m" + UnitsMm(spacing);
        if (font.bold && (f.style & kCabBoldBits) == kCabBoldBits) c += ",b";
        if (font.italic && (f.style & kCabItalicBits) == kCabItalicBits) c += ",i";
        if ((f.style & kCabUnderlineBits) == kCabUnderlineBits) c += ",u";
      } else {
        c += ",x" + Int(Magnification(z, f.xCode, kCabWidthCode, font.cellWidth)) + ",y" +
             Int(Magnification(z, f.yCode, kCabHeightCode, font.cellHeight));
      }
      if (f.flags & kReverse) c += ",n";
      return z.Line(c + ";" + f.content);
    }
    case CabKind::Barcode: {
      const int rot = f.rotation & 3;
      const int bx[] = {r.left, r.right, r.right, r.left}, by[] = {r.top, r.top, r.bottom, r.bottom};
      x += bx[rot] - r.left;
      y += by[rot] - r.top;
      if (f.type == bartype::Ean13 && f.readable) {
        // the printer's origin is the first bar; the engine's box starts at the leading digit
        // printed before it, so the origin moves into the box along the reading direction
        const int along = (rot & 1) ? r.bottom - r.top : r.right - r.left;
        const int shift = (along + kEanLeadingDigitParts / 2) / kEanLeadingDigitParts;
        const int sx[] = {shift, 0, -shift, 0}, sy[] = {0, shift, 0, -shift};
        x += sx[rot];
        y += sy[rot];
      }
      std::string name = CabBarcodeName(f.type);
      if (!f.readable)
        for (char& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
      const int height = f.height + (f.readable ? kCabReadableExtraDots : 0);
      std::string c = "B:" + f.name + ";" + Mm(z, std::max(x, 0)) + "," + Mm(z, y) + "," + Int(Degrees(rot)) + "," +
                      name + "," + Mm(z, height) + "," + CabMillimetres2(z, f.narrow);
      const bool ratio = f.type == bartype::Codabar || f.type == bartype::Code39 || f.type == bartype::Interleaved25;
      if (ratio) {
        const int code = f.ratioCode > 200 ? f.ratioCode - 200 : f.ratioCode;
        c += code == 1 ? ",2.5" : code == 2 ? ",2.0" : code == 3 ? ",2.3" : ",3.0";
      }
      return z.Line(c + ";" + f.content);
    }
    case CabKind::Graphic:
      if (f.picture.rows <= 0) return true;  // nothing was uploaded for it
      return z.Line("I:" + f.name + ";" + Mm(z, std::max(x, 0)) + "," + Mm(z, y) + ",0;" + Int(f.download));
    case CabKind::Line:
      return z.Line("G " + Mm(z, std::max(x, 0)) + "," + Mm(z, y + (r.bottom - r.top) / 2) + ",0;L:" +
                    Mm(z, r.right - r.left) + "," + Mm(z, std::max(r.bottom - r.top, 1)) + ",S,S");
    case CabKind::Box: {
      const std::string lw = Mm(z, f.lineWidth);
      return z.Line("G " + Mm(z, std::max(x, 0)) + "," + Mm(z, y) + ",0;R:" + Mm(z, r.right - r.left) + "," +
                    Mm(z, r.bottom - r.top) + "," + lw + "," + lw);
    }
    case CabKind::Circle: {
      const int hw = (r.right - r.left) / 2, hh = (r.bottom - r.top) / 2;
      const int lw = f.filled ? std::min(hw, hh) : f.lineWidth;
      return z.Line("G " + Mm(z, std::max(x + hw, 0)) + "," + Mm(z, y + hh) + ",0;C:" + Mm(z, hw) + "," + Mm(z, hh) +
                    "," + Mm(z, lw));
    }
  }
  return true;
}

bool Replacement(CabState& z, const CabField& f) {
  if (!f.counter && !f.variable) return true;
  switch (f.kind) {
    case CabKind::Text:
    case CabKind::Barcode:
      return z.Line("R " + f.name + ";" + f.content);
    case CabKind::Graphic:
      if (f.picture.rows <= 0) return true;
      return z.Line("R " + f.name + ";" + Int(f.download));
    default:
      return true;
  }
}

void WriteFields(CabState& z) {
  for (const CabField& f : z.fields) {
    if (z.Failed()) return;
    if (!(z.definition ? Definition(z, f) : Replacement(z, f))) return;
  }
}

}  // namespace

void CabPosition(const CabState& z, const CabField& f, int* x, int* y) {
  *x = f.rect.left;
  *y = f.rect.top;
  const CabModelRow& m = z.Model();
  if (!m.twoSided) return;
  const bool single = z.settings.singleImage || m.twoSided;
  const int print = z.Dots(m.maxWidth);
  if (f.secondSide && !single) *x -= 2 * z.xOffset;
  if (m.widening) {
    const int centring = (print + z.xOffset - z.labelWidth) / 2;
    if (centring >= 0) *x += centring;
  }
  if (!f.secondSide) *x += print;
  else if (!single) *x += z.Dots(z.settings.xAdjust);
  if (f.secondSide) *y += z.Dots(z.settings.yAdjust);
}

void CabWriteHeader(CabState& z) {
  const CabSettings& o = z.settings;
  z.Line("J");
  std::string h = "H " + Int(CabSpeedOfIndex(z.speed)) + "," + Int(z.darkness - 10);
  if (o.thirdHead) h += "," + Int(o.thirdHeadValue - 10);
  if (z.mediaType == kThermalTransfer) h += z.ribbon ? ",T,R1" : ",T,R0";
  else if (z.mediaType) h += ",D";
  z.Line(h);
  if (z.upsideDown) z.Line("O R");
  if (o.perforation >= 0) z.Line("O C" + Int(std::min(o.perforation, kLargestPerforation)));
  if (o.singleBuffer) z.Line("O S");
  switch (z.printMode) {
    case kTearOff: z.Line("O T"); break;
    case kBackfeed: z.Line("O P"); break;
    case kDiscard: z.Line("O F"); break;
    case kBackfeedDiscard: z.Line("O F"), z.Line("O P"); break;
    case kPeelOff: if (!z.continuous) z.Line("P"); break;
    default: break;
  }
  const int length = z.labelLength;
  const int pitch = z.continuous ? length : length + z.gapDots;
  const char* sensing = z.continuous ? "e;" : z.sensing == kReflective ? "l2;" : "l1;";
  z.Line(std::string("S ") + sensing + "0,0," + Mm(z, length) + "," + Mm(z, pitch) + "," + Mm(z, HeaderWidth(z)));
}

void CabWriteCutAndAmount(CabState& z, int quantity) {
  if (z.cutInterval) {
    if (z.definition && z.cutAtStart) z.Line("C s");
    z.Line(z.settings.perforate ? std::string("C p") : "C " + Int(z.cutInterval));
  }
  z.Line(quantity ? "A " + Int(quantity) : std::string("A"));
}

void CabWriteLabel(CabState& z, int quantity) {
  if (z.abort) return;
  if (z.firstLabel && z.metricPointer) z.Line("m m");
  const bool single = z.settings.singleImage || z.Model().twoSided;
  if (single && !z.fields.empty()) {
    CabWriteSingleImage(z, quantity);
    return;
  }
  if (CabUploadGraphics(z)) {
    if (z.definition) CabWriteHeader(z);
    WriteFields(z);
  }
  CabWriteCutAndAmount(z, quantity);
}
