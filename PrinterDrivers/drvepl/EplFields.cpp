// Text, barcode, PDF417, box and line fields.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "PrinterDrivers/drvepl/EplDriver.h"
#include "PrinterDrivers/drvepl/EplFormat.h"
#include "PrinterDrivers/drvepl/EplText.h"
#include "PrinterDrivers/framework/ServerCodes.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/shared/HostCallback.h"

namespace {

// Turns the engine's field calls into printer commands (A for text, B and b for barcodes, X for
// boxes, LO for lines) and queues them through EplState::Line. Text and linear barcodes share
// FieldData, which decides whether this pass writes anything. With a stored format, pass 1 only
// collects the data in z.forms, and pass 2 writes when the format goes out in this label; without
// one, only pass 2 writes. Pass 1 also settles z.checkDigit, which the barcode code reads again in
// pass 2.
constexpr int kReverse = 0x8000;
// Bases taken off the engine's size codes: width code 302 is sent as 2, height code 351 as 1.
constexpr int kWidthCode = 300, kHeightCode = 350;
constexpr int kExpandBytes = 300;
constexpr unsigned char kGs1Lead = 0xAA;
constexpr int kPdf417Type = 10;  // the engine's PDF417 symbol, drawn by the printer

// The corner where the rotated field begins, never below 0.
void StartPoint(const PrnRect& r, int rotation, int* x, int* y) {
  // Each step is a quarter turn clockwise, so a box from 10,20 to 110,60 with rotation 1 starts at
  // 110,20.
  switch (rotation) {
    case 1: *x = r.right, *y = r.top; break;
    case 2: *x = r.right, *y = r.bottom; break;
    case 3: *x = r.left, *y = r.bottom; break;
    default: *x = r.left, *y = r.top; break;
  }
  *x = std::max(*x, 0);
  *y = std::max(*y, 0);
}

// Values outside 1 to 3 count as unrotated.
int FieldRotation(PrnWord value) { return value >= 1 && value <= 3 ? int(value) : 0; }

// The engine's special fields expanded, for a variable's data.
std::string Expanded(PRNIO_SESSION* s, const std::string& text) {
  // The host expands in place, so it gets a fixed buffer with room for a terminator. Text past 300
  // bytes is cut here, but if the callback returns 0 the caller gets the uncut text back.
  std::string buffer = text.substr(0, kExpandBytes);
  buffer.resize(kExpandBytes + 1, '\0');
  if (!CallDriverHostCallback(SRV_ExpandText, ToPrnWord(buffer.data()), s)) return text;
  return std::string(buffer.c_str());
}

// The data field of a text or barcode; none when the field is not written: it lives in
// the stored form, or its data cannot go into a command.
std::optional<std::string> FieldData(PRNIO_SESSION* s, std::string text, const char* what) {
  EplState& z = State(s);
  const std::string original = text;
  // Taken before any early return, so this happens in each pass whether or not the field is
  // written.
  EplField f = z.forms.TakeField();
  if (z.settings.clock) {
    const EplClockResult clock = ConvertEplDatePlaceholders(text, z.forms.dates);
    // The engine must fill in such a date itself, so the field can no longer count as fixed text.
    if (clock.conflict && f.kind == EplFieldKind::Fixed) f = z.forms.MakeVariable();
    if (clock.clockText && f.kind == EplFieldKind::Variable) f = {};
    // a date the printer's clock cannot print (another format, an offset) is the engine's
    if (clock.conflict || clock.offsets) text = Expanded(s, original);
  }
  const std::string oem = EplToPrinterBytes(text, z.codePage);
  // Without a stored format the data goes straight into the command in pass 2. With one, pass 1
  // records the field and yields none, and pass 2 goes on only if the format is sent.
  if (!z.StoredFormat()) {
    if (z.pass != 2) return std::nullopt;
  } else if (z.pass == 1) {
    // a variable's data is the text as the engine fills it in
    const std::string data = f.kind == EplFieldKind::Variable ? EplToPrinterBytes(Expanded(s, original), z.codePage) : oem;
    // Both strings are handed over: the text as the format would carry it and the data for this
    // label. They differ only for a variable.
    z.forms.Collect(f, z.FormatThisLabel(), z.nextName, oem, data);
    return std::nullopt;
  } else if (z.pass != 2 || !z.FormatSent()) {
    return std::nullopt;
  }
  // A reference into the form takes precedence over the literal data.
  if (z.StoredFormat())
    if (std::optional<std::string> reference = z.forms.Reference(f, oem)) return reference;
  std::optional<std::string> data = EplDataField(oem);
  if (!data) DriverTrace("%s data holds a line end or a control byte: not written", what);
  return data;
}

}  // namespace

bool EplWriteText(PRNIO_SESSION* s, PrnRect box, std::string data, int attributes, int xCode, int yCode, int font,
                  int rotation) {
  EplState& z = State(s);
  int x = 0, y = 0;
  StartPoint(box, rotation, &x, &y);
  // Data that starts with a quote is taken as a finished data field and passed through unchanged;
  // other data, empty included, is made into one first.
  const std::optional<std::string> field = data.empty() || data[0] != '"' ? EplDataField(data) : data;
  return field && z.Line(EplFmt("A%d,%d,%d,%d,%d,%d,%c,", x, y, rotation, font - kEplFirstFont + 1, xCode - kWidthCode,
                             yCode - kHeightCode, (attributes & kReverse) ? 'R' : 'N') + *field);
}

PrnWord EplText(PRNIO_SESSION* s, const PrnWord* a) {
  EplState& z = State(s);
  z.printed = true;
  const char* raw = FromPrnWord<const char>(a[1]);
  const int attributes = int(a[2]);
  std::string text = raw ? raw : "";
  // A blank keeps an empty field in the label with something to print.
  if (text.empty()) text = " ";
  const int font = int(a[6]);
  // a font the printer does not have: the field fails and the engine draws it or stops
  if (font < kEplFirstFont || font > kEplLastFont) {
    // FieldData, which would take this field, is not reached, so its marks are cleared here and do
    // not stay for the next one.
    z.forms.ClearMarks();
    return 0;
  }
  // a line end or control byte would end or break the command: the field fails
  if (!EplLineSafe(text)) {
    z.forms.ClearMarks();
    DriverTrace("text data holds a line end or a control byte: the field fails");
    return 0;
  }
  const std::optional<std::string> data = FieldData(s, text, "text");
  // Nothing to write in this pass is still success for the engine; 0 is kept for failures.
  if (!data) return 1;
  const PrnRect box = *FromPrnWord<const PrnRect>(a[0]);
  int x = 0, y = 0;
  const int rotation = FieldRotation(a[7]);
  StartPoint(box, rotation, &x, &y);
  z.Line(EplFmt("A%d,%d,%d,%d,%d,%d,%c,", x, y, rotation, font - kEplFirstFont + 1, int(a[4]) - kWidthCode,
             int(a[5]) - kHeightCode, (attributes & kReverse) ? 'R' : 'N') + *data);
  return z.Failed() ? 0 : 1;
}

namespace {

// Whether the wide bar is computed from the engine's ratio or merely follows the narrow bar.
enum class Wide { ByRatio, Narrow };
// What is done to the engine's data before it is sent: drop the check digit outright, drop it only
// if z.checkDigit is set, or strip the GS1 lead byte.
enum class Adjust { None, CheckDigit, CheckFlag, Gs1 };

struct BarcodeForm {
  bartype::Code type;
  const char* selector;  // the EAN and UPC ones take the add-on digit count
  Wide wide;
  Adjust adjust;
  bool addOn;
};

// The linear symbologies the printer draws; any other type fails its field.
constexpr BarcodeForm kForms[] = {
    {bartype::Codabar, "K", Wide::ByRatio, Adjust::None, false},
    {bartype::Code39, "3", Wide::ByRatio, Adjust::CheckFlag, false},
    {bartype::Interleaved25, "2", Wide::ByRatio, Adjust::CheckFlag, false},
    {bartype::Ean13, "E3", Wide::Narrow, Adjust::CheckDigit, true},
    {bartype::Ean8, "E8", Wide::Narrow, Adjust::CheckDigit, true},
    {bartype::Code128, "1", Wide::Narrow, Adjust::None, false},
    {bartype::UpcA, "UA", Wide::Narrow, Adjust::CheckDigit, true},
    {bartype::UpcE, "UE", Wide::Narrow, Adjust::CheckDigit, true},
    {bartype::Ean128, "1E", Wide::Narrow, Adjust::Gs1, false},
    {bartype::Code93, "9", Wide::Narrow, Adjust::None, false},
    {bartype::Itf14, "2", Wide::ByRatio, Adjust::CheckDigit, false},
};

const BarcodeForm* FormOf(int type) {
  for (const BarcodeForm& f : kForms)
    if (f.type == type) return &f;
  return nullptr;
}

bool IsLetterAToD(char c) { return (c >= 'A' && c <= 'D') || (c >= 'a' && c <= 'd'); }

// The printer adds its own check digit: the engine's goes.
void DropLast(std::string& data) {
  // A single character is kept, so the data never becomes empty here.
  if (data.size() >= 2) data.pop_back();
}

// Runs in pass 1 only and leaves z.checkDigit set for pass 2. For an EAN-13 the engine's
// 1234567890128 becomes 123456789012.
std::string AdjustedData(EplState& z, const BarcodeForm& form, std::string data) {
  switch (form.adjust) {
    case Adjust::CheckDigit:
      z.checkDigit = true;
      DropLast(data);
      break;
    case Adjust::CheckFlag:
      // This type keeps its own last digit, and with the flag off Selector does not ask the
      // printer for one.
      if (z.barcodeType == bartype::Code39Mod10) z.checkDigit = false;
      if (z.checkDigit) DropLast(data);
      break;
    case Adjust::Gs1:
      z.checkDigit = false;
      // Compared as unsigned, because a signed char holding 0xAA is negative and would never
      // match.
      if (!data.empty() && static_cast<unsigned char>(data[0]) == kGs1Lead) data.erase(0, 1);
      break;
    case Adjust::None:
      z.checkDigit = false;
      break;
  }
  return data;
}

int WideBar(const BarcodeForm& form, int ratio, int narrow) {
  // ignored by these symbologies, but read within the reference's 2-30 dots
  if (form.wide == Wide::Narrow) return std::max(narrow, 2);
  // Two and a half times the narrow bar, which is first rounded up to even to stay in whole dots:
  // 2 gives 5 and 3 gives 10.
  if (ratio == 1) return (narrow + (narrow & 1)) * 5 / 2;
  if (ratio == 2) return 2 * narrow;
  return 3 * narrow;
}

// Code 39 with the check flag gives 3C. EAN-13 gives E32 or E35 with two or five add-on digits,
// and E30 for any other count.
std::string Selector(const EplState& z, const BarcodeForm& form) {
  std::string selector = form.selector;
  if (form.adjust == Adjust::CheckFlag && z.checkDigit) selector += 'C';
  if (form.addOn) selector += z.addOn.size() == 2 ? '2' : z.addOn.size() == 5 ? '5' : '0';
  return selector;
}

PrnWord Pdf417(PRNIO_SESSION* s, const PrnWord* a) {
  EplState& z = State(s);
  // This symbol bypasses FieldData, so it is not collected in the forms and its data goes out
  // literally with the format.
  if (z.pass != 2 || (z.StoredFormat() && !z.FormatSent())) return 1;
  z.printed = true;
  const PrnRect r = *FromPrnWord<const PrnRect>(a[0]);
  const int rotation = FieldRotation(a[6]);
  int width = r.right - r.left, height = r.bottom - r.top;
  // The box is measured on the label, while the command takes the symbol's own width and height,
  // so a quarter turn swaps them.
  if (rotation & 1) std::swap(width, height);
  const char* raw = FromPrnWord<const char>(a[7]);
  const std::string data = EplToPrinterBytes(raw ? raw : "", z.codePage);
  const auto extra = std::uint32_t(a[8]);
  // the symbol's bytes as they are, a quote or backslash made literal, on the command's line
  std::string escaped;
  for (char c : data) {
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  if (!EplLineSafe(escaped)) {
    DriverTrace("PDF417 data holds a line end or a control byte: the field fails");
    return 0;
  }
  // Box edges are inclusive, hence the added 1: left 10 to right 109 is 100 dots. The origin stays
  // the top left corner for every rotation, and the last value carries the turn. The low half of
  // a[8] goes to r and the high half to l.
  z.Line(EplFmt("b%d,%d,P,%d,%d,s%d,c1,f0,x%d,y%d,r%d,l%d,o%d,\"", std::max(r.left, 0), std::max(r.top, 0), width + 1,
                height + 1, int(a[2]), int(a[3]), int(a[4]), int(extra & 0xFFFF), int(extra >> 16), rotation) +
         escaped + "\"");
  return z.Failed() ? 0 : 1;
}

}  // namespace

PrnWord EplBarcode(PRNIO_SESSION* s, const PrnWord* a) {
  EplState& z = State(s);
  const int type = int(a[1]);
  if (type == kPdf417Type) return Pdf417(s, a);
  const BarcodeForm* form = FormOf(type);
  if (!form) {
    z.forms.ClearMarks();
    DriverTrace("barcode type %d is no printer barcode: the field fails", type);
    return 0;
  }
  z.printed = true;
  const char* raw = FromPrnWord<const char>(a[7]);
  std::string data = raw ? raw : "";
  if (!EplLineSafe(data)) {
    z.forms.ClearMarks();
    DriverTrace("barcode data holds a line end or a control byte: the field fails");
    return 0;
  }
  if (type == bartype::Codabar) {
    // Codabar needs a start and a stop letter: 1234 becomes A1234A, while data that already has
    // them is unchanged.
    if (data.empty() || !IsLetterAToD(data.front())) data.insert(data.begin(), 'A');
    if (!IsLetterAToD(data.back())) data += 'A';
  }
  // Pass 1 settles the check digit flag as it trims. Later passes get the engine's text afresh, so
  // they repeat the trimming but leave the flag alone.
  if (z.pass == 1) data = AdjustedData(z, *form, data);
  else if (form->adjust == Adjust::CheckFlag && z.checkDigit && z.barcodeType != bartype::Code39Mod10) DropLast(data);
  else if (form->adjust == Adjust::CheckDigit) DropLast(data);
  else if (form->adjust == Adjust::Gs1 && !data.empty() && static_cast<unsigned char>(data[0]) == kGs1Lead) data.erase(0, 1);
  if (form->addOn && z.settings.printerClass == 2) DropLast(data);
  // Appended after the trimming, so that a check digit is taken from the main number and not from
  // the add-on.
  if (form->addOn) data += z.addOn;
  const std::optional<std::string> field = FieldData(s, data, "barcode");
  if (!field) return 1;
  PrnRect r = *FromPrnWord<const PrnRect>(a[0]);
  const int rotation = FieldRotation(a[6]);
  const int narrow = int(a[3]);
  if (type == bartype::Ean8) {
    // The start moves back against the reading direction by eight narrow bars: with a narrow bar
    // of 2, an unrotated left edge of 50 becomes 34.
    const int shift = 8 * narrow;
    switch (rotation) {
      case 1: r.top = std::max(r.top - shift, 0); break;
      case 2: r.right += shift; break;
      case 3: r.bottom += shift; break;
      default: r.left = std::max(r.left - shift, 0); break;
    }
  }
  int x = 0, y = 0;
  StartPoint(r, rotation, &x, &y);
  z.Line(EplFmt("B%d,%d,%d,%s,%d,%d,%d,%c,", x, y, rotation, Selector(z, *form).c_str(), narrow,
             WideBar(*form, int(a[2]), narrow), EplToDotsX(z, int(a[4])), a[5] ? 'B' : 'N') + *field);
  // Used up once written, so the next barcode does not inherit it. Selector reads its length, so
  // it must not be cleared earlier.
  if (form->addOn) z.addOn.clear();
  return z.Failed() ? 0 : 1;
}

PrnWord EplRectangle(PRNIO_SESSION* s, const PrnWord* a) {
  EplState& z = State(s);
  z.printed = true;
  if (z.pass != 2) return 0;
  // The box belongs to the stored form and is not repeated, which counts as success.
  if (z.StoredFormat() && !z.FormatSent()) return 1;
  const PrnRect r = *FromPrnWord<const PrnRect>(a[0]);
  // The last two values are the opposite corner, not a size, and a[1] is the line thickness.
  z.Line(EplFmt("X%d,%d,%d,%d,%d", std::max(r.left, 0), std::max(r.top, 0), int(a[1]), r.right, r.bottom));
  return z.Failed() ? 0 : 1;
}

PrnWord EplLine(PRNIO_SESSION* s, const PrnWord* a) {
  EplState& z = State(s);
  z.printed = true;
  if (z.pass != 2) return 0;
  if (z.StoredFormat() && !z.FormatSent()) return 1;
  const PrnRect r = *FromPrnWord<const PrnRect>(a[0]);
  const int x = std::max(r.left, 0), y = std::max(r.top, 0);
  // Sizes are taken after clamping, so the far edge stays put: left -5 and right 20 give x 0 and
  // width 21. Equal edges give one dot.
  z.Line(EplFmt("LO%d,%d,%d,%d", x, y, r.right - x + 1, r.bottom - y + 1));
  return z.Failed() ? 0 : 1;
}
