// Text sizes by font kind, the screen font standing in for a printer font, the font list,
// and the length and height of printer barcodes.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "PrinterDrivers/drvtoshiba/TecDriver.h"
#include "PrinterDrivers/framework/ServerCodes.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/shared/HostCallback.h"
#include "PrinterDrivers/shared/SharedOperations.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr BYTE kFixedPitch = 1, kVariablePitch = 2;

std::vector<std::string> Lines(const char* text) {
  std::vector<std::string> lines(1);
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '\r') lines.emplace_back();
    else if (*p != '\n') lines.back() += *p;
  }
  return lines;
}

int Magnified(int code, int base) {
  if (code & kTecDirectSize) return code & (kTecDirectSize - 1);
  return std::max(code - base, 1);
}

int ToUnits(const TecState& z, int dots) { return plat::MulDiv(dots, 100, z.Model().factor); }

struct ScreenCell {
  const char16_t* face;
  bool bold, italic, fixed;
  int width, height;  // label units
};

ScreenCell CellOf(const TecState& z, const TecFont& f, int xCode, int yCode) {
  ScreenCell c{u"Courier New", true, false, true, 0, 0};
  const bool outline = (f.kind & kTecOutline) != 0;
  const int hm = Magnified(xCode, kTecWidthCode), vm = Magnified(yCode, kTecHeightCode);
  if (z.Family() == 3) {
    switch (f.code) {
      case 100: case 101: c = {u"Times New Roman", false, false, false, 0, 0}; break;
      case 102: case 103: case 104: c = {u"Times New Roman", true, false, false, 0, 0}; break;
      case 106: c = {u"Times New Roman", false, true, false, 0, 0}; break;
      case 107: case 110: case 111: c = {u"Arial", false, false, false, 0, 0}; break;
      case 109: case 112: case 113: c = {u"Arial", true, false, false, 0, 0}; break;
      case 114: c = {u"Arial", false, true, false, 0, 0}; break;
      default: break;
    }
    if (outline) {
      c.width = hm;
      c.height = f.code == kTecFixedOutline ? vm * 120 / 100 : vm;
    } else {
      c.width = hm * f.width;
      c.height = (f.height * 254 / 72 * 140 / 100) / 10 * vm;
    }
    return c;
  }
  if (f.code == kTecProportionalOutline) c = {u"Arial", true, false, false, 0, 0};
  if (outline) {
    c.width = hm, c.height = vm;
  } else {
    c.width = ToUnits(z, hm * f.width), c.height = ToUnits(z, vm * f.height);
  }
  int percent = 113;
  switch (f.code) {
    case 102: case 103: percent = 135; break;
    case 107: percent = 130; break;
    case 108: percent = 125; break;
    case 109: percent = 104; c.width /= 2; break;
    case 101: percent = 100; break;
    default: break;
  }
  c.height = c.height * percent / 100;
  return c;
}

HFONT MakeFont(const ScreenCell& c, int rotation, int flags) {
  LOGFONTW lf{};
  lf.lfHeight = -std::max(c.height, 1);
  lf.lfWidth = c.fixed ? std::max(c.width, 0) : 0;
  lf.lfEscapement = lf.lfOrientation = rotation ? 3600 - 900 * rotation : 0;
  lf.lfWeight = c.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = c.italic ? 1 : 0;
  lf.lfUnderline = (flags & 0x1008) == 0x1008 ? 1 : 0;
  lf.lfPitchAndFamily = c.fixed ? kFixedPitch : kVariablePitch;
  lf.lfCharSet = DEFAULT_CHARSET;
  for (int i = 0; c.face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = WCHAR(c.face[i]);
  return CreateFontIndirectW(&lf);
}

// The measured width of a line in a screen font, label units (the font's size is in them).
int Measured(const ScreenCell& c, const std::string& line) {
  if (line.empty()) return 0;
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = MakeFont(c, 0, 0);
  HGDIOBJ old = SelectObject(dc, font);
  std::u16string wide(line.begin(), line.end());
  SIZE size{};
  GetTextExtentPoint32W(dc, reinterpret_cast<const WCHAR*>(wide.c_str()), int(wide.size()), &size);
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  return int(size.cx);
}

}  // namespace

PrnWord TecFieldCharStep(PRNIO_SESSION* s, const PrnWord* a) {
  TecState& z = State(s);
  auto* out = FromPrnWord<POINT>(a[5]);
  if (!out) return 1;
  out->x = out->y = 0;
  const TecFont* f = TecFindFont(z.Model(), int(a[1]));
  if (!f) return 1;
  const int xCode = int(a[2]), yCode = int(a[3]);
  int g = int(a[7]) < kTecGapCode || z.Type() == 3 ? kTecGapCode : int(a[7]);
  const int gap = g - kTecGapCode;
  int width = 0, height = 0;
  for (const std::string& line : Lines(FromPrnWord<const char>(a[6]))) {
    const int n = int(line.size());
    const int spaces = std::max(n - 1, 0);
    int w = 0, h = 0;
    if (f->kind == kTecOutline) {
      w = n * Magnified(xCode, kTecWidthCode) + spaces * gap;
      h = Magnified(yCode, kTecHeightCode);
      if (f->code == kTecFixedOutline) h = h * 292 / 256;
    } else if (f->kind == (kTecOutline | kTecProportional)) {
      w = Measured(CellOf(z, *f, xCode, yCode), line) + spaces * (g - 397);
      h = Magnified(yCode, kTecHeightCode) * 292 / 256;
    } else if (f->kind == (kTecScalable | kTecProportional)) {
      const ScreenCell c = CellOf(z, *f, 301, 351);
      w = Measured(c, line) + spaces * ToUnits(z, gap);
      if (f->percent) w = w * f->percent / 100;
      w *= std::max(xCode - kTecWidthCode, 1);
      h = c.height * std::max(yCode - kTecHeightCode, 1);
    } else {
      const bool scalable = (f->kind & kTecScalable) != 0;
      const int cellH = scalable ? (f->height * 254 / 72) / 10 : f->height;
      const int cellW = scalable ? cellH * f->width / 68 : f->width;
      w = n * std::max(xCode - kTecWidthCode, 1) * cellW + spaces * gap;
      h = cellH * std::max(yCode - kTecHeightCode, 1);
      if (!scalable) w = ToUnits(z, w), h = ToUnits(z, h);
    }
    width = std::max(width, w);
    height += h;
  }
  if (f->kind == kTecOutline && z.Family() == 3) height = height * 90 / 100;
  if (f->kind == (kTecOutline | kTecProportional))
    width = width * (z.Family() == 1 ? 93 : z.Family() == 2 ? 118 : 63) / 100;
  out->x = width;
  out->y = height;
  return 1;
}

PrnWord TecFieldFont(PRNIO_SESSION* s, const PrnWord* a) {
  TecState& z = State(s);
  const TecFont* f = TecFindFont(z.Model(), int(a[2]));
  if (!f) f = &TecFontTable(z.Model().fontTable)[0];
  return ToPrnWord(MakeFont(CellOf(z, *f, int(a[3]), int(a[4])), int(a[6]) & 3, int(a[5])));
}

PrnWord TecEnumFonts(PRNIO_SESSION* s, const PrnWord* a) {
  TecState& z = State(s);
  char* name = FromPrnWord<char>(a[0]);
  const int previous = int(a[1]);
  const auto table = TecFontTable(z.Model().fontTable);
  std::size_t i = 0;
  if (previous != 0) {
    while (i < table.size() && !(table[i].code == previous && table[i].kind >= 0)) ++i;
    if (i == table.size()) {
      if (name) name[0] = '\0';
      return 0;
    }
    ++i;
  }
  while (i < table.size() && table[i].code == 0 && table[i].kind == 0) ++i;  // the placeholder
  const TecFont& f = i < table.size() ? table[i] : table.back();
  if (name) std::strcpy(name, f.name);
  return f.kind < 0 ? 0 : PrnWord(f.code);
}

PrnWord TecBarcodeWidth(PRNIO_SESSION* s, const PrnWord* a) {
  TecState& z = State(s);
  const int type = int(a[0]);
  const int ratioCode = int(a[1]);
  int narrow = std::max(int(a[2]) - kTecWidthCode, 1);
  const bool fiveTwo = (ratioCode == 201 && (type <= bartype::Interleaved25 || type == bartype::Matrix25)) ||
                       type == bartype::Itf14;
  if (fiveTwo && (narrow & 1)) ++narrow;
  const int ratio10 = ratioCode == 201 ? 25 : ratioCode == 202 ? 20 : 30;
  const bool measured = (type >= bartype::Codabar && type <= bartype::Ean8) || type == bartype::Matrix25 ||
                        (type >= bartype::Code128 && type <= bartype::Itf14);
  if (!measured) return 0;
  std::string data = FromPrnWord<const char>(a[4]) ? FromPrnWord<const char>(a[4]) : "";
  tagBCLENGTH record{};
  record.type = type;
  record.moduleWidth = narrow;
  record.value = ratio10;
  record.data = data.c_str();
  const int dots = CallDriverHostCallback(SRV_BarcodeLength, ToPrnWord(&record), s);
  int units = plat::MulDiv(dots, 100, z.Model().factor);
  if (type == bartype::UpcA) units = units * (z.Family() == 3 ? 120 : 105) / 100;
  if (type == bartype::UpcE) units = units * 113 / 100;
  return PrnWord(units);
}

namespace {

// The height of an "X" in the font of Code 128's readable line, label units.
int ReadableHeight(PRNIO_SESSION* s, int narrowCode) {
  int font = 0, xCode = 0, yCode = 0;
  TecReadableFont(State(s), std::max(narrowCode - kTecWidthCode, 1), &font, &xCode, &yCode);
  POINT size{};
  const PrnWord args[] = {0, PrnWord(font), PrnWord(xCode), PrnWord(yCode), 0, ToPrnWord(&size), ToPrnWord("X"),
                          PrnWord(kTecGapCode)};
  TecFieldCharStep(s, args);
  return int(size.y);
}

}  // namespace

PrnWord TecBarcodeHeight(PRNIO_SESSION* s, const PrnWord* a) {
  TecState& z = State(s);
  const int height = int(a[0]);
  const int narrowCode = int(a[1]);
  const bool readable = a[2] != 0;
  const int type = z.barcodeType;
  if (readable) {
    if (type == bartype::Code128 || type == bartype::Ean128) return PrnWord(height + ReadableHeight(s, narrowCode));
    return PrnWord(height + (narrowCode == 301 ? 25 : 30) * 80 / z.Model().factor);
  }
  if (type == bartype::Ean13 || type == bartype::Ean8)
    return PrnWord(height + ToUnits(z, 5 * std::max(narrowCode - kTecWidthCode, 1)));
  return PrnWord(height);
}

// The rotated field's corner; the proportional outline font's starts a little outside it.
PrnWord TecPrintOrigin(PRNIO_SESSION* s, const PrnWord* a) {
  const auto* box = FromPrnWord<const PrnRect>(a[2]);
  auto* x = FromPrnWord<int>(a[3]);
  auto* y = FromPrnWord<int>(a[4]);
  if (!box || !x || !y) return 0;
  const int rotation = int(a[1]) & 3;
  PrintOriginForRotation(rotation, *box, x, y);
  const TecState& z = State(s);
  if (z.lastFont != kTecProportionalOutline) return 1;
  const int divisor = std::max(int(a[0]), 1);
  const int extent = rotation & 1 ? box->right - box->left : box->bottom - box->top;
  const int move = extent * (z.Family() == 3 ? 16 : 6) / (100 * divisor);
  switch (rotation) {
    case 1: *x += move; break;
    case 2: *y += move; break;
    case 3: *x -= move; break;
    default: *y -= move; break;
  }
  return 1;
}
