// Text, barcode, line and box fields.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "PrinterDrivers/drvdpl/DplCommands.h"
#include "PrinterDrivers/drvdpl/DplDriver.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/shared/HostCallback.h"
#include "platform/WinMath.h"

namespace {

constexpr int kReverse = 0x8000;
constexpr int kAnchorPercent = 5;

PrnWord Serve(PRNIO_SESSION* s, int code, PrnWord parameter) { return CallDriverHostCallback(code, parameter, s); }

// The corner a field's record names: rows count from the label's lower edge.
void Anchor(const DplState& z, const PrnRect& r, int rotation, int* row, int* column) {
  int x = r.left, y = r.bottom;
  switch (rotation & 3) {
    case 1:
      y = r.top;
      break;
    case 2:
      x = r.right, y = r.top;
      break;
    case 3:
      x = r.right;
      break;
    default:
      break;
  }
  *row = DplRow(z.labelLength, y);
  *column = DplColumn(x);
}

char FontId(int font) {
  static const char kIds[] = "01234?56789";
  if (font < kDplFirstFont || font > kDplSmoothFont || font == kDplDummyFont) return '0';
  return kIds[font - kDplFirstFont];
}

// A pending numbering record is taken by the field that follows it.
bool TakeNumbering(DplState& z, DplNumbering* out) {
  const bool pending = z.numberingPending;
  z.numberingPending = false;
  *out = z.numbering;
  return pending && out->step != 0;
}

void NumberingCommands(DplState& z, const DplNumbering& n) {
  const long step = long(n.step);
  z.Format(step < 0 ? "-0" + std::to_string(-step) : "+0" + std::to_string(step));
  if (!z.countBySent) {
    z.Format("^" + DplDigits(int(n.labelsPerValue % 100), 2));
    z.countBySent = true;
  }
}

// A control byte inside field data would act on the printer: a line end ends the record
// early and makes the rest of the data commands, SOH is an immediate command (reset,
// cancel) wherever it arrives, STX a system command. DPL has no escape for them in data, so
// such a field is refused rather than written.
bool SafeData(std::string_view data, const char* what, bool clockCodes = false) {
  if (DplPrintableData(data, clockCodes)) return true;
  DriverTrace("%s data holds a control character: not written", what);
  return false;
}

// A filled box, written as a line of its size.
void FilledBox(DplState& z, int left, int top, int right, int bottom) {
  DplFieldRecord r;
  r.id = 'X';
  r.row = DplRow(z.labelLength, bottom);
  r.column = DplColumn(left);
  z.Raw(DplRecordLine(r, "l" + DplDigits(DplUnits(right - left + 1), 4) + DplDigits(DplUnits(bottom - top + 1), 4)));
}

// The clock command of a text whose date the engine reports.
void ClockCommand(DplState& z, PRNIO_SESSION* s, const std::string& text) {
  z.haveDate = false;
  std::string buffer = text;
  if (!Serve(s, SRV_DateTimeText, ToPrnWord(buffer.data())) || !z.haveDate) return;
  char command[40];
  const TIMEDATE_struc& t = z.date;
  std::snprintf(command, sizeof command, "A%1d%02d%02d%04d%02d%02d000", t.dayOfWeek, t.month, t.day, t.year, t.hour,
                t.minute);
  z.Control(command);
}

}  // namespace

void DplWriteText(DplState& z, PrnRect box, std::string text, int attributes, int xValue, int yValue, int font,
                  int rotation, int sizeValue) {
  if (font == kDplDummyFont) return;
  if (attributes & kReverse) {
    const int gx = plat::MulDiv(box.right - box.left + 1, kAnchorPercent, 100);
    const int gy = plat::MulDiv(box.bottom - box.top + 1, kAnchorPercent, 100);
    const int left = box.left - gx > 0 ? box.left - gx : 0;
    const int top = box.top - gy > 0 ? box.top - gy : 0;
    FilledBox(z, left, top, std::min(box.right + gx, z.derived.maxWidth), std::min(box.bottom + gy, z.derived.maxLength));
  }
  DplFieldRecord r;
  r.rotation = rotation & 3;
  r.id = FontId(font);
  DplTextMultipliers(z, font, xValue, yValue, rotation, &r.widthMultiplier, &r.heightMultiplier);
  if (font == kDplSmoothFont) r.size = sizeValue >= 400 && sizeValue <= 409 ? sizeValue - 400 + 1 : 1;
  Anchor(z, box, rotation, &r.row, &r.column);
  z.Raw(DplRecordLine(r, text));
}

PrnWord DplText(PRNIO_SESSION* s, const PrnWord* a) {
  DplState& z = State(s);
  z.fieldPrinted = true;
  DplNumbering numbering{};
  const bool numbered = TakeNumbering(z, &numbering);
  const char* raw = FromPrnWord<const char>(a[1]);
  std::string text = raw && *raw ? raw : " ";
  if (!SafeData(text, "text")) return 0;
  if (z.ScanPass() && z.derived.clock && DplHasDateEscape(text)) ClockCommand(z, s, text);
  text = DplDateCodes(text);
  PrnRect box = *FromPrnWord<const PrnRect>(a[0]);
  const int font = int(a[6]), rotation = int(a[7]) & 3;
  if (font != kDplSmoothFont) {
    int dx = plat::MulDiv(box.right - box.left, kAnchorPercent, 100);
    int dy = plat::MulDiv(box.bottom - box.top, kAnchorPercent, 100);
    if (font == 108) dx *= -2, dy *= -2;
    if (rotation == 0) box.bottom -= dy;
    if (rotation == 1) box.left += dx;
    if (rotation == 2) box.top += dy;
    if (rotation == 3) box.right -= dx;
  }
  if (z.ScanPass() || font == kDplDummyFont) return z.Failed() ? 0 : 1;
  DplLabelHeader(z);
  DplWriteText(z, box, std::move(text), int(a[2]), int(a[4]), int(a[5]), font, rotation, int(a[8]));
  if (numbered) NumberingCommands(z, numbering);
  return z.Failed() ? 0 : 1;
}

namespace {

enum class Wide { ByRatio, Module, Double };

// What the data becomes before it is written.
enum class Data {
  AsIs,
  CodabarEnds,    // upper case, with start and stop characters
  Code128,        // the engine's symbol characters
  Gs1Code128,     // the same with FNC1 first
  NoSystemDigit,  // UPC-E without its number system digit
};

struct BarcodeForm {
  bartype::Code type;
  char id;
  Wide wide;
  Data data;
  bool IsCode128() const { return data == Data::Code128 || data == Data::Gs1Code128; }
};

// The linear symbologies the printer draws itself; any other type the engine prints as a
// picture instead.
constexpr BarcodeForm kForms[] = {
    {bartype::Codabar, 'I', Wide::ByRatio, Data::CodabarEnds},
    {bartype::Code39, 'A', Wide::ByRatio, Data::AsIs},
    {bartype::Interleaved25, 'D', Wide::ByRatio, Data::AsIs},
    {bartype::Ean13, 'F', Wide::Module, Data::AsIs},
    {bartype::Ean8, 'G', Wide::Module, Data::AsIs},
    {bartype::Code128, 'E', Wide::Module, Data::Code128},
    {bartype::UpcA, 'B', Wide::Module, Data::AsIs},
    {bartype::UpcE, 'C', Wide::Module, Data::NoSystemDigit},
    {bartype::AddOn2, 'M', Wide::Module, Data::AsIs},
    {bartype::AddOn5, 'N', Wide::Module, Data::AsIs},
    {bartype::Ean128, 'E', Wide::Module, Data::Gs1Code128},
    {bartype::Code93, 'O', Wide::Module, Data::AsIs},
    {bartype::Msi, 'K', Wide::Double, Data::AsIs},
};

// Null for a type the printer does not draw.
const BarcodeForm* FormOf(int type) {
  for (const BarcodeForm& f : kForms)
    if (f.type == type) return &f;
  return nullptr;
}

bool StartStop(char c) { return (c >= 'A' && c <= 'D') || (c >= 'a' && c <= 'd'); }

// Without an engine, or for data it cannot make a symbol of, the printer encodes the data.
std::string Code128(PRNIO_SESSION* s, const std::string& data, bool gs1) {
  const std::optional<std::vector<Code128Token>> tokens = AskCode128Tokens(s, data, gs1);
  return tokens ? DplCode128(*tokens) : data;
}

std::string BarcodeData(PRNIO_SESSION* s, Data kind, std::string data) {
  switch (kind) {
    case Data::CodabarEnds:
      for (char& c : data)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
      if (!StartStop(data.front())) data.insert(data.begin(), 'A');
      if (!StartStop(data.back())) data += 'A';
      return data;
    case Data::Code128:
      return Code128(s, data, false);
    case Data::Gs1Code128:
      return Code128(s, data, true);
    case Data::NoSystemDigit:
      return data.substr(1);
    case Data::AsIs:
      break;
  }
  return data;
}

}  // namespace

PrnWord DplBarcode(PRNIO_SESSION* s, const PrnWord* a) {
  DplState& z = State(s);
  const int type = int(a[1]);
  const BarcodeForm* form = FormOf(type);
  if (!form) {
    DriverTrace("barcode type %d is no printer barcode: not written", type);
    return 0;
  }
  const char* raw = FromPrnWord<const char>(a[7]);
  std::string data = raw ? raw : "";
  if (data.empty()) return 1;
  // the engine encodes Code 128 in a buffer of its own size: longer data would be cut
  if (form->IsCode128() && data.size() > std::size_t(kServerTextBytes)) {
    DriverTrace("Code 128 data of %zu bytes is longer than %d: not written", data.size(), kServerTextBytes);
    return 0;
  }
  if (!form->IsCode128() && !SafeData(data, "barcode")) return 0;
  const int m = int(a[3]);
  const int selector = int(a[2]);
  int wide = selector == 1 ? plat::MulDiv(m, 5, 2) : selector == 2 ? 2 * m : 3 * m;
  if (form->wide == Wide::Module) wide = m;
  if (form->wide == Wide::Double) wide = 2 * m;
  z.fieldPrinted = true;
  DplNumbering numbering{};
  const bool numbered = TakeNumbering(z, &numbering);
  if (z.ScanPass()) return z.Failed() ? 0 : 1;
  data = BarcodeData(s, form->data, DplDateCodes(data));
  const PrnRect box = *FromPrnWord<const PrnRect>(a[0]);
  const int rotation = int(a[6]) & 3;
  DplFieldRecord r;
  r.rotation = rotation;
  r.id = a[5] ? form->id : char(form->id - 'A' + 'a');
  r.widthMultiplier = wide;
  r.heightMultiplier = m;
  r.size = DplUnits(int(a[4]));
  Anchor(z, box, rotation, &r.row, &r.column);
  DplLabelHeader(z);
  if (form->IsCode128() && !SafeData(data, "Code 128", true)) return 0;
  z.Raw(DplRecordLine(r, data));
  if (numbered) NumberingCommands(z, numbering);
  return z.Failed() ? 0 : 1;
}

PrnWord DplLine(PRNIO_SESSION* s, const PrnWord* a) {
  DplState& z = State(s);
  z.fieldPrinted = true;
  if (z.ScanPass()) return 1;
  const PrnRect r = *FromPrnWord<const PrnRect>(a[0]);
  DplLabelHeader(z);
  FilledBox(z, r.left, r.top, r.right, r.bottom);
  return z.Failed() ? 0 : 1;
}

PrnWord DplRectangle(PRNIO_SESSION* s, const PrnWord* a) {
  DplState& z = State(s);
  z.fieldPrinted = true;
  if (z.ScanPass()) return 1;
  const PrnRect r = *FromPrnWord<const PrnRect>(a[0]);
  DplLabelHeader(z);
  DplFieldRecord record;
  record.id = 'X';
  record.row = DplRow(z.labelLength, r.bottom);
  record.column = DplColumn(r.left);
  const std::string thickness = DplDigits(DplUnits(int(a[1])), 4);
  z.Raw(DplRecordLine(record, "b" + DplDigits(DplUnits(r.right - r.left + 1), 4) +
                                  DplDigits(DplUnits(r.bottom - r.top + 1), 4) + thickness + thickness));
  return z.Failed() ? 0 : 1;
}
