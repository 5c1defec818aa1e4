// Text, barcode, rectangle and line fields.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "PrinterDrivers/drvzpl/ZplDriver.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/shared/Code128Tokens.h"
#include "platform/WinMath.h"
#include "platform/gdi/QuarterTurn.h"

namespace {

std::string ZplFieldsNum(int v) { return std::to_string(v); }

// Never '>': it starts Code 128's invocation codes, which a '>' prefix would turn into
// commands or, hex-escaped, into plain data.
const char kPrefixCandidates[] = "#!:;<=?_/.-+*)($";

char PickPrefix(ZplState& z, const std::string& text) {
  for (const char* c = kPrefixCandidates; *c; ++c)
    if (z.usedPrefixes.find(*c) == std::string::npos && text.find(*c) == std::string::npos) {
      z.usedPrefixes += *c;
      return *c;
    }
  return 0;
}

// Scan pass: a text holding a prefix character makes the label use another one.
void ChoosePrefixes(ZplState& z, const std::string& text) {
  if (text.find(z.settings.formatPrefix) != std::string::npos)
    if (char c = PickPrefix(z, text)) z.chosenFormat = c;
  if (text.find(z.settings.controlPrefix) != std::string::npos)
    if (char c = PickPrefix(z, text)) z.chosenControl = c;
}

// The engine expands the text's special fields in place, in its 300-byte buffer.
std::string Expanded(PRNIO_SESSION* s, std::string text) {
  if (!s->pServer || text.size() > std::size_t(kServerTextBytes)) return text;
  // the buffer on the stack; the answer goes back into the text's own room when it differs
  char buffer[kServerTextBytes + 1] = {};
  std::memcpy(buffer, text.data(), text.size());
  s->pServer(SRV_ExpandText, ToPrnWord(buffer));
  const std::string_view answer(buffer, strnlen(buffer, sizeof buffer));
  if (answer != text) text.assign(answer);
  return text;
}

// Date items go to the printer's clock when it has one, else the engine expands them.
std::string DateItems(PRNIO_SESSION* s, std::string text) {
  ZplState& z = State(s);
  z.fieldClock = false;
  std::string clockText;
  if (z.settings.realTimeClock && ZplClockText(z, text, &clockText)) {
    z.fieldClock = true;
    return clockText;
  }
  return Expanded(s, std::move(text));
}

// ^FD (or ^FV after sub-code 76) and the data, announced by ^FH when it needs escapes.
void WriteFieldData(ZplState& z, const std::string& data) {
  const std::string_view command = z.variableNext ? "FV" : "FD";
  // most data goes as it is, without a copy
  if (!ZplDataNeedsEscapes(z.settings, data)) {
    z.Put(std::string_view(&z.settings.formatPrefix, 1), command, data);
    return;
  }
  char mark = 0;
  const std::string body = ZplEscapeData(z.settings, data, &mark);
  if (mark) {
    const char fh[] = {'F', 'H', mark};
    z.Format(std::string_view(fh, sizeof fh));
  }
  z.Put(std::string_view(&z.settings.formatPrefix, 1), command, body);
}

void ClockCharacters(ZplState& z) {
  if (!z.fieldClock) return;
  z.fieldClock = false;
  const char* c = z.settings.clockChars;
  z.Format(std::string("FC") + c[0] + "," + c[1] + "," + c[2]);
}

// The field's data: a printer-numbered value, or the data as given (escaped so that it
// cannot end the field or start a command). False when a numbered value holds a prefix:
// the numbering command has no escape for it. The leading zeros cut go from `data` itself.
bool WriteData(ZplState& z, std::string& data, bool cutLeadingZeros) {
  bool ok = true;
  if (z.numberingPending) {
    const bool noZeros = z.numbering.noLeadingZeros != 0;
    if (noZeros && cutLeadingZeros) {
      // only the leading zeros of the number the printer counts (the right-most digits) go:
      // an inner zero is part of the number, and the text before it stays
      const std::size_t last = data.find_last_of("0123456789");
      if (last != std::string::npos) {
        std::size_t first = last;
        while (first > 0 && data[first - 1] >= '0' && data[first - 1] <= '9') --first;
        std::size_t nonZero = first;
        while (nonZero < last && data[nonZero] == '0') ++nonZero;
        if (data[nonZero] != '0') data.erase(first, nonZero - first);
      }
    }
    // a prefix or a comma in the value goes as a ^FH escape: raw, a comma would end the
    // value and a prefix start a command
    char mark = 0;
    const std::string value = ZplEscapeSerialData(z.settings, data, &mark);
    if (mark && ZplInkjetMode()) {
      DriverTrace("a printer-numbered value holds a command prefix or comma: the field is not printed");
      ok = false;
    } else {
      z.numberingMarked = true;
      z.labelsPerValue = int(z.numbering.labelsPerValue);
      if (mark) {
        const char fh[] = {'F', 'H', mark};
        z.Format(std::string_view(fh, sizeof fh));
      }
      std::string command = "SN" + value + "," + ZplFieldsNum(int(z.numbering.step)) + "," + (noZeros ? "N" : "Y");
      if (ZplInkjetMode()) {
        // the counter's range and width follow the first run of digits
        const std::size_t first = data.find_first_of("0123456789");
        std::size_t run = 0;
        while (first != std::string::npos && first + run < data.size() && data[first + run] >= '0' &&
               data[first + run] <= '9')
          ++run;
        const std::string nines(run, '9');
        command += ",-" + nines + "," + nines + ",N,&#32," + ZplFieldsNum(int(run)) + ",0," +
                   ZplFieldsNum(int(z.numbering.labelsPerValue));
      }
      z.Format(command);
      z.FieldSeparator();
      z.CrLf();
    }
  } else {
    WriteFieldData(z, data);
    z.FieldSeparator();
    z.CrLf();
  }
  z.numberingPending = false;
  z.variableNext = false;
  return ok;
}

int LongestLine(const std::string& text) {
  int widest = 0, run = 0;
  for (char c : text) {
    if (c == '\r') {
      widest = std::max(widest, run);
      run = 0;
    } else if (c != '\n') {
      ++run;
    }
  }
  return std::max(widest, run);
}

int ScaledValue(int value, int base) { return (value & 0x4000) ? value - 0x4000 : value - base; }

}  // namespace

char ZplOrientation(int rotation) { return "NRIB"[rotation & 3]; }

namespace {

// ^GB's width, height and thickness: the printer takes a thickness from 1 and a width and
// height of at least the thickness; a smaller side is drawn as the thickness anyway.
std::string GraphicBox(int w, int h, int thickness) {
  const int t = std::max(1, thickness);
  return ZplFieldsNum(std::max(w, t)) + "," + ZplFieldsNum(std::max(h, t)) + "," + ZplFieldsNum(t);
}

}  // namespace

namespace {

// A TrueType field: the box is moved by 16 % across the text for rotations 0 and 3 and
// keeps its extent along it; the font is the letter ^CW gave the downloaded font, sized
// to the box. False when the font is not on the printer.
bool ZplFieldsTrueTypeFont(const ZplState& z, PrnRect& box, int rotation, ZplCommand* command) {
  const ZplTrueTypeFont* font = ZplCurrentFont(z);
  if (!font) return false;
  const int across = quarterturn::Across(box, rotation);
  const int shift = plat::MulDiv(across, 16, 100);
  if ((rotation & 3) == 0) box.top += shift, box.bottom += shift;
  if ((rotation & 3) == 3) box.left += shift, box.right += shift;
  *command << 'A' << font->letter << ZplOrientation(rotation) << ',' << across << ',' << across;
  return true;
}

}  // namespace

void ZplWriteText(PRNIO_SESSION* s, PrnRect box, std::string text, int attributes, int xValue, int yValue, int font,
                  int rotation) {
  ZplState& z = State(s);
  if (font == kZplBlankFont) return;
  const char orientation = ZplOrientation(rotation);
  ZplCommand fontCommand;
  if (font == kZplTrueTypeFont && !ZplInkjetMode()) {
    if (!ZplFieldsTrueTypeFont(z, box, rotation, &fontCommand)) return;  // not on the printer: nothing printed
  } else {
    const auto fonts = ZplFontTable(z.settings.model->col[ZPL_FontTable]);
    const bool scalable = ZplInkjetMode() || font == kZplScalableFont;
    // font numbers outside the table print in font 100
    const ZplPrinterFont& cell =
        scalable ? fonts.back() : fonts[font >= kZplFirstFont && font < kZplScalableFont ? font - kZplFirstFont : 0];
    // A direct size (bit 14, label units) for a font of fixed cells: the nearest of its
    // magnifications 1 to 10. Taken as a magnification it would ask for a font of
    // hundreds of thousands of dots.
    auto nearest = [](int dots, int cellDots) {
      return std::clamp(cellDots > 0 ? (dots + cellDots / 2) / cellDots : 1, 1, 10);
    };
    const bool directHeight = !scalable && (yValue & 0x4000);
    const bool directWidth = !scalable && (xValue & 0x4000);
    const int my = directHeight ? nearest(ZplToDotsY(s, yValue - 0x4000), cell.height) : yValue - 350;
    int mx = directWidth ? nearest(ZplToDotsX(s, xValue - 0x4000), cell.width) : xValue - 300;
    if (directHeight && !directWidth && mx <= 0) mx = my;  // no width given: as high
    const int n = ZplOneLine(text) ? int(text.size()) : LongestLine(text);
    quarterturn::SetLengthAlong(box, rotation, n * mx * cell.width + std::max(0, n - 1) * mx * cell.gap);
    if (!scalable) {
      static const char kLetters[] = "ABCDE?FGH";
      const int index = font >= kZplFirstFont && font <= 108 && font != kZplBlankFont ? font - kZplFirstFont : 0;
      const int height = my * cell.height;
      const int multiplier = directHeight || directWidth ? mx : yValue > 360 ? 60 : std::min(mx, 10);
      fontCommand << 'A' << kLetters[index] << orientation << ',' << height << ',' << multiplier * cell.width;
    } else {
      const int height = plat::MulDiv(ZplToDotsY(s, ScaledValue(yValue, 350)), 87, 100);
      const int width = plat::MulDiv(ZplToDotsX(s, ScaledValue(xValue, 300)), 230, 100);
      fontCommand << 'A' << (ZplInkjetMode() ? cell.code : "0") << orientation << ',' << height << ',' << width;
    }
  }
  const bool reverse = (attributes & 0x8000) != 0;
  if (reverse) {
    const int gx = plat::MulDiv(box.right - box.left + 1, 5, 100);
    const int gy = plat::MulDiv(box.bottom - box.top + 1, 5, 100);
    const int x0 = std::max(0, box.left - gx), y0 = std::max(0, box.top - gy);
    const int x1 = box.right + gx, y1 = std::min(box.bottom + gy, z.maxLength);
    z.FieldOrigin(x0, y0);
    const int w = std::min(x1, z.maxWidth - x0), h = y1 - y0;
    z.Format("GB" + GraphicBox(w, h, std::min(w, h)));
    z.FieldSeparator();
    z.CrLf();
  }
  ClockCharacters(z);
  z.FieldOrigin(box.left, box.top);
  z.Format(fontCommand.View());
  if (reverse) z.Format("FR");
  if (!WriteData(z, text, true)) z.fieldFailed = true;
}

PrnWord ZplText(PRNIO_SESSION* s, const PrnWord* a) {
  ZplState& z = State(s);
  z.fieldPrinted = true;
  const char* raw = FromPrnWord<const char>(a[1]);
  std::string text = DateItems(s, ZplConvertCharset(z.charSet, raw && *raw ? raw : " "));
  if (z.ScanPass()) {
    z.fieldClock = false;
    // a numbering record or variable mark belongs to the field it came before, in this pass:
    // left pending, the next pass's first field would print as a printer serial
    z.numberingPending = z.variableNext = false;
    ChoosePrefixes(z, text);
    if (int(a[6]) == kZplTrueTypeFont && z.settings.trueType && !ZplInkjetMode()) ZplDownloadFont(z);
    return 1;
  }
  const PrnRect box = *FromPrnWord<const PrnRect>(a[0]);
  z.fieldFailed = false;
  ZplWriteText(s, box, std::move(text), int(a[2]), int(a[4]), int(a[5]), int(a[6]), int(a[7]));
  return z.Failed() || z.fieldFailed ? 0 : 1;
}

namespace {

// How the parameters after the orientation follow each other in a bar type's command.
enum class Layout {
  CodabarEnds,    // check, height, readable, above, start and stop characters
  CheckFirst,     // check, height, readable, above
  ReadableCheck,  // height, readable, above, check
  Ean13,          // height, readable, above: the check digit is always printed
  Ean8,           // as Ean13, the origin where the field puts it
  Upc,            // as ReadableCheck, the readable digits outside the symbol's width
  AddOn,          // height, readable, above 'Y'
};

struct BarcodeForm {
  bartype::Code type;
  const char* command;
  bool ratioBySelector;
  std::size_t keep;  // characters kept, 0 for all
  int check;         // 'N', 'Y', or 0 for the check-digit value of sub-code 42
  Layout layout;
  bool code128;  // data as Code 128 invocation codes; GS1 for EAN 128
};

// Every bar type with a printer command; one without a row fails its field.
constexpr BarcodeForm kForms[] = {
    {bartype::Codabar, "BK", true, 0, 'N', Layout::CodabarEnds, false},
    {bartype::Code39, "B3", true, 0, 'N', Layout::CheckFirst, false},
    {bartype::Interleaved25, "B2", true, 0, 'N', Layout::ReadableCheck, false},
    {bartype::Ean13, "BE", false, 12, 0, Layout::Ean13, false},
    {bartype::Ean8, "B8", false, 7, 0, Layout::Ean8, false},
    {bartype::Code128, "BC", false, 0, 'N', Layout::ReadableCheck, true},
    {bartype::UpcA, "BU", false, 11, 'Y', Layout::Upc, false},
    {bartype::UpcE, "B9", false, 0, 0, Layout::Upc, false},
    {bartype::AddOn2, "BS", false, 2, 0, Layout::AddOn, false},
    {bartype::AddOn5, "BS", false, 5, 0, Layout::AddOn, false},
    {bartype::Ean128, "BC", false, 0, 'N', Layout::ReadableCheck, true},
    {bartype::Code93, "BA", false, 0, 'N', Layout::ReadableCheck, false},
};

const BarcodeForm* FormOf(int type) {
  for (const BarcodeForm& f : kForms)
    if (f.type == type) return &f;
  return nullptr;
}

// A data character as Code 128 data: the symbology's escape when the printer would read it
// as a command or an invocation code.
std::string Code128Escaped(std::uint8_t c) {
  const char* escape = ZplCode128Escape(char(c));
  return escape ? std::string(escape) : std::string(1, char(c));
}

// ZPL's invocation codes; FNC4 is written as the code of the set in force.
constexpr Code128Notation kZplCode128{{">9", ">:", ">;"}, {">7", ">6", ">5"}, ">4", {">8", ">3", ">2", nullptr}, false,
                                      Code128Escaped,     {">7", ">6"}};

// The engine's shortest Code 128 symbol (the shared token stream) in ZPL's invocation codes.
std::string Code128(PRNIO_SESSION* s, const std::string& data, bool gs1) {
  const std::optional<std::vector<Code128Token>> tokens = AskCode128Tokens(s, data, gs1);
  if (!tokens) {
    // no engine, or data it cannot make a symbol of: the printer encodes the data itself
    std::string out;
    for (char c : data) out += Code128Escaped(std::uint8_t(c));
    return out;
  }
  return RenderCode128(*tokens, kZplCode128);
}

char StartStop(char c) {
  if ((c >= 'A' && c <= 'D') || (c >= 'a' && c <= 'd')) return c;
  return 'A';
}

// UPC-E data (the number system, six digits, the check digit may follow) as ^B9 takes it:
// the ten digits of its UPC-A form after the number system, expanded the way UPC-A is
// zero-suppressed into UPC-E; the printer suppresses them again. Empty for data ^B9 cannot
// print as given: not digits, a number system other than 0 (the only one ^B9 has), or a
// check digit that is not the data's.
std::string UpcEAsUpcA(const std::string& data) {
  const std::string d = data.size() == 6 ? "0" + data : data;
  if ((d.size() != 7 && d.size() != 8) || d[0] != '0' ||
      !std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return {};
  const std::string e = d.substr(1, 6);
  const char last = e[5];
  std::string body;
  if (last <= '2')
    body = e.substr(0, 2) + last + "0000" + e.substr(2, 3);
  else if (last == '3')
    body = e.substr(0, 3) + "00000" + e.substr(3, 2);
  else if (last == '4')
    body = e.substr(0, 4) + "00000" + e[4];
  else
    body = e.substr(0, 5) + "0000" + last;
  if (d.size() == 8) {
    // the UPC-A check digit: the odd places of "0" + body count three times
    int sum = 0;
    for (std::size_t i = 0; i < body.size(); ++i) sum += (body[i] - '0') * (i % 2 ? 3 : 1);
    if (d[7] - '0' != (10 - sum % 10) % 10) return {};
  }
  return body;
}

}  // namespace

namespace {

constexpr std::size_t kPdf417Bytes = 32768;

// PDF417 as the printer's own symbol; its data keeps its bytes (no character set, no
// numbering, no date items), each LF written as "\\&" and each CR dropped.
PrnWord Pdf417(PRNIO_SESSION* s, const PrnWord* a, const std::string& data) {
  ZplState& z = State(s);
  if (z.ScanPass() || data.empty()) return 1;
  std::string text;
  for (char c : data) {
    if (c == '\n')
      text += "\\&";
    else if (c != '\r')
      text += c;
  }
  if (text.size() >= kPdf417Bytes) {
    DriverTrace("PDF417 data of %zu bytes is longer than %zu", text.size(), kPdf417Bytes - 1);
    return 0;
  }
  const PrnRect box = *FromPrnWord<const PrnRect>(a[0]);
  const int height = int(a[4]);
  // the height as ^BY's third parameter: its second is the wide-to-narrow ratio (2.0 to 3.0)
  z.Format("BY" + ZplFieldsNum(int(a[3])) + ",," + ZplFieldsNum(height));
  z.FieldOrigin(box.left, box.top);
  z.Format(std::string("B7") + ZplOrientation(int(a[6])) + "," + ZplFieldsNum(height) + "," + ZplFieldsNum(int(a[2])) +
           ",," + ZplFieldsNum(int(a[8] & 0xFFFF)) + ",N");
  WriteFieldData(z, text);
  z.variableNext = false;
  z.FieldSeparator();
  return z.Failed() ? 0 : 1;
}

}  // namespace

void ZplWriteFieldData(ZplState& z, const std::string& data) { WriteFieldData(z, data); }

bool ZplPastLabelEdge(const ZplState& z, const PrnRect& box) {
  return box.left < 0 || box.top < 0 || (z.labelWidth > 0 && box.right > z.labelWidth) ||
         (z.labelLength > 0 && box.bottom > z.labelLength);
}

PrnWord ZplBarcode(PRNIO_SESSION* s, const PrnWord* a) {
  ZplState& z = State(s);
  z.fieldPrinted = true;
  const char* raw = FromPrnWord<const char>(a[7]);
  std::string data = raw ? raw : "";
  const int type = int(a[1]);
  const PrnRect& symbol = *FromPrnWord<const PrnRect>(a[0]);
  if (!data.empty() && ZplPastLabelEdge(z, symbol)) {
    DriverTrace("a symbol at (%d, %d, %d, %d) past the label's edge (%d x %d) would print cut: the field fails",
                int(symbol.left), int(symbol.top), int(symbol.right), int(symbol.bottom), z.labelWidth, z.labelLength);
    z.variableNext = false;
    return 0;
  }
  if (type == kZplPdf417) return Pdf417(s, a, data);
  if (type == kZplDataMatrix || type == kZplQrCode || type == kZplMaxiCode) return ZplSymbol2D(s, a, data);
  // Bar types the language has no command for (Codablock F, Industrial and Matrix 2/5, the
  // reserved type, MSI, Pharmacode and the later ones) fail their field, with data or
  // without: printed as another symbology, or left out, the label would go out with a symbol
  // no scanner reads as meant.
  const BarcodeForm* const found = FormOf(type);
  if (!found) {
    DriverTrace("bar type %d has no printer command: the field fails", type);
    z.variableNext = false;
    return 0;
  }
  if (data.empty()) return 1;
  data = DateItems(s, ZplConvertCharset(z.charSet, std::move(data)));
  if (type == bartype::UpcE && !data.empty()) {
    data = UpcEAsUpcA(data);
    if (data.empty()) {
      DriverTrace("UPC-E data that no number system 0 symbol holds: the field fails");
      z.variableNext = false;
      return 0;
    }
  }
  if (z.ScanPass() || data.empty() || data.size() > std::size_t(kServerTextBytes)) {
    z.fieldClock = false;
    if (z.ScanPass()) z.numberingPending = z.variableNext = false;
    if (data.size() <= std::size_t(kServerTextBytes)) return 1;
    DriverTrace("barcode data of %zu bytes is longer than %d", data.size(), kServerTextBytes);
    return 0;
  }
  PrnRect box = *FromPrnWord<const PrnRect>(a[0]);
  const int rotation = int(a[6]) & 3;
  const bool readable = a[5] != 0;
  const int h = (rotation == 1 || rotation == 3) ? ZplToDotsX(s, int(a[4])) : ZplToDotsY(s, int(a[4]));
  const BarcodeForm& form = *found;
  const int selector = int(a[2]);
  // the ratio with the commas either side of it
  const char* ratio = !form.ratioBySelector ? ",2.0," : selector == 0 ? ",3.0," : selector == 1 ? ",2.5," : ",2.0,";
  const char check = form.check ? char(form.check) : (z.checkDigit ? 'Y' : 'N');
  if (form.keep && data.size() > form.keep) {
    data.resize(form.keep);
  } else if (form.code128) {
    data = Code128(s, data, type == bartype::Ean128);
  }
  // the prefix, "BY", the module width, the ratio with its commas and the height
  z.PutInPlace(1 + 2 + 11 + 5 + 11, [&](char* d) {
    char* const end = d + 1 + 2 + 11 + 5 + 11;
    *d++ = z.settings.formatPrefix;
    *d++ = 'B';
    *d++ = 'Y';
    d = std::to_chars(d, end, int(a[3])).ptr;
    d = std::copy_n(ratio, 5, d);
    return std::to_chars(d, end, h).ptr;
  });
  int x = box.left, y = box.top;
  const int length = (rotation == 1 || rotation == 3) ? box.bottom - box.top : box.right - box.left;
  if (readable) {
    if (rotation == 1) x += plat::MulDiv(h, 25, 100);
    if (rotation == 2) y += plat::MulDiv(h, 25, 100);
  }
  const char I = readable ? 'Y' : 'N';
  const char C = check;
  // the parameters' characters put together in place, a piece of the command each
  using piece = std::string_view;
  const char head[] = {form.command[0], form.command[1], ZplOrientation(rotation), ','};
  const char checkFirst[] = {C, ','};
  const char readableNo[] = {',', I, ',', 'N'};
  const char readableNoCheck[] = {',', I, ',', 'N', ',', C};
  ZplCommand command;
  command << piece(head, sizeof head);
  switch (form.layout) {
    case Layout::CodabarEnds: {
      const char ends[] = {',', I, ',', 'N', ',', StartStop(data.front()), ',', StartStop(data.back())};
      command << piece(checkFirst, sizeof checkFirst) << h << piece(ends, sizeof ends);
      break;
    }
    case Layout::Ean13:
      command << h << piece(readableNo, sizeof readableNo);
      if (readable && rotation == 0) x += plat::MulDiv(length, 10, 100);
      if (readable && rotation == 1) y += plat::MulDiv(length, 10, 100);
      break;
    case Layout::Upc:
      command << h << piece(readableNoCheck, sizeof readableNoCheck);
      if (readable) (rotation == 1 || rotation == 3 ? y : x) += plat::MulDiv(length, 10, 100);
      break;
    case Layout::AddOn: {
      const char readableYes[] = {',', I, ',', 'Y'};
      command << h << piece(readableYes, sizeof readableYes);
      if (readable) {
        if (rotation == 0)
          y += 24;
        else if (rotation == 1)
          x -= 24;
        else if (rotation == 2)
          y -= 24;
        else
          x += 24;
      }
      break;
    }
    case Layout::Ean8:
      command << h << piece(readableNo, sizeof readableNo);
      break;
    case Layout::ReadableCheck:
      command << h << piece(readableNoCheck, sizeof readableNoCheck);
      break;
    case Layout::CheckFirst:
      command << piece(checkFirst, sizeof checkFirst) << h << piece(readableNo, sizeof readableNo);
  }
  ClockCharacters(z);
  z.FieldOrigin(x, y);
  z.Format(command.View());
  const bool written = WriteData(z, data, false);
  return z.Failed() || !written ? 0 : 1;
}

PrnWord ZplRectangle(PRNIO_SESSION* s, const PrnWord* a) {
  ZplState& z = State(s);
  z.fieldPrinted = true;
  if (z.ScanPass()) return 1;
  const PrnRect r = *FromPrnWord<const PrnRect>(a[0]);
  z.FieldOrigin(r.left, r.top);
  z.Format("GB" + GraphicBox(r.right - r.left, r.bottom - r.top, int(a[1])));
  z.FieldSeparator();
  z.CrLf();
  return z.Failed() ? 0 : 1;
}

PrnWord ZplLine(PRNIO_SESSION* s, const PrnWord* a) {
  ZplState& z = State(s);
  z.fieldPrinted = true;
  const PrnRect r = *FromPrnWord<const PrnRect>(a[0]);
  const bool reversing = std::int32_t(a[2]) < 0;
  // the label is one picture: the line is part of it
  if (z.settings.singleImage && z.image.check == kZplImageCheck) return ZplImageLine(z, r, reversing);
  if (z.ScanPass()) return 1;
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (reversing) z.Format("LRY");
  z.FieldOrigin(r.left, r.top);
  // a line is a box as thick as its short side: solid, whichever way it runs
  z.Format("GB" + GraphicBox(w, h, std::min(w, h)));
  z.FieldSeparator();
  z.CrLf();
  if (reversing) z.Format("LRN");
  return z.Failed() ? 0 : 1;
}
