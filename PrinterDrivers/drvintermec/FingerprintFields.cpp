// The Fingerprint lines of a label's fields: texts, barcodes and Data Matrix symbols, lines,
// boxes and pictures, with the conversion of their data (dates, Code 128 function
// characters) and the quoting that keeps field data a string.
#include <algorithm>
#include <cstring>

#include "PrinterDrivers/drvintermec/FingerprintDriver.h"
#include "PrinterDrivers/framework/ServerCodes.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "PrinterDrivers/shared/Code128Tokens.h"
#include "PrinterDrivers/shared/HostCallback.h"

namespace {

constexpr int kDataMatrixType = 11, kNoSymbolType = 14;
constexpr int kDataMatrixReadable = 13;
constexpr int kHeightCodeBase = 16384;
constexpr int kDefaultPrinterFont = 129;
constexpr std::uint8_t kFnc1 = 128, kFnc2 = 129, kFnc3 = 130, kFnc4 = 131;

struct BarName {
  bartype::Code type;
  const char* name;
};
constexpr BarName kBarNames[] = {
    {bartype::Codabar, "CODABAR"},   {bartype::Code39, "CODE39A"},       {bartype::Interleaved25, "INT2OF5"},
    {bartype::Ean13, "EAN13"},       {bartype::Ean8, "EAN8"},            {bartype::Industrial25, "C2OF5IND"},
    {bartype::Matrix25, "C2OF5MAT"}, {bartype::Code128, "CODE128"},      {bartype::UpcA, "UPCA"},
    {bartype::UpcE, "UPCE"},         {bartype::Ean128, "EAN128"},        {bartype::Code93, "CODE93"},
    {bartype::AiEan128, "EAN128"},
};

const char* BarNameOf(int type) {
  for (const BarName& b : kBarNames)
    if (b.type == type) return b.name;
  return "";
}

bool IsGs1(int type) { return type == bartype::Ean128 || type == bartype::AiEan128; }

constexpr unsigned char kGs1Fnc1 = 0xAA;  // FNC1 in the engine's GS1 data

// GS1 data as people read it, "(01)..." (the engine's barcode module writes it); the data
// unchanged without an engine or when it is longer than the request carries.
std::string Gs1Readable(TextPrinterSession* s, const std::string& data) {
  if (!HasDriverHostCallback(&s->base) || data.size() > std::size_t(kServerEan128Bytes)) return data;
  std::string buffer(std::size_t(kServerEan128Bytes) + 1, '\0');
  std::memcpy(buffer.data(), data.data(), data.size());
  if (!CallDriverHostCallback(SRV_Ean128Readable, ToPrnWord(buffer.data()), &s->base)) return data;
  return buffer.c_str();
}

// Data Matrix data that starts with "~1" or FNC1 is GS1 data: an AutoLabel printer takes it
// as people read it, a Fingerprint printer with "~1" for each FNC1.
std::string Gs1MatrixData(TextPrinterSession* s, const std::string& data) {
  std::size_t marker = 0;
  if (data.rfind("~1", 0) == 0)
    marker = 2;
  else if (!data.empty() && static_cast<unsigned char>(data[0]) == kGs1Fnc1)
    marker = 1;
  if (marker == 0) return data;
  std::string rest = data.substr(marker);
  if (Fp(s).model.autoLabel) {
    for (std::size_t at; (at = rest.find("~1")) != std::string::npos;) rest.replace(at, 2, 1, char(kGs1Fnc1));
    return Gs1Readable(s, rest);
  }
  std::string out = "~1";
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const bool fnc1 = static_cast<unsigned char>(rest[i]) == kGs1Fnc1;
    if (fnc1 && i == 0) continue;  // the marker once
    out += fnc1 ? std::string("~1") : std::string(1, rest[i]);
  }
  return out;
}

// rows x columns of the Data Matrix sizes by index, from 1
struct MatrixSize {
  int rows, columns;
};
constexpr MatrixSize kMatrixSizes[] = {
    {10, 10},   {12, 12},   {14, 14},   {16, 16},   {18, 18}, {20, 20}, {22, 22},   {24, 24},
    {26, 26},   {32, 32},   {36, 36},   {40, 40},   {44, 44}, {48, 48}, {52, 52},   {64, 64},
    {72, 72},   {80, 80},   {88, 88},   {96, 96},   {104, 104}, {120, 120}, {132, 132}, {144, 144},
    {8, 18},    {8, 32},    {12, 26},   {12, 36},   {16, 36}, {16, 48}};

int LabelLength(TextPrinterSession* s) {
  return s->tp->labelHeight > 0 ? s->tp->labelHeight : FpUnitsToDots(Fp(s), s->tp->start1);
}
int Y(TextPrinterSession* s, int reference) { return Fp(s).verticalOffset + LabelLength(s) - reference; }
std::string Num(int v) { return std::to_string(v); }

// The literal text part of an expression, its quotes given as they stand.
std::string QuotedPart(const std::string& text) { return text.empty() ? std::string() : FpQuoted(text); }

int ConvertForField(TextPrinterSession* s, std::string& data, FpDateConversion* date) {
  const int converted = FpConvertDateEscapes(data, Fp(s).model.autoLabel, date);
  if (converted < 0) {
    // the engine fills in what the printer's clock cannot
    char text[kServerTextBytes + 1] = {};
    std::strncpy(text, data.c_str(), kServerTextBytes);
    CallDriverHostCallback(SRV_ExpandText, ToPrnWord(text), &s->base);
    data = text;
    return 0;
  }
  return converted;
}

int WriteDateFormats(TextPrinterSession* s, const FpDateConversion& date) {
  if (!date.dateFormat.empty() && !FpLine(s, "FORMAT DATE$ \"" + date.dateFormat + "\"")) return 0;
  if (!date.timeFormat.empty() && !FpLine(s, "FORMAT TIME$ \"" + date.timeFormat + "\"")) return 0;
  if (!date.dateFormat.empty() || !date.timeFormat.empty()) Fp(s).dateFormatsUsed = true;
  return 1;
}

std::string FontName(TextPrinterSession* s, const PrnioItem& item, int* points) {
  FpState& z = Fp(s);
  const int font = item.text.font;
  const int sizeCode = item.text.spacing;
  *points = FpPointsOfCode(sizeCode);
  for (const FpIniFont& f : FpReadIniFonts(FpIniPath(z)))
    if (f.code == font) return f.printerName;
  if (font > 128 && font <= z.model.fontLimit) {
    if (const char* name = FpFontName(z, font)) return name;
    return FpFontName(z, z.model.defaultFont);
  }
  if (font != 0) return FpFontName(z, kDefaultPrinterFont);
  *points = (item.text.vMag - kHeightCodeBase) * 72 / 254;
  const std::size_t i = std::size_t(s->tp->currentItem);
  return i < z.itemFaces.size() ? z.itemFaces[i] : std::string();
}

// What the printer fills in itself: the weekday, a counter or a variable of the data block;
// empty for data the field carries.
std::string PrinterExpression(TextPrinterSession* s, const PrnioItem& item, const FpDateConversion& date,
                              bool variableAllowed) {
  const FpState& z = Fp(s);
  const std::size_t index = std::size_t(s->tp->currentItem);
  if (date.weekday) return "WEEKDAY$(DATE$)";
  if (item.serial && index < z.counterExpressions.size() && !z.counterExpressions[index].empty())
    return z.counterExpressions[index];
  if (item.variable && variableAllowed && !z.flags[kOptNv] && index < z.variableNumbers.size() &&
      z.variableNumbers[index] >= 0)
    return "VAR" + Num(z.variableNumbers[index] + 1) + "$";
  return {};
}

}  // namespace

std::string FpQuoted(const std::string& text) {
  std::string out, literal;
  const auto flush = [&] {
    if (literal.empty()) return;
    if (!out.empty()) out += ";";
    out += "\"" + literal + "\"";
    literal.clear();
  };
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || b < 0x20) {
      flush();
      if (!out.empty()) out += ";";
      out += "CHR$(" + std::to_string(b) + ")";
    } else {
      literal += c;
    }
  }
  flush();
  return out.empty() ? "\"\"" : out;
}

bool FpSanitise(TextPrinterSession*, ItemKind, std::string& data) {
  for (char c : data) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 && c != '\r' && c != '\n') return false;
  }
  return true;
}

int FpDataMatrixSize(int rows, int columns) {
  for (std::size_t i = 0; i < std::size(kMatrixSizes); ++i)
    if (kMatrixSizes[i].rows == rows && kMatrixSizes[i].columns == columns) return int(i) + 1;
  return 0;
}

std::string FpBarcodeValue(TextPrinterSession* s, const PrnioItem& item, bool* converted) {
  FpState& z = Fp(s);
  const int type = int(item.barcode.params[0]);
  std::string data = item.content;
  *converted = false;
  if (type == kDataMatrixType) {
    std::string out;
    for (char c : Gs1MatrixData(s, data))
      out += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
    return out;
  }
  if ((type == bartype::Ean13 || type == bartype::Ean8) && !data.empty()) data.pop_back();
  // an AutoLabel printer takes GS1 data as people read it and sets the separators itself
  if (IsGs1(type) && !item.serial && z.model.autoLabel) return Gs1Readable(s, data);
  if ((type == bartype::Code128 || IsGs1(type)) && !item.serial) {
    const auto tokens = AskCode128Tokens(&s->base, data, IsGs1(type));
    if (!tokens) return data;
    *converted = true;
    std::string out;
    bool started = false;
    for (const Code128Token& t : *tokens) {
      switch (t.op) {
        case Code128Op::Data: out += char(t.value); started = true; break;
        case Code128Op::Pair:
          out += char('0' + t.value / 10);
          out += char('0' + t.value % 10);
          started = true;
          break;
        // a GS1 symbol keeps its separators; the printer writes the leading FNC1 itself
        case Code128Op::Fnc1:
          if (started && (IsGs1(type) || z.flags[kOptFc128])) out += char(kFnc1);
          break;
        case Code128Op::Fnc2: if (z.flags[kOptFc128]) out += char(kFnc2); break;
        case Code128Op::Fnc3: if (z.flags[kOptFc128]) out += char(kFnc3); break;
        case Code128Op::Fnc4: if (z.flags[kOptFc128]) out += char(kFnc4); break;
        default: break;
      }
      if (t.op == Code128Op::Stop) break;
    }
    return out;
  }
  return data;
}

int FpWriteText(TextPrinterSession* s, PrnioItem& item) {
  std::string data = item.content;
  FpDateConversion date;
  const int converted = item.serial ? 0 : ConvertForField(s, data, &date);
  if (date.weekday)
    for (int i = 1; i <= 7; ++i)
      if (!FpLine(s, "NAME WEEKDAY$" + Num(i) + ",\"" + Num(i) + "\"")) return 0;
  int points = 0;
  const std::string font = FontName(s, item, &points);
  if (!FpLine(s, "FONT " + FpQuoted(font) + "," + Num(points))) return 0;
  if (item.text.inverse && !FpLine(s, "II")) return 0;
  const int r = item.kindValue & 3;
  const int a = std::clamp(item.text.attributeIndex, 0, 2);
  const PrnRect& b = item.rect;
  const int middleX = (b.left + b.right) / 2, middleY = (b.top + b.bottom) / 2;
  int x = b.left, yRef = b.top;
  switch (r) {
    case 0: x = a == 0 ? b.left : a == 1 ? middleX : b.right; yRef = b.top; break;
    case 1: x = b.right; yRef = a == 0 ? b.top : a == 1 ? middleY : b.bottom; break;
    case 2: x = a == 0 ? b.right : a == 1 ? middleX : b.left; yRef = b.bottom; break;
    default: x = b.left; yRef = a == 0 ? b.bottom : a == 1 ? middleY : b.top; break;
  }
  const int anchor = 7 + a;
  if (!FpLine(s, "DIR " + Num(r + 1)) || !FpLine(s, "AN " + Num(anchor)) ||
      !FpLine(s, "PP " + Num(std::max(x, 0)) + ", " + Num(Y(s, std::max(yRef, 0)))))
    return 0;
  if (!item.extra.empty() && !FpLine(s, "' " + item.extra)) return 0;
  if (converted > 0 && !WriteDateFormats(s, date)) return 0;
  std::string print = PrinterExpression(s, item, date, converted <= 0);
  if (print.empty()) print = converted > 0 ? date.expression : FpQuoted(data);
  if (!FpLine(s, "PT " + print)) return 0;
  if (item.text.inverse && !FpLine(s, "NI")) return 0;
  return FpLine(s, "MAG 1,1");
}

int FpWriteBarcode(TextPrinterSession* s, PrnioItem& item) {
  FpState& z = Fp(s);
  const int type = int(item.barcode.params[0]);
  const int ratio = int(item.barcode.params[1]), narrow = int(item.barcode.params[2]);
  const int height = int(item.barcode.params[3]), readable = int(item.barcode.params[4]);
  if (type == kNoSymbolType || item.content.empty()) return 1;
  FpDateConversion date;
  std::string dated = item.content;
  const int converted = item.serial ? 0 : ConvertForField(s, dated, &date);
  const int r = item.kindValue & 3;
  const PrnRect& b = item.rect;
  const int x = r == 0 || r == 3 ? b.left : b.right, yRef = r < 2 ? b.top : b.bottom;
  if (!FpLine(s, "AN 7") || !FpLine(s, "DIR " + Num(r + 1)) || !FpLine(s, "PP " + Num(x) + ", " + Num(Y(s, yRef))))
    return 0;
  if (type == kDataMatrixType) {
    const int size = FpDataMatrixSize(ratio, height);
    if (readable != kDataMatrixReadable || size == 0 || (item.barcode.last & 1)) {
      DriverTrace("a Data Matrix of %d x %d has no printer size", ratio, height);
      return 0;
    }
    if (!FpLine(s, "BARSET \"DATAMATRIX\",1,1," + Num(narrow) + ",0,0," + Num(size))) return 0;
  } else {
    const int wide = ratio == 0 ? 3 : ratio == 1 ? 5 : 2, thin = ratio == 1 ? 2 : 1;
    if (!FpLine(s, std::string("BARSET ") + FpQuoted(BarNameOf(type)) + "," + Num(wide) + "," + Num(thin) + "," +
                       Num(narrow) + "," + Num(FpUnitsToDots(z, height))))
      return 0;
    const int p = narrow == 1 ? 8 : narrow == 2 ? 10 : narrow == 3 ? 12 : narrow >= 4 && narrow <= 8 ? 2 * narrow + 6 : 24;
    const int size = z.model.dotsPerCm > 0 ? (p * 80 + z.model.dotsPerCm / 2) / z.model.dotsPerCm : p;
    if (!FpLine(s, readable ? "BARFONT \"Swiss 721 BT\"," + Num(size) + ",0,0,1,1,100,2,0 ON" : "BARFONT OFF")) return 0;
  }
  if (!item.extra.empty() && !FpLine(s, "' " + item.extra)) return 0;
  if (converted > 0 && !WriteDateFormats(s, date)) return 0;
  std::string print = PrinterExpression(s, item, date, true);
  if (!print.empty()) {
  } else if (converted > 0) {
    print = date.expression;
  } else {
    bool code128 = false;
    PrnioItem copy = item;
    copy.content = dated;
    const std::string value = FpBarcodeValue(s, copy, &code128);
    if (code128 && z.model.autoLabel) {
      // function characters as CHR$() between the quoted parts
      std::string part;
      for (char c : value) {
        if (static_cast<unsigned char>(c) >= kFnc1 && static_cast<unsigned char>(c) <= kFnc4) {
          if (!print.empty() || !part.empty()) print += (print.empty() ? "" : ";") + QuotedPart(part);
          part.clear();
          print += (print.empty() ? "" : ";") + std::string("CHR$(") + Num(static_cast<unsigned char>(c)) + ")";
        } else {
          part += c;
        }
      }
      if (!part.empty() || print.empty()) print += (print.empty() ? "" : ";") + FpQuoted(part);
    } else {
      print = FpQuoted(value);
    }
  }
  return FpLine(s, "PRBAR " + print);
}

int FpWriteLine(TextPrinterSession* s, PrnioItem& item) {
  const PrnRect& b = item.rect;
  const int width = b.right - b.left, height = b.bottom - b.top;
  return FpLine(s, "DIR 1") && FpLine(s, "AN 1") &&
         FpLine(s, "PP " + Num(std::max(b.left, 0)) + ", " +
                       Num(Fp(s).verticalOffset + std::max(LabelLength(s) - b.bottom, 0))) &&
         FpLine(s, "PX " + Num(height) + ", " + Num(width) + ", " + Num(std::min(width / 2, height / 2) + 1));
}

int FpWriteBox(TextPrinterSession* s, PrnioItem& item) {
  const PrnRect& b = item.rect;
  const int thickness = std::clamp(item.serial, 1, 99);
  return FpLine(s, "DIR 1") && FpLine(s, "AN 7") &&
         FpLine(s, "PP " + Num(std::max(b.left, 0)) + ", " +
                       Num(Fp(s).verticalOffset + std::max(LabelLength(s), b.top) - b.bottom)) &&
         FpLine(s, "PX " + Num(b.bottom - b.top) + ", " + Num(b.right - b.left) + ", " + Num(thickness));
}

int FpWritePicture(TextPrinterSession* s, PrnioItem& item) {
  FpState& z = Fp(s);
  const std::string name = std::string(z.flags[kOptHd] ? "HIMAG" : "IMAGE") + Num(z.imageCounter++) + ".CS";
  return FpLine(s, "DIR 1") && FpLine(s, "AN 7") &&
         FpLine(s, "PP " + Num(std::max(item.rect.left, 0)) + ", " +
                       Num(std::max(LabelLength(s) - item.rect.top, 0) + z.verticalOffset)) &&
         FpLine(s, "PM \"" + name + "\"");
}
