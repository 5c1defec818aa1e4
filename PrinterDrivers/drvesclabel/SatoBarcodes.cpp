// The Sato barcode commands: the symbol with its style, type letter, narrow width and height,
// its data in the printer's form, and the human-readable text beside it.
#include <algorithm>

#include "PrinterDrivers/drvesclabel/SatoDriver.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/shared/Code128Tokens.h"
#include "PrinterDrivers/textprinter/TextPrinterPort.h"

namespace {

constexpr int kTextGap = 8, kTextOffset = 2, kAddOnShift = 20, kGuardOffset = 20;

bool IsEanOrUpcA(int type) { return type == bartype::Ean13 || type == bartype::Ean8 || type == bartype::UpcA; }
bool IsCode128(int type) { return type == bartype::Code128 || type == bartype::Ean128; }

// The printer's Code 128 notation: start and code-set changes as ">" and a letter, subset C
// pairs as two digits, FNC1 as ">F".
const Code128Notation kNotation = {
    {">G", ">H", ">I"}, {">E", ">D", ">C"}, nullptr, {">F", nullptr, nullptr, nullptr}, false, nullptr, {}};

bool RunNotation(const SatoModel& m) {
  const int f = m.family;
  return f == 1 || f == 2 || f == 5 || f == 7 || f == 15;
}

// The older printers' form: the number of runs, each run's subset (B or C) and length, then
// the characters; empty when the symbol needs what that form cannot say.
std::string Code128Runs(const std::vector<Code128Token>& tokens) {
  std::vector<std::pair<char, int>> runs;
  std::string text;
  for (const Code128Token& t : tokens) {
    switch (t.op) {
      case Code128Op::Start:
      case Code128Op::Code:
        if (t.value != 'B' && t.value != 'C') return {};
        runs.emplace_back(char(t.value), 0);
        break;
      case Code128Op::Data:
        if (runs.empty() || t.value < 32) return {};
        text += char(t.value);
        ++runs.back().second;
        break;
      case Code128Op::Pair:
        if (runs.empty()) return {};
        text += SatoFormat("%02u", unsigned(t.value));
        runs.back().second += 2;
        break;
      case Code128Op::Stop: break;
      default: return {};
    }
    if (t.op == Code128Op::Stop) break;
  }
  if (runs.empty() || runs.size() > 9) return {};
  std::string out = std::to_string(runs.size());
  for (const auto& [subset, length] : runs) {
    if (length > 99) return {};
    out += SatoFormat("%c%02d", subset, length);
  }
  return out + text;
}

std::string Code128Data(TextPrinterSession* s, const std::string& data, bool gs1) {
  // ">" leads the printer's own escapes: data holding it would be misread
  if (data.find('>') != std::string::npos) return {};
  const auto tokens = AskCode128Tokens(&s->base, data, gs1);
  if (!tokens) return {};
  if (RunNotation(SatoModelOf(s))) return Code128Runs(*tokens);
  for (const Code128Token& t : *tokens)
    if (t.op == Code128Op::Shift || t.op == Code128Op::Fnc2 || t.op == Code128Op::Fnc3 || t.op == Code128Op::Fnc4 ||
        (t.op == Code128Op::Data && t.value < 32))
      return {};  // no form in the printer's notation: refused rather than misprinted
  return RenderCode128(*tokens, kNotation);
}

char TypeLetter(const SatoModel& m, int type) {
  if (IsCode128(type)) {
    const int f = m.family;
    return f == 1 || f == 2 || f == 5 || f == 6 || f == 7 ? '9' : 'G';
  }
  if (type == bartype::UpcE) return 'E';
  if (bartype::IsAddOn(type)) return 'F';
  if (type == bartype::UpcA) return '3';
  return char(type - 52);
}

const char* Style(int type, int ratio) {
  if (bartype::IsEanUpc(type)) return "D";
  if (bartype::IsAddOn(type)) return "B";
  return ratio == 1 ? "BD" : ratio == 2 ? "D" : "B";
}

// The symbol's data as the printer reads it; empty when the data cannot be written.
std::string SymbolData(TextPrinterSession* s, int type, const std::string& data) {
  if (type == bartype::Codabar) return "A" + data + "A";
  if (type == bartype::Code39) return "*" + data + "*";
  if (type == bartype::UpcA) return "0" + data;
  if (type == bartype::UpcE) return data.size() > 1 ? data.substr(1) : data;
  if (IsCode128(type)) return Code128Data(s, data, type == bartype::Ean128);
  return data;
}

// Where the human-readable line starts: below, left, above or right of the bars.
void TextPlace(const SatoModel& m, int type, int rotation, int height, const PrnRect& r, int* x, int* y) {
  int gap = height + kTextGap + kTextOffset;
  if (m.kind == 0 && (rotation == 1 || rotation == 3)) gap += height <= 99 ? 6 : height <= 199 ? 10 : 14;
  if (bartype::IsAddOn(type)) gap = 0;
  if (m.kind != 0 && IsEanOrUpcA(type) && rotation != 0) {
    // the newer printers' own places of the EAN and UPC-A digits beside turned bars
    const int bars = height + kTextGap;
    switch (rotation) {
      case 1: *x = r.left + 43 - bars; *y = r.top - 15; break;
      case 2: *x = r.left + 60; *y = r.top + 28 - bars; break;
      default: *x = r.left + bars + 17; *y = r.top + 45; break;
    }
    return;
  }
  switch (rotation) {
    case 1: *x = r.left - gap; *y = r.top; break;
    case 2: *x = r.left; *y = r.top - gap; break;
    case 3: *x = r.right + gap; *y = r.top; break;
    default: *x = r.left; *y = r.top + gap; break;
  }
}

// The font of the digits under EAN and UPC symbols, by the narrow width: the small font,
// the vector font at a height that grows with the bars (never below the smallest size the
// printers read), or on some families a fixed font.
std::string EanTextFont(const SatoModel& m, int type, int narrow) {
  if (m.family == 16) return kSatoEsc + "M";
  if (m.family == 4 && (narrow == 2 || narrow == 3)) return kSatoEsc + "OB";
  if (narrow <= 1) return kSatoEsc + "S";
  static const int kByWidth[] = {47, 59, 72, 84, 96};  // widths 4 to 8
  int h = type == bartype::UpcE ? 34 : type == bartype::UpcA ? 42 : 36;
  if (narrow == 2) h = type == bartype::UpcA ? 28 : 24;
  if (narrow >= 4) h = kByWidth[std::min(narrow, 8) - 4];
  const int kSmallest = 50;
  return SatoFormat("%s$B,%d,%d,0%s$=", kSatoEsc.c_str(), std::max(h, kSmallest), std::max(40, kSmallest),
                    kSatoEsc.c_str());
}

int OneDigit(TextPrinterSession* s, int x, int y, char digit, const char* font) {
  return SatoWritePosition(s, -1, std::max(0, x), std::max(0, y)) &&
         SatoWrite(s, kSatoEsc + "L0101" + kSatoEsc + font + std::string(1, digit));
}

}  // namespace

int UpcECheckDigit(const std::string& data) {
  std::string d;
  for (char c : data)
    if (c >= '0' && c <= '9') d += c;
  if (d.size() == 6) d = "0" + d;
  if (d.size() < 7) return -1;
  const char ns = d[0];
  const std::string e = d.substr(1, 6);
  std::string a;
  switch (e[5]) {
    case '0': case '1': case '2': a = std::string(1, ns) + e.substr(0, 2) + e[5] + "0000" + e.substr(2, 3); break;
    case '3': a = std::string(1, ns) + e.substr(0, 3) + "00000" + e.substr(3, 2); break;
    case '4': a = std::string(1, ns) + e.substr(0, 4) + "00000" + e[4]; break;
    default: a = std::string(1, ns) + e.substr(0, 5) + "0000" + e[5]; break;
  }
  int sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += (a[i] - '0') * (i % 2 == 0 ? 3 : 1);
  return (10 - sum % 10) % 10;
}

int SatoWriteBarcode(TextPrinterSession* s, PrnioItem& it) {
  if (it.content.empty()) return 1;
  const SatoModel& m = SatoModelOf(s);
  // the ratio and narrow width as selectors or as the size codes (200 + ratio, 300 + dots)
  const int ratioWord = int(it.barcode.params[1]), narrowWord = int(it.barcode.params[2]);
  const int type = int(it.barcode.params[0]), ratio = ratioWord >= 200 ? ratioWord - 200 : ratioWord;
  const int narrow = std::clamp(narrowWord >= 300 ? narrowWord - 300 : narrowWord, 1, 12);
  const int height = std::clamp(int(it.barcode.params[3]), 1, 999);
  const bool readable = it.barcode.params[4] != 0;
  const int rotation = it.kindValue & 3;
  PrnRect r = SatoAdjusted(s, it.rect);
  const std::string data = SatoExpanded(s, m, it.content);
  for (unsigned char c : data)
    if (c < 32 || c == 127) return 0;  // a control character would end the command
  if (m.family != 1) {
    const int state = SatoVariableField(s, it, r);
    if (state <= 0) return state < 0 ? 0 : 1;
  }
  if (!bartype::Find(type)) return 0;
  if (bartype::IsAddOn(type) && readable) {
    const int dx[4] = {0, -kAddOnShift, 0, kAddOnShift}, dy[4] = {kAddOnShift, 0, -kAddOnShift, 0};
    r.left += dx[rotation];
    r.right += dx[rotation];
    r.top += dy[rotation];
    r.bottom += dy[rotation];
  }
  const bool printerLabels = IsEanOrUpcA(type) && readable && m.family != 9 && m.family != 10 &&
                             (m.kind == 4 || (m.kind != 0 && (narrow == 3 || narrow == 4)));
  const std::string symbol = SymbolData(s, type, data);
  if (symbol.empty()) return 0;
  if (!SatoWritePosition(s, m.rotationKind == 1 ? rotation : rotation, r.left, r.top)) return 0;
  std::string bytes;
  if (it.serial) bytes += SatoSequential(s, m, it);
  if (type == bartype::Code93)
    bytes += SatoFormat("%sBC%02d%03d%02d", kSatoEsc.c_str(), narrow, height, int(std::min<std::size_t>(data.size(), 99)));
  else
    bytes += SatoFormat("%s%s%c%02d%03d", kSatoEsc.c_str(), printerLabels ? "BD" : Style(type, ratio), TypeLetter(m, type),
                        narrow, height);
  if (!SatoWrite(s, bytes + symbol)) return 0;
  if (!readable || printerLabels) return 1;
  int x = 0, y = 0;
  TextPlace(m, type, rotation, height, r, &x, &y);
  if (bartype::IsEanUpc(type)) {
    // the guard digits beside the bars, the check digit of UPC-E computed here
    if (type == bartype::UpcE && data.size() >= 6) {
      const int check = UpcECheckDigit(data);
      const char first = data.size() >= 7 ? data[0] : '0';
      if (!OneDigit(s, r.left - kGuardOffset, y, first, "OB")) return 0;
      if (check >= 0 && !OneDigit(s, r.right + kGuardOffset / 2, y, char('0' + check), "OB")) return 0;
      const std::string shown = data.size() >= 7 ? data.substr(1, 6) : data.substr(0, 6);
      return SatoWritePosition(s, -1, x + 10, std::max(0, y - 15)) &&
             SatoWrite(s, kSatoEsc + "L0101" + EanTextFont(m, type, narrow) + shown);
    }
    // the first digit of EAN-13 before the bars, EAN-8 two blanks in, UPC-A from its second
    std::string prefix, shown = data;
    if (type == bartype::Ean13 && !shown.empty()) {
      prefix = shown.substr(0, 1);
      shown[0] = ' ';
    } else if (type == bartype::Ean8) {
      prefix = "  ";
    } else if (type == bartype::UpcA && shown.size() > 1) {
      if (m.kind == 0 && !OneDigit(s, r.left - kGuardOffset, y, data[0], "OB")) return 0;
      shown = shown.substr(1);
    }
    return SatoWritePosition(s, -1, std::max(0, x - 30), std::max(0, y - 15)) &&
           SatoWrite(s, kSatoEsc + "L0101" + EanTextFont(m, type, narrow) + prefix + shown);
  }
  int mag = (narrow + 1) / 2;
  if (type == bartype::Interleaved25 || IsCode128(type) || type == bartype::AiEan128) mag = narrow / 2;
  mag = std::clamp(mag, 1, 12);
  const std::string shown = type == bartype::Code39 ? "*" + data + "*" : data;
  return SatoWritePosition(s, rotation, std::max(0, x), std::max(0, y)) &&
         SatoWrite(s, SatoFormat("%sL%02d01%sM", kSatoEsc.c_str(), mag, kSatoEsc.c_str()) + shown);
}
