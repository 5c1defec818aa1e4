// Text, barcode, line and box fields: a format command in the second pass and a data
// command in the third, linked by the field's number.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "PrinterDrivers/drvtoshiba/TecDialect.h"
#include "PrinterDrivers/drvtoshiba/TecDriver.h"
#include "PrinterDrivers/framework/ServerCodes.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/shared/Code128Tokens.h"
#include "PrinterDrivers/shared/HostCallback.h"

namespace {

constexpr int kReverse = 0x8000;
constexpr int kExpandBytes = 300;
constexpr int kReadableFlags = 0x619;
constexpr int kSmallFont = 104, kStandardFont = 100;
// The Danish/Norwegian code page of the older printers places two letters elsewhere in these fonts.
constexpr int kNordicCodePage = 5;
bool IsNordicFont(int font) { return font == 100 || font == 101 || font == 104 || font == 108 || font == 109; }

std::string Expanded(PRNIO_SESSION* s, const std::string& text) {
  std::string buffer = text.substr(0, kExpandBytes);
  buffer.resize(kExpandBytes + 1, '\0');
  if (!CallDriverHostCallback(SRV_ExpandText, ToPrnWord(buffer.data()), s)) return text;
  return std::string(buffer.c_str());
}

int Rotation(PrnWord value) { return value <= 3 ? int(value) : 0; }

// One character of a bitmap magnification.
char Magnification(int n, int largest) {
  n = std::min(n, largest);
  if (n <= 0) return '1';
  if (n <= 9) return char('0' + n);
  return char('A' + n - 10);
}

int OutlineSize(int code, int base, int minimum, int largest) {
  const int n = (code & kTecDirectSize) ? (code & (kTecDirectSize - 1)) : code - base;
  return std::clamp(n, minimum, std::max(minimum, largest));
}

void TextStart(const TecState& z, const PrnRect& r, int rotation, int* x, int* y) {
  if (z.Family() == 3) {
    const int h = (r.bottom - r.top) / 10, w = (r.right - r.left) / 10;
    switch (rotation) {
      case 1: *x = r.left + w, *y = r.top; break;
      case 2: *x = r.right, *y = r.top + h; break;
      case 3: *x = r.right + w, *y = r.bottom; break;
      default: *x = r.left, *y = r.bottom - h; break;
    }
  } else {
    switch (rotation) {
      case 2: *x = r.right, *y = r.top; break;
      case 3: *x = r.left, *y = r.bottom; break;
      default: *x = r.left, *y = r.top; break;
    }
  }
  *x = std::max(*x, 0);
  *y = std::max(*y, 0);
}

std::string CounterPart(const TecState& z) {
  if (!z.nextCounter) return "";
  const long step = z.counterIncrement;
  const char up = z.Family() == 2 ? 'I' : '+', down = z.Family() == 2 ? 'D' : '-';
  return TecFmt(TecDialectOf(z.Family()).counter, step < 0 ? down : up, std::labs(step));
}

bool ClearMarks(TecState& z) {
  z.nextVariable = z.nextCounter = false;
  return true;
}

}  // namespace

bool TecWriteText(PRNIO_SESSION* s, PrnRect box, std::string text, int flags, int xCode, int yCode, int font,
                  int rotation, int gapCode) {
  TecState& z = State(s);
  const TecFont* entry = TecFindFont(z.Model(), font);
  if (!entry) return false;
  if (!TecFramingSafe(z, text)) return false;
  const int number = ++z.textNumber;
  if (z.pass != 2 && z.pass != 3) return true;
  const TecDialect& d = TecDialectOf(z.Family());
  // a number the printer cannot read fails the field: the engine draws it instead
  if (number > ((entry->kind & kTecOutline) ? d.lastOutline : d.lastText)) return false;
  const bool reverse = (flags & kReverse) && !text.empty();
  if (text.empty()) text = " ";
  if (gapCode < kTecGapCode) gapCode = kTecGapCode;
  if (font == kTecProportionalOutline) gapCode += 3;
  const bool outline = (entry->kind & kTecOutline) != 0;
  if (z.pass == 3) {
    if (z.Type() == 2 && z.codePage == kNordicCodePage && IsNordicFont(font))
      for (char& c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 155) c = char(186);
        if (b == 157) c = char(187);
      }
    const std::string data = Expanded(s, text);
    if (!TecFramingSafe(z, data)) return false;
    return z.Command(outline ? TecFmt("RV%02d;%s", number, data.c_str()) : TecFmt(d.bitmapData, number, data.c_str()));
  }
  int x = 0, y = 0;
  TextStart(z, box, rotation, &x, &y);
  const char attribute = reverse ? 'W' : 'B';
  std::string command;
  if (outline) {
    const TecOutlineLimits limits = TecOutline(z.settings.model);
    const int w = OutlineSize(xCode, kTecWidthCode, limits.minWidth, std::min(limits.maxWidth, d.largestOutline));
    const int h = OutlineSize(yCode, kTecHeightCode, limits.minHeight, std::min(limits.maxHeight, d.largestOutline));
    command = TecFmt(d.outlineHead, number, x, y, w, h, entry->letter);
    if (d.outlineGap) command += TecFmt(d.outlineGap, z.Dots(gapCode - kTecGapCode));
    command += TecFmt(d.outlineTail, rotation, rotation, attribute);
  } else {
    command = TecFmt(d.bitmapHead, number, x, y, Magnification(xCode - kTecWidthCode, d.largestMagnification),
                     Magnification(yCode - kTecHeightCode, d.largestMagnification),
                     entry->letter);
    if (d.bitmapGap) command += TecFmt(d.bitmapGap, gapCode - kTecGapCode);
    command += TecFmt(d.bitmapTail, rotation, rotation, attribute);
  }
  command += CounterPart(z);
  return z.Command(command);
}

PrnWord TecText(PRNIO_SESSION* s, const PrnWord* a) {
  TecState& z = State(s);
  z.printed = true;
  const char* raw = FromPrnWord<const char>(a[1]);
  const PrnRect box = *FromPrnWord<const PrnRect>(a[0]);
  // an unknown font or data that would break the framing fails the field: the engine draws it
  const bool written = TecWriteText(s, box, raw ? raw : "", int(a[2]), int(a[4]), int(a[5]), int(a[6]),
                                    Rotation(a[7]), int(a[8]));
  ClearMarks(z);
  return written && !z.Failed() ? 1 : 0;
}

namespace {

struct TecBarType {
  bartype::Code type;
  char code3, add2, add5;  // family 3, with a two- or five-digit add-on
  char code12;             // families 1 and 2
  bool spaces;             // the long form with bar and space widths (family 3)
};

constexpr TecBarType kBarTypes[] = {
    {bartype::Code39, '3', 0, 0, '3', true},        {bartype::Interleaved25, '2', 0, 0, '2', true},
    {bartype::Itf14, '2', 0, 0, '2', true},         {bartype::Ean13, '5', '7', '8', '5', false},
    {bartype::Ean8, '0', 'I', 'J', '0', false},     {bartype::Code128, '9', 0, 0, 'A', false},
    {bartype::Ean128, '9', 0, 0, 'A', false},       {bartype::UpcA, 'K', 'L', 'M', 'K', false},
    {bartype::UpcE, '6', 'G', 'H', 'F', false},     {bartype::Code93, 'C', 0, 0, 'C', false},
    {bartype::Msi, '1', 0, 0, '1', true},
};

const TecBarType* BarTypeOf(int type) {
  for (const TecBarType& t : kBarTypes)
    if (t.type == type) return &t;
  return nullptr;
}

char TypeCode(const TecState& z, const TecBarType& t) {
  if (z.Family() != 3) return t.type == bartype::UpcA && z.Type() == 2 ? 'E' : t.code12;
  if (z.addOn.size() == 2 && t.add2) return t.add2;
  if (z.addOn.size() == 5 && t.add5) return t.add5;
  return t.code3;
}

char CheckCode(const TecState& z, int type, int flags) {
  const bool three = z.Family() == 3;
  if (type == bartype::Msi && z.checkDigit) {
    if ((flags & 4) && (flags & 8)) return three ? '5' : '7';
    if (flags & 4) return three ? '4' : '6';
    return '3';
  }
  switch (type) {
    case bartype::Ean13: case bartype::Ean8: case bartype::UpcA:
      return three ? '3' : '2';
    case bartype::Code128: case bartype::UpcE: case bartype::Ean128: case bartype::Code93: case bartype::Itf14:
      return '3';
    default:
      return '1';
  }
}

std::string Code128Escape(std::uint8_t c) {
  if (c == '>') return ">0";
  if (c < 32) return std::string(">") + char(c + 64);
  return std::string(1, char(c));
}

constexpr Code128Notation kTecCode128{{">7", ">6", ">5"}, {">7", ">6", ">5"}, ">4", {">8", ">3", ">2", nullptr}, false,
                                      Code128Escape,      {">7", ">6"}};

std::string Code128Data(PRNIO_SESSION* s, const std::string& data, bool gs1) {
  const std::optional<std::vector<Code128Token>> tokens = AskCode128Tokens(s, data, gs1);
  if (!tokens) {
    std::string out;
    for (char c : data) out += Code128Escape(std::uint8_t(c));
    return out;
  }
  return RenderCode128(*tokens, kTecCode128);
}

// The human-readable line of Code 128, as the symbol's characters give it.
std::string Code128Readable(PRNIO_SESSION* s, const std::string& data) {
  const std::optional<std::vector<Code128Token>> tokens = AskCode128Tokens(s, data, false);
  if (!tokens) return data;
  std::string out;
  for (const Code128Token& t : *tokens) {
    if (t.op == Code128Op::Pair) out += TecFmt("%02d", int(t.value));
    else if (t.op == Code128Op::Data && t.value >= 32) out += char(t.value);
    else if (t.op == Code128Op::Stop) break;
  }
  return out;
}

std::string AdjustedData(PRNIO_SESSION* s, const TecBarType& t, std::string data, int flags) {
  TecState& z = State(s);
  const bool three = z.Family() == 3;
  const int type = t.type;
  if (three && (type == bartype::Code128 || type == bartype::Ean128))
    data = Code128Data(s, data, type == bartype::Ean128);
  auto dropLast = [&] { if (!data.empty()) data.pop_back(); };
  auto dropFirst = [&] { if (!data.empty()) data.erase(0, 1); };
  if (three) {
    if (type == bartype::Ean13 || type == bartype::Ean8 || type == bartype::UpcA || type == bartype::Itf14) dropLast();
    if (type == bartype::UpcE) dropFirst();
  } else {
    if (type == bartype::UpcA && z.Type() == 2) dropLast();
    if (type == bartype::UpcE || type == bartype::Itf14) z.Family() == 1 ? dropLast() : dropFirst();
  }
  if (type == bartype::Msi && z.checkDigit && data.size() >= 2) {
    dropLast();
    if (flags) dropLast();
  }
  if (type == bartype::Ean13 || type == bartype::Ean8 || type == bartype::UpcA || type == bartype::UpcE) {
    data += z.addOn;
    z.addOn.clear();
  }
  if (three && type == bartype::Ean128) data = ">8" + data;
  return data;
}

void BarStart(const TecState& z, const PrnRect& r, int rotation, int* x, int* y) {
  if (z.Family() != 3) {
    switch (rotation) {
      case 2: *x = r.right, *y = r.top; break;
      case 3: *x = r.left, *y = r.bottom; break;
      default: *x = r.left, *y = r.top; break;
    }
    return;
  }
  switch (rotation) {
    case 1: *x = r.right, *y = r.top; break;
    case 2: *x = r.right, *y = r.bottom; break;
    case 3: *x = r.left, *y = r.bottom; break;
    default: *x = r.left, *y = r.top; break;
  }
}

std::string BarFormat(TecState& z, const TecBarType& t, int number, int x, int y, int ratio, int narrow, int rotation,
                      int height, bool readable, int flags) {
  const char type = TypeCode(z, t), check = CheckCode(z, t.type, flags);
  const char sign = z.nextCounter && z.counterIncrement < 0 ? '-' : '+';
  const long step = z.nextCounter ? std::labs(z.counterIncrement) : 0;
  int wide = 3 * narrow;
  if (ratio == 1) wide = (narrow + (narrow & 1)) * 5 / 2;
  if (ratio == 2) wide = 2 * narrow;
  if (z.Family() == 3) {
    if (t.spaces) {
      const bool msiItf = t.type == bartype::Msi || t.type == bartype::Interleaved25 || t.type == bartype::Itf14;
      const int space = msiItf && !TecDialectOf(3).spaceForMsiItf ? 0 : 1;
      return TecFmt("XB%02d;%04d,%04d,%c,%c,%02d,%02d,%02d,%02d,%02d,%d,%04d,%c%010ld,%c,00", number, x, y, type, check,
                    narrow, narrow, wide, wide, space, rotation, height, sign, step, readable ? '1' : '0');
    }
    return TecFmt("XB%02d;%04d,%04d,%c,%c,%02d,%d,%04d,%c%010ld,000,%c,00", number, x, y, type, check, narrow, rotation,
                  height, sign, step, readable ? '1' : '0');
  }
  const std::string widths = z.Family() == 2 ? TecFmt("%03d,%03d", narrow, wide) : TecFmt("%d,%d", narrow, wide);
  if (z.Type() == 2) {
    if (z.nextCounter) return "";
    return TecFmt("PB%02d;%04d,%04d,%d%c,%d,%04d,%c%05ld", number, x, y, narrow, type, rotation, height, 'I', 0L);
  }
  if (z.Type() == 1 || z.Type() == 3)
    return TecFmt("XNB%02d;%04d,%04d,%c,%c,%s,%d,%04d,%c%05ld,000,%c,000", number, x, y, type, check, widths.c_str(),
                  rotation, height, sign == '-' ? 'D' : 'I', step, readable ? '1' : '0');
  return TecFmt("XNB%02d;%04d,%04d,%c,%c,%s,%d,%d,%c%ld,0,%c", number, x, y, type, check, widths.c_str(), rotation,
                height, sign, step, readable ? '1' : '0');
}

// The readable line under a Code 128 symbol, as its own text field.
void Readable(PRNIO_SESSION* s, const PrnRect& r, int rotation, int narrow, int barHeight, const std::string& data) {
  const std::string text = Code128Readable(s, data);
  int font = 0, xCode = 0, yCode = 0;
  TecReadableFont(State(s), narrow, &font, &xCode, &yCode);
  POINT size{};
  const PrnWord args[] = {0, PrnWord(font), PrnWord(xCode), PrnWord(yCode), 0, ToPrnWord(&size), ToPrnWord(text.c_str()),
                          PrnWord(kTecGapCode)};
  TecFieldCharStep(s, args);
  const int w = int(size.x);
  PrnRect box = r;
  switch (rotation) {
    case 1:
      box.right = r.right - barHeight, box.top = r.top + (r.bottom - r.top + 1 - w) / 2, box.bottom = box.top + w;
      break;
    case 2:
      box.bottom = r.bottom - barHeight, box.right = r.right - (r.right - r.left - w + 1) / 2, box.left = box.right - w;
      break;
    case 3:
      box.left = r.left + barHeight, box.bottom = r.bottom - (r.bottom - r.top + 1 - w) / 2, box.top = box.bottom - w;
      break;
    default:
      box.left = r.left + (r.right - r.left - w + 1) / 2, box.right = box.left + w, box.top = r.top + barHeight;
      break;
  }
  TecWriteText(s, box, text, kReadableFlags, xCode, yCode, font, rotation, kTecGapCode);
}

}  // namespace

void TecReadableFont(const TecState& z, int narrow, int* font, int* xCode, int* yCode) {
  *font = narrow == 1 ? kSmallFont : kStandardFont;
  *xCode = kTecWidthCode + std::max(narrow - 2, 1), *yCode = kTecHeightCode + std::max((narrow + 4) / 5, 1);
  if (z.Family() != 3) {
    // the older families' resident standard font, at the size their bars call for
    const int n = std::max((narrow + 1) / 2, 1);
    *font = kStandardFont;
    *xCode = kTecWidthCode + (n < 3 ? 1 : n - 2);
    *yCode = kTecHeightCode + std::max((n + 4) / 5, 1);
  }
}

PrnWord TecBarcode(PRNIO_SESSION* s, const PrnWord* a) {
  TecState& z = State(s);
  const int type = int(a[1]);
  const TecBarType* t = BarTypeOf(type);
  // a type the printer does not draw fails the field: the engine draws it as a picture
  if (!t) {
    ClearMarks(z);
    return 0;
  }
  const int number = ++z.barcodeNumber;
  if (number > TecDialectOf(z.Family()).lastBarcode) {
    ClearMarks(z);
    return 0;
  }
  const char* raw = FromPrnWord<const char>(a[7]);
  const std::string data = raw ? raw : "";
  if (!TecFramingSafe(z, data)) {
    ClearMarks(z);
    return 0;
  }
  z.printed = true;
  if ((z.pass != 2 && z.pass != 3) || data.empty()) {
    ClearMarks(z);
    return 1;
  }
  const PrnRect r = *FromPrnWord<const PrnRect>(a[0]);
  const int rotation = Rotation(a[6]);
  const int narrow = std::max(int(a[3]), 1);
  const bool readable = a[5] != 0;
  const bool code128 = type == bartype::Code128 || type == bartype::Ean128;
  const int height = int(a[4]);
  const int flags = int(a[8]);
  if (z.pass == 2) {
    int x = 0, y = 0;
    BarStart(z, r, rotation, &x, &y);
    if (z.Family() == 3 && readable && (type == bartype::Ean13 || type == bartype::UpcA || type == bartype::UpcE)) {
      const int shift = (r.right - r.left) * (type == bartype::UpcE ? 20 : 10) / 100;
      x += rotation == 0 ? shift : rotation == 2 ? -shift : 0;
      y += rotation == 1 ? shift : rotation == 3 ? -shift : 0;
    }
    const std::string command = BarFormat(z, *t, number, std::max(x, 0), std::max(y, 0), int(a[2]), narrow, rotation,
                                          height, readable && !code128, flags);
    z.Command(command);
  } else {
    std::string expanded = Expanded(s, data);
    expanded = AdjustedData(s, *t, expanded, flags);
    if (!TecFramingSafe(z, expanded)) {
      ClearMarks(z);
      return 0;
    }
    z.Command(TecFmt("RB%02d;%s", number, expanded.c_str()));
  }
  if (readable && code128) Readable(s, r, rotation, narrow, height, data);
  ClearMarks(z);
  return z.Failed() ? 0 : 1;
}

namespace {

// One side of a line or box: model type 2 draws it as a black picture in the first pass,
// the others clear the area and set it in the second.
bool Bar(TecState& z, int left, int top, int right, int bottom) {
  if (z.Type() == 2) return TecBlackArea(z, left, top, right, bottom) != 0;
  z.Command(TecFmt("XR;%04d,%04d,%04d,%04d,A", left, top, right, bottom));
  z.Command(TecFmt("XR;%04d,%04d,%04d,%04d,%c", left, top, right, bottom, TecDialectOf(z.Family()).lineSet));
  return !z.Failed();
}

bool BarPass(const TecState& z) { return z.format && z.pass == (z.Type() == 2 ? 1 : 2); }

}  // namespace

PrnWord TecRectangle(PRNIO_SESSION* s, const PrnWord* a) {
  TecState& z = State(s);
  z.printed = true;
  if (!BarPass(z)) return 0;
  const PrnRect r = *FromPrnWord<const PrnRect>(a[0]);
  const int w = std::max(int(a[1]), 1);
  const bool sent = Bar(z, r.left, r.top, r.right, r.top + w) && Bar(z, r.left, r.bottom - w, r.right, r.bottom) &&
                    Bar(z, r.left, r.top, r.left + w, r.bottom) && Bar(z, r.right - w, r.top, r.right, r.bottom);
  return sent && !z.Failed() ? 1 : 0;
}

PrnWord TecLine(PRNIO_SESSION* s, const PrnWord* a) {
  TecState& z = State(s);
  z.printed = true;
  if (!BarPass(z)) return 0;
  const PrnRect r = *FromPrnWord<const PrnRect>(a[0]);
  return Bar(z, r.left, r.top, r.right, r.bottom) && !z.Failed() ? 1 : 0;
}
