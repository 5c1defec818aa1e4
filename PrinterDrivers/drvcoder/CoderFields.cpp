// The field records of a label format: texts, barcodes, lines and boxes, and pictures, in
// the older command set ("T", "B") or the newer one ("#T", "#B") by the model.
#include <algorithm>
#include <new>
#include <string>

#include "PrinterDrivers/drvcoder/CoderDriver.h"
#include "PrinterDrivers/drvcoder/CoderFields.h"
#include "PrinterDrivers/drvcoder/CoderRecords.h"
#include "PrinterDrivers/framework/ColourBitmap.h"
#include "PrinterDrivers/framework/OldBarcodeRecord.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/shared/Code128Tokens.h"
#include "PrinterDrivers/shared/FieldTexts.h"
#include "PrinterDrivers/shared/HostCallback.h"
#include "PrinterDrivers/shared/MonoBitmap.h"

namespace {

constexpr int kInverseFlag = 0x8000;
constexpr int kDataMatrixKind = 7;
constexpr int kProgressPixels = 100;
constexpr unsigned kBitmapDelayMs = 1500;
constexpr int kRotations = 4;
constexpr unsigned char kGs1Lead = 0xAA;  // the engine's FNC1 mark in front of GS1 data

CoderBox Box(PrnWord word) {
  const PrnRect r = *FromPrnWord<const PrnRect>(word);
  return ClampCoderBox({r.left, r.top, r.right, r.bottom});
}

bool Skipped(const CoderState& z, PrnWord rect) {
  return IsOutsidePrintWidth(z.settings, FromPrnWord<const PrnRect>(rect)->left);
}

bool QuietZones(const CoderState& z) { return CoderBarcodeConfig(z) && CoderBarcodeConfig(z)->showQuietZones; }

// The older set's barcodes: the coder's kind, and how the engine's type is written.
struct OldForm {
  int type, kind;
  bool ratioWidths, dropLast;
};
constexpr OldForm kOldForms[] = {
    {bartype::Code39, 3, true, false},       {bartype::Interleaved25, 2, true, false},
    {bartype::Ean13, 1, false, true},        {bartype::Ean8, 0, false, true},
    {bartype::Code128, 4, false, false},     {bartype::UpcA, 5, false, true},
    {bartype::UpcE, 6, false, false},        {bartype::Ms7, 7, false, true},
};
constexpr int kInterleavedQuietKind = 8;

// The newer set's barcodes.
enum class NgParams { Ratio, Module, Code128 };
struct NgForm {
  int type, kind;
  NgParams params;
  bool dropLast;
};
constexpr NgForm kNgForms[] = {
    {bartype::Code39, 3, NgParams::Ratio, false},   {bartype::Interleaved25, 2, NgParams::Ratio, false},
    {bartype::Ean13, 1, NgParams::Module, true},    {bartype::Ean8, 0, NgParams::Module, true},
    {bartype::Code128, 4, NgParams::Code128, false}, {bartype::UpcA, 5, NgParams::Module, true},
    {bartype::UpcE, 6, NgParams::Module, true},     {bartype::Ean128, 4, NgParams::Code128, false},
};

template <class Form, std::size_t N>
const Form* FindForm(const Form (&forms)[N], int type) {
  for (const Form& f : forms)
    if (f.type == type) return &f;
  return nullptr;
}

std::string DropLast(std::string data) {
  if (!data.empty()) data.pop_back();
  return data;
}

int Along(const CoderBox& b, int rotation) { return rotation & 1 ? b.right - b.left : b.bottom - b.top; }

bool NgText(CoderState& z, const CoderBox& box, const std::string& text, int flags, int font, int rotation,
            int sizeIndex) {
  const int coderFont = CoderFontNumber(z.settings, font);
  if (coderFont < 0) return false;
  const int points = CoderPointSize(sizeIndex);
  const CoderPoint at = CoderTextAnchor(box, rotation, points);
  const CoderFieldData data = CoderDeclareField(z, text, CoderFontIsUnicode(z.settings, font), z.counterGiven);
  if (!data.write) return false;
  const std::string params = CoderNumber(points, 2) + "L" + CoderNumber(0, 3);
  return z.link.SendRecord(CoderNgFieldRecord('T', coderFont, CoderToDots(z, at.x), CoderToDots(z, at.y), rotation,
                                              (flags & kInverseFlag) != 0, data.type, data.text, params));
}

char CounterLetter(const CoderState& z) { return z.settings.modelClass == kClassNg ? z.settings.trigger : 'S'; }

// The older "T" record's data: a counter, a variable, a date or time the coder fills in, or
// fixed text.
bool OlderTextData(CoderState& z, std::string text, CoderTextRecord* t) {
  if (z.counterGiven) {
    t->kind = CounterLetter(z);
    t->data = CoderOlderCounterData(z, text, true) + kCoderVt;
    return true;
  }
  if (CoderMask mask; ParseCoderMask(z.variableMask, &mask)) {
    // a variable: its name and the text after the name's length as its default
    t->kind = 'V';
    const std::string value = text.size() > mask.name.size() ? text.substr(mask.name.size(), std::size_t(mask.length)) : "";
    t->data = mask.name + kCoderVt + value + kCoderVt;
    return true;
  }
  std::string dated = text;
  const int kind = ClassifyCoderDateText(z.settings, dated, &z.date);
  t->kind = 'F';
  t->data = std::string(1, kCoderVt);
  t->textType = kind;
  const CoderDateHost host = CoderDateHostOf(z);
  switch (kind) {
    case kCoderOlderDate:
      if (!z.dateOrderSent && !z.link.SendRecord("ZC" + CoderNumber(z.date.order, 1))) return false;
      z.dateOrderSent = true;
      if (CoderFirstDateLevel(z.settings)) t->afterType = z.date.separator + CoderNumber(z.date.dayOffset, 3);
      return true;
    case kCoderOlderTime:
      return true;
    case kCoderDateItems:
    case kCoderDateRuleFirst:
    case kCoderDateRuleBehind: {
      const CoderDateCodes codes = BuildCoderDateCodes(z.settings, z.date, 0, host);
      const std::string rule = FormatCoderResetRule(z.date.rule);
      t->afterType = codes.codes + (kind == kCoderDateRuleFirst ? std::string(1, kCoderVt) + rule
                                                                 : codes.parameters + (kind == kCoderDateRuleBehind ? rule : ""));
      return true;
    }
    case kCoderShift:
      t->afterType = (host.shiftCodes ? host.shiftCodes() : std::string()) + kCoderVt;
      return true;
    default:
      // date items the coder cannot print are filled in by the engine
      if (z.date.dateItems > 0) text = CoderExpandText(z, text);
      t->textType = 0;
      t->data = CoderFixedText(text, false) + kCoderVt;
      return true;
  }
}

bool OldText(CoderState& z, const CoderBox& box, const std::string& text, int flags, int font, int rotation,
             int sizeIndex) {
  int coderFont = -1;
  switch (font) {
    case 100: case 101: case 102: case 103: case 104: case 106:
      coderFont = CoderFontNumber(z.settings, font);
      break;
    default:
      return false;
  }
  CoderTextRecord t;
  t.font = coderFont;
  t.points = CoderPointSize(sizeIndex);
  const CoderPoint at = CoderTextAnchor(box, rotation, t.points);
  t.x = CoderToDots(z, at.x);
  t.y = CoderToDots(z, at.y);
  t.rotation = rotation;
  t.inverse = (flags & kInverseFlag) != 0;
  if (!OlderTextData(z, text, &t)) return false;
  return z.link.SendRecord(CoderTextRecordText(z.settings, t));
}

bool DataMatrix(CoderState& z, const CoderBox& box, int module, int rotation, const std::string& text, int flags) {
  const CoderFieldData data = CoderDeclareField(z, text, false, z.counterGiven);
  if (!data.write) return false;
  const std::string params = CoderNumber(module, 2) + "000000200" + "6" + "0";
  return z.link.SendRecord(CoderNgFieldRecord('B', kDataMatrixKind, CoderToDots(z, box.left), CoderToDots(z, box.top),
                                              rotation, (flags & 1) != 0, data.type, data.text, params));
}

bool NgBarcode(CoderState& z, const CoderBox& box, int type, int ratio, int narrow, bool readable, int rotation,
               std::string text, int flags) {
  const NgForm* f = FindForm(kNgForms, type);
  if (!f) return false;
  const int height = CoderToDots(z, Along(box, rotation));
  std::string params = CoderNumber(height, 5);
  if (f->params == NgParams::Ratio) {
    int n = 0, wide = 0;
    DotsForResolutionType(ratio, narrow, &n, &wide);
    params += CoderNumber(n, 2) + CoderNumber(wide, 2);
  } else {
    params += CoderNumber(narrow, 2);
  }
  params += readable ? "1" : "0";
  params += "0";
  if (f->params == NgParams::Code128) params += "00";
  if (f->dropLast) text = DropLast(text);
  CoderFieldData data = CoderDeclareField(z, text, false, z.counterGiven);
  if (!data.write) return false;
  if (f->params == NgParams::Code128 && data.type == "F") {
    // the symbol's control characters by name, from the engine's encoding
    const bool gs1 = type == bartype::Ean128;
    std::string_view raw = text;
    if (gs1 && !raw.empty() && static_cast<unsigned char>(raw[0]) == kGs1Lead) raw.remove_prefix(1);
    if (const auto tokens = AskCode128Tokens(z.session, raw, gs1)) data.text = RenderCode128(*tokens, kCoderCode128Notation);
  }
  return z.link.SendRecord(CoderNgFieldRecord('B', f->kind, CoderToDots(z, box.left), CoderToDots(z, box.top),
                                              rotation, (flags & 1) != 0, data.type, data.text, params));
}

bool OldBarcode(CoderState& z, const CoderBox& box, int type, int ratio, int narrow, bool readable, int rotation,
                std::string text) {
  const OldForm* f = FindForm(kOldForms, type);
  if (!f) return false;
  CoderBarcodeRecord b;
  b.kind = f->kind;
  if (type == bartype::Interleaved25 && QuietZones(z)) b.kind = kInterleavedQuietKind;
  b.x = CoderToDots(z, box.left);
  b.y = CoderToDots(z, box.top);
  b.height = CoderToDots(z, Along(box, rotation));
  b.rotation = rotation;
  b.readable = readable;
  if (f->ratioWidths) {
    int n = 0, wide = 0;
    DotsForResolutionType(ratio, narrow, &n, &wide);
    b.bars[0] = b.spaces[0] = n;
    b.bars[1] = b.spaces[1] = wide;
  } else {
    for (int i = 0; i < 4; ++i) b.bars[i] = b.spaces[i] = narrow * (i + 1);
    if (f->dropLast) text = DropLast(text);
    text += z.addOnText;
  }
  if (z.counterGiven) {
    b.dataKind = CounterLetter(z);
    b.data = CoderOlderCounterData(z, text, false);
  } else if (CoderMask mask; ParseCoderMask(z.variableMask, &mask)) {
    b.dataKind = 'V';
    b.data = mask.name + kCoderVt + std::string(std::size_t(mask.length), '?') + kCoderVt;
  } else {
    b.data = text + kCoderVt;
  }
  return z.link.SendRecord(CoderBarcodeRecordText(z.settings, b));
}

// The picture's rows as the coder prints them: a set bit prints, the bits past the width clear.
std::vector<std::uint8_t> PrintedRows(const MonoBitmap& b) {
  const int used = UsedRowBytes(b);
  const std::uint8_t keep = std::uint8_t(~PaddingMask(b.width));
  std::vector<std::uint8_t> rows(std::size_t(used) * std::size_t(b.rows));
  for (int y = 0; y < b.rows; ++y) {
    const std::uint8_t* in = BitmapRow(b, y);
    std::uint8_t* out = rows.data() + std::size_t(y) * std::size_t(used);
    for (int i = 0; i < used; ++i) out[i] = std::uint8_t(~in[i]);
    if (used) out[used - 1] &= keep;
  }
  return rows;
}

bool ReadPicture(const CoderState& z, PrnWord handle, MonoBitmap* out) {
  auto* bitmap = FromPrnWord<std::remove_pointer_t<HBITMAP>>(handle);
  if (ReadMonoBitmap(bitmap, out)) return true;
  // a colour picture is dithered when the engine asked for it
  return z.colourBitmaps && ReduceColourBitmap(bitmap, nullptr, 1, out) == ColourReduction::Done;
}

PrnWord Bitmap(PRNIO_SESSION* s, const PrnWord* a) {
  CoderState& z = State(s);
  if (IsOutsidePrintWidth(z.settings, int(a[0]))) return 1;
  MonoBitmap b;
  if (!ReadPicture(z, a[2], &b)) return 0;
  const int x = CoderToDots(z, std::max(int(a[0]), 0)), y = CoderToDots(z, std::max(int(a[1]), 0));
  const int used = UsedRowBytes(b);
  if (!CoderGraphicFits(z.settings, x, y, used, b.rows)) {
    DriverTrace("a picture of %d x %d dots does not fit the coder's picture record", b.width, b.rows);
    return 0;
  }
  const std::vector<std::uint8_t> rows = PrintedRows(b);
  CoderLink& l = z.link;
  if (!l.Record(CoderGraphicRecord(z.settings, x, y, used, b.rows), false, 0)) return 0;
  const bool progress = !l.HasBuffer() && !l.noProgress && (b.rows > kProgressPixels || b.width > kProgressPixels);
  const int step = std::max(b.rows / 10, 1);
  if (progress) CallDriverHostCallback(SRV_StartBitmapStatus, b.rows, s);
  z.sendingBitmap = true;
  bool ok = true;
  for (int r = 0; r < b.rows && ok; ++r) {
    const auto* row = reinterpret_cast<const char*>(rows.data() + std::size_t(r) * std::size_t(used));
    ok = l.Write(std::string_view(row, std::size_t(used))) == std::size_t(used);
    if (progress && (r + 1) % step == 0) CallDriverHostCallback(SRV_UpdateBitmapStatus, r + 1, s);
  }
  z.sendingBitmap = false;
  if (progress) CallDriverHostCallback(SRV_EndBitmapStatus, 0, s);
  if (!ok) return 0;
  l.LineDelay(kBitmapDelayMs);
  return 1;
}

}  // namespace


PrnWord CoderTextField(PRNIO_SESSION* s, const PrnWord* a) {
  CoderState& z = State(s);
  if (Skipped(z, a[0])) return 1;
  const CoderBox box = Box(a[0]);
  std::string text = CoderWordText(a[1]);
  if (text.empty()) text = " ";
  const int flags = int(a[2]), font = int(a[6]), rotation = int(a[7]) % kRotations, size = int(a[8]);
  bool written = false;
  if (!CoderDefineVariable(z, text, &written))
    written = IsNewCommandSet(z.settings) ? NgText(z, box, text, flags, font, rotation, size)
                                          : OldText(z, box, text, flags, font, rotation, size);
  z.counterGiven = false;
  z.noVariableData = false;
  if (!IsNewCommandSet(z.settings)) z.variableMask.clear();
  z.fieldDataName.clear();
  return written ? 1 : 0;
}

PrnWord CoderBarcodeField(PRNIO_SESSION* s, const PrnWord* a) {
  CoderState& z = State(s);
  if (Skipped(z, a[0])) return 1;
  const std::string data = CoderWordText(a[7]);
  if (data.empty()) return 0;
  const CoderBox box = Box(a[0]);
  const int type = int(a[1]), ratio = int(a[2]), narrow = int(a[3]), rotation = int(a[6]) % kRotations;
  const bool readable = a[5] != 0;
  bool written = false;
  if (type == kCoderDataMatrixType)
    written = IsNewCommandSet(z.settings) && DataMatrix(z, box, narrow, rotation, data, int(a[8]));
  else if (IsNewCommandSet(z.settings))
    written = NgBarcode(z, box, type, ratio, narrow, readable, rotation, data, int(a[8]));
  else
    written = OldBarcode(z, box, type, ratio, narrow, readable, rotation, data);
  z.counterGiven = false;
  z.noVariableData = false;
  z.addOnText.clear();
  z.variableMask.clear();
  z.fieldDataName.clear();
  return written ? 1 : 0;
}

PrnWord CoderLineField(PRNIO_SESSION* s, const PrnWord* a) {
  CoderState& z = State(s);
  if (Skipped(z, a[0])) return 1;
  const CoderBox b = Box(a[0]);
  const int w = CoderToDots(z, b.right - b.left), h = CoderToDots(z, b.bottom - b.top);
  // a line is a box filled by its strokes
  return z.link.SendRecord(CoderLineRecord(z.settings, CoderToDots(z, b.left), CoderToDots(z, b.top), w, h, h, w)) ? 1
                                                                                                                     : 0;
}

PrnWord CoderRectangleField(PRNIO_SESSION* s, const PrnWord* a) {
  CoderState& z = State(s);
  if (Skipped(z, a[0])) return 1;
  const CoderBox b = Box(a[0]);
  const int w = CoderToDots(z, b.right - b.left), h = CoderToDots(z, b.bottom - b.top);
  const int stroke = CoderToDots(z, int(a[1]));
  return z.link.SendRecord(
             CoderLineRecord(z.settings, CoderToDots(z, b.left), CoderToDots(z, b.top), w, h, stroke, stroke))
             ? 1
             : 0;
}

PrnWord CoderBitmapField(PRNIO_SESSION* s, const PrnWord* a) {
  // a picture too large for memory fails its field and stays inside the driver
  try {
    return Bitmap(s, a);
  } catch (const std::bad_alloc&) {
    State(s).sendingBitmap = false;
    return 0;
  }
}
