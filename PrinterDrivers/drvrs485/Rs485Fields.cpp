// Text, barcode and two-dimensional code fields as the labeller's field records: the
// position along the label and across the head, the font or symbol, and the data with the
// markers of counters and dates the labeller fills in itself. A field whose data is longer
// than the labeller's record takes fails with a trace instead of printing shortened.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "PrinterDrivers/drvrs485/Rs485Driver.h"
#include "PrinterDrivers/drvrs485/Rs485FieldData.h"
#include "PrinterDrivers/drvrs485/Rs485Fonts.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "platform/WinMath.h"

namespace {

constexpr std::size_t kMaxTextChars = 200, kMaxBarcodeChars = 100, kMax2dRecordBytes = 16 * 1024;
constexpr int kBlankForEmpty = 0x8000;
constexpr int kBoldStyle = 0x1002;
constexpr int kMarkerFlags = 9, kBlankFlag = 2;
constexpr int kDataMatrixType = 11;  // the engine's Data Matrix symbol
constexpr int kScalableShrink = 127, kResidentShrink = 110;

int Rotation(PrnWord value) { return value >= 1 && value <= 3 ? int(value) : 0; }

std::string RecordText(const char* format, auto... values) {
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

bool Send(Rs485State& z, const std::string& command) {
  rs485::LineLink link = Rs485LineOf(z);
  return rs485::SendCommandLine(link, command);
}

// The text grows from one edge; its box is cut to the part the glyphs fill.
void Shrink(PrnRect& r, int rotation, int d) {
  switch (rotation) {
    case 1:
      r.left = r.right - (r.right - r.left) * 100 / d;
      break;
    case 2:
      r.top = r.bottom - (r.bottom - r.top) * 100 / d;
      break;
    case 3:
      r.right = r.left + (r.right - r.left) * 100 / d;
      break;
    default:
      r.bottom = r.top + (r.bottom - r.top) * 100 / d;
      break;
  }
}

struct Place {
  int along, across;
};
// The rotation's anchor corner; across the head it counts from the other edge.
Place PlaceOf(const Rs485State& z, const PrnRect& r, int rotation) {
  const bool right = rotation == 2 || rotation == 3, bottom = rotation == 0 || rotation == 3;
  const int x = right ? r.right : r.left, y = bottom ? r.bottom : r.top;
  return {y, std::max(z.geometry.headDots - x - 2, 0)};
}

// What the engine said of the field goes with it.
void FieldDone(Rs485State& z) {
  z.counterField = z.varField = false;
  z.dateFieldPending = false;
}

struct Marked {
  std::string data;
  int flags = 0;
};
// The counter definition and date offsets the field needs sent, its data with the markers.
std::optional<Marked> Markers(Rs485State& z, std::string data) {
  Marked m;
  // a variable field of a kept format: the labeller fills it from the label's data line
  if (z.replayLetter >= 0) return Marked{"{=" + std::string(1, char('A' + z.replayLetter)) + "}", kMarkerFlags};
  if (z.counterField && !z.settings.optimizeVarData) {
    const Rs485Counter c = Rs485DefineCounter(data, z.fieldMask, z.counterStep, z.counterArg, z.counterDefs);
    if (!c.definition.empty() && !Send(z, c.definition)) return std::nullopt;
    if (c.number >= 0) {
      data = Rs485InsertCounterMarker(data, c);
      m.flags = kMarkerFlags;
    }
  }
  const Rs485Dates dates = Rs485ConvertDatePlaceholders(data);
  if (dates.found) {
    for (const std::string& line : dates.lines)
      if (!Send(z, line)) return std::nullopt;
    data = dates.text;
    m.flags = kMarkerFlags;
  }
  // a text of GS1 data whose counter the labeller runs: it computes the check digit too
  if (z.settings.millennium && !z.fieldMask.empty() && z.dateFieldPending && Rs485TextCheckDigits(z, data))
    m.flags = kMarkerFlags;
  m.data = data;
  return m;
}

int TenthsToDots(const Rs485State& z, int value) { return ActualToDots(value, z.session); }

// A size word as 0.1 mm: absolute, or the magnification's number as it stands.
int SizeValue(int code, int base) { return (code & kRs485AbsoluteSize) ? code - kRs485AbsoluteSize : code - base; }

// The TrueType record: the face by name, its size in dots (a negative height is the
// characters' own), the angle, weight, italic and underline, the character set and spacing.
std::string TrueTypeRecord(const Rs485State& z, const Place& p, int rotation, int style, int width, int height,
                           int spacing, int flags) {
  constexpr int kSymbolCharset = 2, kBoldWeight = 700, kNormalWeight = 400, kQuarterTurn = 900;
  std::string upper = z.ttFontName;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  const int charset = upper == "SYMBOL" ? kSymbolCharset : z.trueTypeCharset ? z.trueTypeCharset : DEFAULT_CHARSET;
  const int h = TenthsToDots(z, std::abs(SizeValue(height, kRs485HeightBase)));
  const int w = TenthsToDots(z, std::abs(SizeValue(width, kRs485WidthBase)));
  char numbers[160];
  std::snprintf(numbers, sizeof numbers, "\",%d,%d,%d,0,%d,%d,%d,0,%d,%d,%d;", -h, w, rotation * kQuarterTurn,
                Rs485TrueTypeBold(style) ? kBoldWeight : kNormalWeight, Rs485TrueTypeItalic(style) ? 1 : 0,
                Rs485TrueTypeUnderline(style) ? 1 : 0, charset, Rs485TrueTypeSpacingDots(z, spacing), flags);
  return RecordText("/03,%d,%d,\"", p.along, p.across) + z.ttFontName + numbers;
}

}  // namespace

void Rs485LabelBegins(Rs485State& z) { z.counterDefs.clear(); }

bool Rs485LabelEnd(Rs485State& z) {
  if (!z.settings.rfid || !z.rfidPending) return true;
  z.rfidPending = false;
  return Send(z, Rs485RfidLine(z.rfidRequest));
}

PrnWord Rs485TextField(PRNIO_SESSION* s, const PrnWord* a) {
  Rs485State& z = State(s);
  if (z.settings.optimizeVarData) return Rs485KeepField(s, a, Rs485ItemKind::kText);
  const char* raw = FromPrnWord<const char>(a[1]);
  std::string text = raw ? raw : "";
  const int attributes = int(a[2]), style = int(a[3]), width = int(a[4]), height = int(a[5]);
  const int rotation = Rotation(a[7]);
  int font = int(a[6]);
  int flags = 0;
  if (text.empty() && (attributes & kBlankForEmpty)) {
    text = " ";
    flags |= kBlankFlag;
  }
  if (text.size() > kMaxTextChars) {
    DriverTrace("text of %zu characters is longer than a labeller field takes: the field fails", text.size());
    FieldDone(z);
    return 0;
  }
  // font 0 is the labeller's TrueType face of sub-code 108; any other number it lacks, its first font
  const bool trueType = Rs485TrueTypeText(z, font);
  if (!trueType && !Rs485FontOf(font)) font = kRs485FirstFont;
  if (trueType && z.ttFontName.find('"') != std::string::npos) {
    DriverTrace("a face name with a quote cannot go in a text record: the field fails");
    FieldDone(z);
    return 0;
  }
  const std::optional<Marked> marked = Markers(z, text);
  FieldDone(z);
  if (!marked) return 0;
  flags |= marked->flags;
  PrnRect r = *FromPrnWord<const PrnRect>(a[0]);
  const bool scalable = !trueType && font == kRs485ScalableFont;
  // a TrueType text fills its box as it is
  if (!trueType) Shrink(r, rotation, scalable ? kScalableShrink : kResidentShrink);
  const Place p = PlaceOf(z, r, rotation);
  std::string record;
  if (trueType) {
    record = TrueTypeRecord(z, p, rotation, style, width, height, int(a[8]), flags);
  } else if (scalable) {
    const int h = std::max(TenthsToDots(z, std::abs(SizeValue(height, kRs485HeightBase)) * 100 / 140), 1);
    const int w = 100 * TenthsToDots(z, std::abs(SizeValue(width, kRs485WidthBase))) / h;
    record = RecordText("/%d2,%d,%d,1,%d,%d,%d,100,%d;", rotation, p.along, p.across, h, w,
                        (style & kBoldStyle) == kBoldStyle ? 120 : 100, flags);
  } else {
    record = RecordText("/%d0,%d,%d,%d,0,%02d%02d,%d;", rotation, p.along, p.across, Rs485FontOf(font)->code,
                        width - kRs485WidthBase, height - kRs485HeightBase, flags);
  }
  return Send(z, record + marked->data) ? 1 : 0;
}

namespace {

// The labeller's symbol code of a bar type; 16 for the rest.
int SymbolCode(int type, bool millennium) {
  switch (type) {
    case bartype::Code39:
      return 6;
    case bartype::Interleaved25:
      return 1;
    case bartype::Ean13:
      return 2;
    case bartype::Ean8:
      return 4;
    case bartype::Code128:
      return millennium ? 24 : 14;
    case bartype::UpcA:
      return 12;
    case bartype::Ean128:
      return millennium ? 28 : 15;
    case bartype::Code93:
      return 13;
    default:
      return 16;
  }
}

bool NarrowOnly(int type) {
  return type == bartype::Ean13 || type == bartype::Ean8 || type == bartype::Code128 || type == bartype::UpcA ||
         type == bartype::Ean128 || type == bartype::Code93;
}

int ModuleValue(const Rs485State& z, int type, int ratio, int module) {
  const int n = module >= 1 && module <= 9 ? module : 1;
  if (z.settings.barcodeWidthFromTable) {
    if (NarrowOnly(type)) return n - 1;
    constexpr int kA[] = {1, 2, 0, 3}, kB[] = {1, 2, 1, 3};
    const int k = ratio >= 0 && ratio <= 3 ? ratio : 0;
    return kA[k] + (n / kB[k]) * 10;
  }
  if (NarrowOnly(type)) return n * 101;
  const int wide = ratio == 1   ? plat::MulDiv(n, 5, 2)
                   : ratio == 2 ? plat::MulDiv(n, 2, 1)
                   : ratio == 3 ? plat::MulDiv(n, 7, 3)
                                : plat::MulDiv(n, 3, 1);
  return n * 100 + wide;
}

// A human-readable line keeps the bars' part of the box, on the rotation's side.
void CutToBars(PrnRect& r, int rotation, int bars) {
  switch (rotation) {
    case 1:
      r.left = r.right - bars;
      break;
    case 2:
      r.top = r.bottom - bars;
      break;
    case 3:
      r.right = r.left + bars;
      break;
    default:
      r.bottom = r.top + bars;
      break;
  }
}

std::string HexPairs(const std::string& data) {
  std::string out;
  for (char c : data) out += RecordText("%02X", unsigned(static_cast<unsigned char>(c)));
  return out;
}

PrnWord DataMatrixField(Rs485State& z, const PrnWord* a, std::string data) {
  if (!z.settings.millennium) {
    FieldDone(z);
    return 0;
  }
  if (z.counterField && !z.settings.optimizeVarData) z.fieldMask = std::string(data.size(), '^');
  const bool hex = std::any_of(data.begin(), data.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b > 0x79;
  });
  if (hex) data = HexPairs(data);
  const std::optional<Marked> marked = Markers(z, data);
  FieldDone(z);
  if (!marked) return 0;
  const int size = int(a[2]);
  const int rotation = Rotation(a[6]);
  const Place p = PlaceOf(z, *FromPrnWord<const PrnRect>(a[0]), rotation);
  const std::string record =
      RecordText("/%d4,%d,%d,%d,%d,0,%d,0,0,%d,%d;", rotation, p.along, p.across, int(a[3]), hex ? 1 : 0,
                 size >= 1 && size <= 12 ? size : 26, int(a[8] & 1), marked->flags) +
      marked->data;
  if (record.size() > kMax2dRecordBytes) {
    DriverTrace("two-dimensional record of %zu bytes is longer than the labeller takes: the field fails",
                record.size());
    return 0;
  }
  return Send(z, record) ? 1 : 0;
}

}  // namespace

PrnWord Rs485BarcodeField(PRNIO_SESSION* s, const PrnWord* a) {
  Rs485State& z = State(s);
  if (z.settings.optimizeVarData) return Rs485KeepField(s, a, Rs485ItemKind::kBarcode);
  const int type = int(a[1]);
  const char* raw = FromPrnWord<const char>(a[7]);
  std::string data = raw ? raw : "";
  if (type == kDataMatrixType) return DataMatrixField(z, a, data);
  if (data.size() > kMaxBarcodeChars) {
    DriverTrace("barcode data of %zu characters is longer than a labeller field takes: the field fails", data.size());
    FieldDone(z);
    return 0;
  }
  // the labeller adds the check digit itself
  if ((type == bartype::Ean13 || type == bartype::Ean8) && !data.empty()) data.pop_back();
  if (type == bartype::UpcA && !data.empty()) data.back() = '0';
  const std::optional<Marked> marked = Markers(z, data);
  FieldDone(z);
  if (!marked) return 0;
  const int height = int(a[4]);
  const bool readable = a[5] != 0;
  const int rotation = Rotation(a[6]);
  PrnRect r = *FromPrnWord<const PrnRect>(a[0]);
  Rs485AdjustEanBox(r, rotation, type, readable);
  if (readable) CutToBars(r, rotation, TenthsToDots(z, height));
  const Place p = PlaceOf(z, r, rotation);
  const int code = SymbolCode(type, z.settings.millennium) + (readable ? 0 : 1000);
  const int module = ModuleValue(z, type, int(a[2]), int(a[3]));
  const std::string head = z.settings.barcodeWidthFromTable
                               ? RecordText("/%d1,%d,%d,%d,%d,M%d,%d;", rotation, p.along, p.across, code, module,
                                            height / 10, marked->flags)
                               : RecordText("/%d1,%d,%d,%d,%04d,M%d,%d;", rotation, p.along, p.across, code, module,
                                            height / 10, marked->flags);
  return Send(z, head + Rs485BarcodeCheckDigits(z, type, marked->data)) ? 1 : 0;
}
