// The printer-function sub-codes the coder driver answers: one row per sub-code, in code
// order. The settings the print path reads come in here; the rest of the dispatcher builds on it.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <array>
#include <string>

#include "PrinterDrivers/drvcoder/CoderDriver.h"
#include "PrinterDrivers/drvcoder/CoderTextIds.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/dialogs/DriverMenu.h"
#include "PrinterDrivers/framework/OldBarcodeRecord.h"
#include "PrinterDrivers/framework/PrinterFunctionTable.h"
#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/SessionFunctions.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "platform/WinMath.h"
#include "platform/serial/SerialPort.h"

namespace {

using prnanswer::kNo;
using prnanswer::kYes;

constexpr const char* kFallbackName = "DRVCODER";
constexpr PrnWord kBatchCapacity = kCoderBatchFormats;
enum BatchOperation : PrnWord { kBatchCapacityAsked = 0, kBatchBegin = 1, kBatchSend = 2, kBatchDiscard = 3 };
constexpr PrnWord kEngineNoAnswer = 2;
constexpr PrnWord kPrintCountOperation = 3;
constexpr int kStatusNoPort = -1, kStatusNoAnswer = -2, kStatusNone = -3;
constexpr int kLargestCount = 32767;

constexpr PrnWord kCapabilities = prncap::kDateFields | prncap::kInverse | prncap::kPrinterSerial |
                                  prncap::kDateFieldsWithDateSettings | prncap::kDriverBit10 |
                                  prncap::kBarcodeEditCheck | prncap::kNoFixedDataFormat | prncap::kOwnParameterDialog;
static_assert(kCapabilities == 0xE054C);
// before firmware 520 the coder knows no date settings
constexpr PrnWord kCapabilitiesBefore520 = kCapabilities & ~PrnWord(prncap::kDateFieldsWithDateSettings);
constexpr int kDateSettingsFirmware = 520;
constexpr PrnWord kDefaultFont = 100;
constexpr PrnWord kOcrFont = 106;
constexpr PrnWord kCountersNewSet = 9, kCountersOlderSet = 7;
constexpr PrnWord kPrinterCountersNgSpeed = 100, kPrinterCountersNg = 8, kPrinterCountersOther = 6;
constexpr PrnWord kFontMultipliers = 2570;
constexpr PrnWord kHeadPressureSteps = 6656;
constexpr PrnWord kDateFieldPrintable = 2;
constexpr PrnWord kQuietZoneClassItf = 0, kQuietZoneClassEanUpc = 1, kQuietZoneClassOther = 2;
constexpr int kMenuRatio = 201;
constexpr int kBarcodeDialogControl = 1601;
// the escape items the coder prints: 15, 16, then 4 to 57
constexpr auto kEscapeItemList = [] {
  std::array<unsigned char, 56> list{15, 16};
  for (std::size_t i = 2; i < list.size(); ++i) list[i] = static_cast<unsigned char>(i + 2);
  return list;
}();
constexpr const char* kShortParameterWords[] = {"ns", "cc", "en", "im", "v520", "12d", "nodelay", "nd", "ed", "lf",
                                                "w",  "fbm", ""};
constexpr const char* kParameterWords[] = {
    "__ng2-im ", "__ng2-cm", "__ng4-im ", "__ng4-cm", "__ng6", "__ng6-im", "__ng6-cm", "__ng6-e", "__ng8",
    "__ng8-im", "__ng8-cm", "__ng8-e", "__nx2", "__nx2cm", "__nx2-cm", "__nx4", "__nx4cm", "__nx4-cm",
    "__junior-im", "__junior-cm", "__ac53im", "__ac53cm", "__ac107im", "__tt64", "__tt53", "__tt53im",
    "__tt53cm", "__tt107im", "__tt160", "v520", "v600", "v700", "u08", "ef08(Custom Font)", "el", "q0",
    "dq0", "ns", "pst", "psr", "cc", "en", "im", "12d", "old", "nodelay", "pad48", "pad32", "nd", "ed",
    "lf", "w", "fbm", "h", "nh", "oe", "mf", "pw1000", "h+1", "h-1", ""};


CoderState& Z(const PrinterFunctionCall& c) { return State(c.session); }
std::string TextOf(PrnWord p) { return p ? FromPrnWord<const char>(p) : ""; }
PrnWord Bool(bool b) { return b ? kYes : kNo; }

// The room the engine's texts have in the session: a longer text is refused whole (the field
// stays empty and the answer is 0) rather than cut.
constexpr std::size_t kAddOnRoom = 20, kHeaderFileRoom = 150, kNameRoom = 200, kMaskRoom = 260, kPortRoom = 280,
                      kParameterRoom = 260;
bool Fits(const std::string& text, std::size_t room) { return text.size() < room; }

// A text of the engine kept for the next field, and a number kept (its low byte where a byte).
template <std::string CoderState::*kText, std::size_t kRoom, PrnWord kAnswer>
PrnWord KeepText(const PrinterFunctionCall& c) {
  std::string text = TextOf(c.parameter);
  const bool fits = Fits(text, kRoom);
  Z(c).*kText = fits ? std::move(text) : std::string();
  return fits ? kAnswer : kNo;
}
template <int CoderState::*kValue, PrnWord kMask, PrnWord kAnswer>
PrnWord KeepValue(const PrinterFunctionCall& c) {
  Z(c).*kValue = int(c.parameter & kMask);
  return kAnswer;
}
constexpr PrnWord kWholeWord = ~PrnWord{0}, kLowByte = 0xFF;

PrnWord PrinterName(const PrinterFunctionCall& c) {
  std::string name = DriverModuleName();
  for (char& ch : name) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  if (name.empty()) name = kFallbackName;
  if (c.parameter) std::strcpy(FromPrnWord<char>(c.parameter), name.c_str());
  return PrnWord(name.size());
}
PrnWord CounterRecord(const PrinterFunctionCall& c) {
  const auto* block = FromPrnWord<const PrnWord>(c.parameter);
  if (!block || block[1] == 0) return kNo;
  CoderState& z = Z(c);
  z.counterGiven = true;
  z.counterRepeat = int(block[0] & 0xFFFF);
  z.counterStep = int(block[1]);
  return kYes;
}
// A picture's rectangle in tenths of a millimetre made its size in dots.
PrnWord BitmapRect(const PrinterFunctionCall& c) {
  const CoderSettings& s = Z(c).settings;
  if (auto* r = FromPrnWord<PrnRect>(c.parameter)) {
    r->right = r->left + plat::MulDiv(r->right - r->left, s.dotsPerCmX, 100);
    r->bottom = r->top + plat::MulDiv(r->bottom - r->top, s.dotsPerCmY, 100);
  }
  return kYes;
}
PrnWord Parameters(const PrinterFunctionCall& c) {
  CoderState& z = Z(c);
  const std::string text = TextOf(c.parameter);
  if (!Fits(text, kParameterRoom)) return kNo;
  z.parameterText = text;
  CoderApplyParams(z);
  c.session->factor = z.settings.dotsPerCmX;
  return kNo;
}
PrnWord BarcodeRecord(const PrinterFunctionCall& c) {
  Z(c).printerConfig = c.parameter;
  return kYes;
}
PrnWord HeaderFile(const PrinterFunctionCall& c) {
  CoderState& z = Z(c);
  z.headerFile = TextOf(c.parameter);
  if (!Fits(z.headerFile, kHeaderFileRoom)) z.headerFile.clear();
  z.link.writeFailed = false;
  z.replaceOutputFile = true;
  return kNo;
}
PrnWord AbortOutput(const PrinterFunctionCall& c) {
  CoderState& z = Z(c);
  if (!z.port.serial)
    if (PORT_RECORD* p = SessionPort(c.session)) PortSetAbortFlag(p, 1);
  z.link.cancelled = 1;
  return kYes;
}
PrnWord Palette(const PrinterFunctionCall& c) {
  CoderState& z = Z(c);
  z.hostDc = c.parameter;
  z.colourBitmaps = c.parameter != 0;
  return kNo;
}
const char* PortOrNull(PrnWord p) { return p ? FromPrnWord<const char>(p) : nullptr; }

// A status exchange for the engine, as a service one, its replies judged.
template <int (*kRead)(CoderState&, const char*, int*)>
int EngineRead(CoderState& z, PrnWord port, int* result) {
  z.serviceSession = true;
  z.replyOk = true;
  const int read = kRead(z, PortOrNull(port), result);
  z.serviceSession = false;
  return read;
}
PrnWord Status(const PrinterFunctionCall& c) {
  CoderState& z = Z(c);
  if (z.settings.noRibbonCheck) return PrnWord(kStatusNoPort);
  int result = 0;
  if (EngineRead<&CoderReadStatus>(z, c.parameter, &result))
    return z.replyOk ? PrnWord(CoderEngineStatus(z.replies.errorCode)) : PrnWord(z.replies.errorCode);
  if (!z.replyOk) return PrnWord(result);
  if (result == kStatusNone) return PrnWord(kStatusNoPort);
  if (result == kStatusNoAnswer) return kEngineNoAnswer;
  return kYes;
}
PrnWord RibbonCount(const PrinterFunctionCall& c) {
  CoderState& z = Z(c);
  if (z.settings.noRibbonCheck) return kNo;
  int result = 0;
  if (!EngineRead<&CoderReadStatus>(z, c.parameter, &result)) return PrnWord(result);
  return PrnWord(std::min(z.replies.ribbonCount, kLargestCount));
}
PrnWord RibbonLength(const PrinterFunctionCall& c) {
  CoderState& z = Z(c);
  if (z.settings.noRibbonCheck) return kNo;
  int result = 0;
  if (!EngineRead<&CoderReadConfig>(z, c.parameter, &result)) return PrnWord(result);
  return PrnWord(std::min(z.replies.ribbonLength, kLargestCount));
}
PrnWord ResetRibbon(const PrinterFunctionCall& c) { return Bool(CoderResetRibbonLength(Z(c), PortOrNull(c.parameter))); }
PrnWord ServiceOperation(const PrinterFunctionCall& c) {
  auto* block = FromPrnWord<PrnWord>(c.parameter);
  if (!block || block[0] != kPrintCountOperation) return kNo;
  int value = 0;
  CoderState& z = Z(c);
  z.replyOk = true;
  if (!CoderReadPrintCount(z, &value)) return kNo;
  block[1] = PrnWord(value);
  return kYes;
}
PrnWord Batch(const PrinterFunctionCall& c) {
  CoderState& z = Z(c);
  const auto* block = FromPrnWord<const PrnWord>(c.parameter);
  if (!block) return kNo;
  switch (block[0]) {
    case kBatchCapacityAsked:
      return z.settings.modelClass == kClassNg && z.settings.multipleFormats ? kBatchCapacity : kNo;
    case kBatchBegin:
      z.link.BeginBatch(TextOf(block[1]));
      return kYes;
    case kBatchSend:
      return Bool(z.link.SendStored());
    case kBatchDiscard:
      return Bool(z.link.DiscardStored());
    default:
      return kNo;
  }
}
PrnWord UnicodeFont(const PrinterFunctionCall& c) { return Bool(CoderFontIsUnicode(Z(c).settings, int(c.parameter))); }

bool GroupA(int model) { return SteppedSpeedModel(model); }
bool GroupB(int model) { return NgSpeedModel(model); }
bool NoDensitySteps(int model) { return model == 54 || model == 85 || model == 107 || model == 160 || GroupB(model); }
bool PercentDensity(int model) { return GroupA(model) && !NoDensitySteps(model); }
bool QuietZoneFlag(const CoderState& z) { return CoderBarcodeConfig(z) && CoderBarcodeConfig(z)->showQuietZones; }
int QuietKind(const CoderState& z, PrnWord p) {
  const int kind = int(p & 0xFFFF);
  return kind == bartype::Interleaved25 && QuietZoneFlag(z) ? int(bartype::Ms7) : kind;
}

PrnWord Capabilities(const PrinterFunctionCall& c) {
  const CoderSettings& s = Z(c).settings;
  return s.firmwareGiven && s.firmware < kDateSettingsFirmware ? kCapabilitiesBefore520 : kCapabilities;
}
PrnWord SpeedSteps(const PrinterFunctionCall& c) { return PrnWord(CoderModelValues(Z(c).settings).speedRange); }
PrnWord DensitySteps(const PrinterFunctionCall& c) { return PrnWord(CoderModelValues(Z(c).settings).densityRange); }
PrnWord DefaultSpeed(const PrinterFunctionCall& c) { return PrnWord(CoderModelValues(Z(c).settings).defaultSpeed); }
PrnWord DefaultDarkness(const PrinterFunctionCall& c) {
  return PrnWord(CoderModelValues(Z(c).settings).defaultDarkness);
}
PrnWord ServerAndTexts(const PrinterFunctionCall& c) {
  prnfn::Server<kNo>(c);
  if (c.parameter) CoderLoadTexts(Z(c));
  return kNo;
}
PrnWord OcrFont(const PrinterFunctionCall& c) { return Bool(c.parameter == kOcrFont); }
PrnWord BarcodeMenu(const PrinterFunctionCall& c) {
  static constexpr int kGreyed[] = {114, 116, 117, 100, 105, 106, 124};
  constexpr int kEnabled = 119, kGreyedOlder = 113;
  for (int id : kGreyed) EnableDriverMenuItem(c.parameter, id, false);
  EnableDriverMenuItem(c.parameter, kEnabled, true);
  if (!IsNewCommandSet(Z(c).settings)) EnableDriverMenuItem(c.parameter, kGreyedOlder, false);
  return kNo;
}
PrnWord CounterDigits(const PrinterFunctionCall& c) {
  return IsNewCommandSet(Z(c).settings) ? kCountersNewSet : kCountersOlderSet;
}
PrnWord StyleMenu(const PrinterFunctionCall& c) {
  static constexpr int kGreyed[] = {4096, 4098, 4100, 4104};
  if (const auto* block = FromPrnWord<const PrnWord>(c.parameter); block && block[0])
    for (int id : kGreyed) EnableDriverMenuItem(block[0], id, false);
  Z(c).counterGiven = false;
  return kNo;
}
PrnWord PrinterCounters(const PrinterFunctionCall& c) {
  const CoderSettings& s = Z(c).settings;
  if (GroupB(s.model)) return kPrinterCountersNgSpeed;
  return s.modelClass == kClassNg ? kPrinterCountersNg : kPrinterCountersOther;
}
PrnWord WidthMenu(const PrinterFunctionCall& c) {
  constexpr int kFirstEnabled = 304, kLastEnabled = 320, kFirstOdd = 301, kLastOdd = 319;
  static constexpr int kRatioKinds[] = {bartype::Codabar,       bartype::Code39, bartype::Interleaved25,
                                        bartype::Industrial25, bartype::Matrix25, bartype::Itf14,
                                        bartype::Code39Mod10};
  const auto* block = FromPrnWord<const PrnWord>(c.parameter);
  if (!block) return kNo;
  for (int id = kFirstEnabled; id <= kLastEnabled; ++id) EnableDriverMenuItem(block[0], id, true);
  const bool ratioKind = std::find(std::begin(kRatioKinds), std::end(kRatioKinds), int(block[1])) != std::end(kRatioKinds);
  if (ratioKind && int(block[2]) == kMenuRatio)
    for (int id = kFirstOdd; id <= kLastOdd; id += 2) EnableDriverMenuItem(block[0], id, false);
  return kNo;
}
PrnWord PortText(const PrinterFunctionCall& c) {
  if (const std::string text = TextOf(c.parameter); c.parameter && Fits(text, kPortRoom)) Z(c).portName = text;
  return kNo;
}
PrnWord EscapeItems(const PrinterFunctionCall& c) {
  if (auto* word = FromPrnWord<PrnWord>(c.parameter)) *word = ToPrnWord(kEscapeItemList.data());
  return PrnWord(kEscapeItemList.size());
}
// The designer's picture of a variable field's text, in the record's own buffer.
template <bool kMeasuring>
PrnWord PreviewText(const PrinterFunctionCall& c) {
  CoderState& z = Z(c);
  auto* record = FromPrnWord<PRNIO_TEXTRECORD>(c.parameter);
  char* text = record ? FromPrnWord<char>(record->word[PRNIO_TEXTRECORD::kTextWord]) : nullptr;
  if (text) {
    CoderPreviewInput in;
    in.type = int(record->word[PRNIO_TEXTRECORD::kFontWord]);
    in.newCommandSet = IsNewCommandSet(z.settings);
    in.measuring = kMeasuring && (record->word[PRNIO_TEXTRECORD::kTextWord + 1] & 1) != 0;
    in.mask = z.variableMask;
    if (in.type) {
      in.dataName = z.fieldDataName;
      z.fieldDataName.clear();
    }
    const std::string shown = CoderPreviewText(in, text);
    const std::size_t n = std::min(shown.size(), std::size_t(kSubCodeTextBytes) - 4);
    std::memcpy(text, shown.data(), n);
    text[n] = '\0';
  }
  if (kMeasuring) z.variableMask.clear();
  return kYes;
}
PrnWord BarcodeDialog(const PrinterFunctionCall& c) {
  const CoderState& z = Z(c);
  const tagOLD_LABEL_BARCODE* config = CoderBarcodeConfig(z);
  if (!config) return kNo;
  if (config->barType != bartype::Ean13 && config->barType != bartype::Ean8 && c.parameter)
    EnableDriverControl(c.parameter, kBarcodeDialogControl, true);
  return kYes;
}
PrnWord RefusesNonNumeric(const PrinterFunctionCall& c) {
  const CoderSettings& s = Z(c).settings;
  return s.modelClass == kClassNg ? Bool(s.shortNumbers) : kYes;
}
PrnWord FieldButtons(const PrinterFunctionCall& c) { return Bool(Z(c).settings.modelClass != kClassNg); }
PrnWord QuietZoneWord(const PrinterFunctionCall& c) {
  struct Zone {
    int kind;
    PrnWord word;
  };
  static constexpr Zone kZones[] = {{bartype::Ean13, 0x070B}, {bartype::Ean8, 0x0707}, {bartype::UpcA, 0x070B},
                                    {bartype::UpcE, 0x050B},  {bartype::Ms7, 0x0E0E}};
  const int kind = QuietKind(Z(c), c.parameter);
  for (const Zone& zone : kZones)
    if (zone.kind == kind) return zone.word;
  return kNo;
}
PrnWord QuietZoneClass(const PrinterFunctionCall& c) {
  switch (int(c.parameter & 0xFFFF)) {
    case bartype::Interleaved25:
      return kQuietZoneClassItf;
    case bartype::Ean13: case bartype::Ean8: case bartype::UpcA: case bartype::UpcE: case bartype::Ms7:
      return kQuietZoneClassEanUpc;
    default:
      return kQuietZoneClassOther;
  }
}
PrnWord ColourPrinter(const PrinterFunctionCall& c) { return Bool(Z(c).colourBitmaps); }
PrnWord DriverWorks(const PrinterFunctionCall& c) {
  const CoderSettings& s = Z(c).settings;
  return Bool(!(s.extendedLength && s.ngFamily && s.continuousMotion));
}
PrnWord* ValueBlock(const PrinterFunctionCall& c) { return FromPrnWord<PrnWord>(c.parameter); }
PrnWord SetSpeed(const PrinterFunctionCall& c) {
  PrnWord* v = ValueBlock(c);
  if (!v) return kNo;
  const CoderSettings& s = Z(c).settings;
  if (s.continuousMotion) {
    *v = 0;
    return kYes;
  }
  if (*v == 0) *v = 1;
  const int step = int(*v);
  *v = PrnWord(GroupA(s.model) ? 20 * step + 60 : GroupB(s.model) ? 2 * step + 98 : 5 * step + 40);
  return kYes;
}
PrnWord ReadSpeed(const PrinterFunctionCall& c) {
  PrnWord* v = ValueBlock(c);
  if (!v) return kNo;
  const CoderSettings& s = Z(c).settings;
  const int value = int(*v);
  *v = s.continuousMotion  ? 0
       : GroupA(s.model) ? PrnWord((value - 60) / 20)
       : GroupB(s.model) ? PrnWord((value - 98) / 2)
                         : PrnWord((value - 40) / 5);
  return kYes;
}
PrnWord SetDensity(const PrinterFunctionCall& c) {
  PrnWord* v = ValueBlock(c);
  if (!v) return kNo;
  if (*v == 0) *v = 1;
  const int model = Z(c).settings.model, d = int(*v);
  if (NoDensitySteps(model)) return kNo;
  *v = PercentDensity(model) ? PrnWord(plat::MulDiv(100, d, 32)) : PrnWord(50 * d + 150);
  return kYes;
}
PrnWord ReadDensity(const PrinterFunctionCall& c) {
  PrnWord* v = ValueBlock(c);
  if (!v) return kNo;
  const int model = Z(c).settings.model, d = int(*v);
  if (NoDensitySteps(model)) return kNo;
  *v = PercentDensity(model) ? PrnWord(plat::MulDiv(32, d, 100)) : PrnWord((d - 150) / 50);
  return kYes;
}
PrnWord Quantity(const PrinterFunctionCall& c) {
  if (PrnWord* v = ValueBlock(c)) *v = PrnWord(Z(c).settings.defaultQuantity);
  return kYes;
}
PrnWord SkipSpeedSteps(const PrinterFunctionCall& c) { return PrnWord(CoderSkipSpeedSteps(Z(c).settings)); }
PrnWord ParameterWords(const PrinterFunctionCall& c) {
  std::string name = DriverModuleName();
  for (char& ch : name) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  if (auto* word = ValueBlock(c)) *word = name == "TT64" ? ToPrnWord(kShortParameterWords) : ToPrnWord(kParameterWords);
  return kYes;
}
PrnWord DateField(const PrinterFunctionCall& c) {
  CoderState& z = Z(c);
  std::string text = TextOf(c.parameter);
  return ClassifyCoderDateText(z.settings, text, &z.date) != kCoderNoDate ? kDateFieldPrintable : prnanswer::kRefused;
}
PrnWord NewCommandSet(const PrinterFunctionCall& c) { return Bool(IsNewCommandSet(Z(c).settings)); }
PrnWord AddServiceMenu(const PrinterFunctionCall& c) {
  if (!HasDriverMenuItem(c.parameter, kDriverServiceItem))
    AppendDriverMenuItem(c.parameter, kDriverServiceItem, CoderText(Z(c), IDS_SERVICEMENU));
  return kNo;
}
PrnWord RemoveServiceMenu(const PrinterFunctionCall& c) {
  RemoveDriverMenuItem(c.parameter, kDriverServiceItem);
  return kNo;
}
PrnWord DateSupportRule(const PrinterFunctionCall& c) {
  const unsigned b = unsigned(c.parameter & 0xFF);
  constexpr unsigned kLow = 7, kBit3 = 8;
  switch (b & kLow) {
    case 0:
      return Bool((b & kBit3) != 0);
    case 1:
    case 2:
      return Bool((b & kBit3) == 0);
    default:
      return kNo;
  }
}
template <CoderPageChange change>
PrnWord PageControls(const PrinterFunctionCall& c) {
  CoderPageControls(c.parameter, change);
  return kYes;
}
PrnWord ServiceDialog(const PrinterFunctionCall& c) { return CoderServiceEntry(c.session, c.parameter); }
PrnWord ParameterDialog(const PrinterFunctionCall& c) {
  return CoderParamsRequest(c.session, FromPrnWord<const PRNIO_DRIVERPARAMS>(c.parameter));
}
PrnWord FixedData(const PrinterFunctionCall& c) {
  Z(c).noVariableData = true;
  return kNo;
}

constexpr PrinterFunctionRow kCoderFunctions[] = {
    {subcode::PrinterName, PrinterName},
    {subcode::Capabilities, Capabilities},
    {subcode::SpeedSteps, SpeedSteps},
    {subcode::DarknessSteps, DensitySteps},
    {subcode::DefaultFont, FixedAnswer<kDefaultFont>},
    {subcode::ServerFunction, ServerAndTexts},
    {subcode::OcrFont, OcrFont},
    {subcode::BarcodeMenu, BarcodeMenu},
    {subcode::CounterRecord, CounterRecord},
    {subcode::CounterDigits, CounterDigits},
    {subcode::DefaultSpacing, StyleMenu},
    {subcode::BitmapRect, BitmapRect},
    {subcode::Query20, FixedAnswer<kYes>},
    {subcode::LinePatterns, FixedAnswer<kYes>},
    {subcode::PrinterCounters, PrinterCounters},
    {subcode::WidthMenu, WidthMenu},
    {subcode::DriverParameters, Parameters},
    {subcode::PortText, PortText},
    {subcode::UpperCaseFont, OcrFont},
    {subcode::BarcodeRecord, BarcodeRecord},
    {subcode::JobDriverText, HeaderFile},
    {subcode::IncludeCheckDigit, FixedAnswer<kYes>},
    {subcode::ConvertUpcE, FixedAnswer<kYes>},
    {subcode::StyleMenu, StyleMenu},
    {subcode::DateTime, FixedAnswer<kYes>},
    {subcode::VectorLimits, FixedAnswer<kYes>},
    {subcode::FontMultipliers, FixedAnswer<kFontMultipliers>},
    {subcode::FontSizeList, EscapeItems},
    {subcode::Rotation, KeepValue<&CoderState::orientation, kWholeWord, kYes>},
    {subcode::TextRecord, PreviewText<true>},
    {subcode::BarcodeDialog, BarcodeDialog},
    {subcode::DriverAligns, FixedAnswer<kYes>},
    {subcode::AbortOutput, AbortOutput},
    {subcode::RefusesNonNumeric, RefusesNonNumeric},
    {subcode::DefaultSpeed, DefaultSpeed},
    {subcode::DefaultDarkness, DefaultDarkness},
    {subcode::VariableField, KeepText<&CoderState::fieldVariableName, kNameRoom, kYes>},
    {subcode::EnableFieldButtons, FieldButtons},
    {subcode::AddonWithMain, FixedAnswer<kYes>},
    {subcode::AddonSelf, FixedAnswer<kYes>},
    {subcode::AddonData, KeepText<&CoderState::addOnText, kAddOnRoom, kYes>},
    {subcode::HasHeadPressure, FixedAnswer<kHeadPressureSteps>},
    {subcode::HeadPressure, KeepValue<&CoderState::pressure, kLowByte, kNo>},
    {subcode::FieldMask, KeepText<&CoderState::variableMask, kMaskRoom, kNo>},
    {subcode::FixedSizeFont, FixedAnswer<kYes>},
    {subcode::PrinterFontText, FixedAnswer<kYes>},
    {subcode::PrinterQuietZones, FixedAnswer<kYes>},
    {subcode::QuietZones, QuietZoneWord},
    {subcode::QuietZoneClass, QuietZoneClass},
    {subcode::ColourPrinter, ColourPrinter},
    {subcode::VisibleData, PreviewText<false>},
    {subcode::DriverWorks, DriverWorks},
    {subcode::SetSpeed, SetSpeed},
    {subcode::ReadSpeed, ReadSpeed},
    {subcode::SetDarkness, SetDensity},
    {subcode::ReadDarkness, ReadDensity},
    {subcode::Quantity, Quantity},
    {subcode::SkipSpeedSteps, SkipSpeedSteps},
    {subcode::SkipSpeed, FixedAnswer<kYes>},
    {subcode::FieldPrints, FixedAnswer<kYes>},
    {subcode::BitmapPalette, Palette},
    {subcode::FieldName, KeepText<&CoderState::fieldDataName, kNameRoom, kYes>},
    {subcode::ParameterWords, ParameterWords},
    {subcode::DateField, DateField},
    {subcode::Query144, FixedAnswer<kYes>},
    {subcode::PageWindow, PageControls<CoderPageChange::GreyOut>},
    {subcode::ParentWindow, PageControls<CoderPageChange::Enable>},
    {subcode::HidePageControls, PageControls<CoderPageChange::Hide>},
    {subcode::NativeDataMatrix, NewCommandSet},
    {subcode::AddMenu, AddServiceMenu},
    {subcode::AddServiceMenu, AddServiceMenu},
    {subcode::RemoveMenu, RemoveServiceMenu},
    {subcode::ServiceDialog, ServiceDialog},
    {subcode::ParameterDialog, ParameterDialog},
    {subcode::KeepPortOpen, prnfn::KeepPortOpen},
    {subcode::ReleasePort, prnfn::ReleasePorts},
    {subcode::ResetRibbonLength, ResetRibbon},
    {subcode::DateSupportRule, DateSupportRule},
    {subcode::Alarm, Status},
    {subcode::RibbonLength, RibbonCount},
    {subcode::ServiceOperation, ServiceOperation},
    {subcode::MaxRibbonLength, RibbonLength},
    {subcode::FixedData, FixedData},
    {subcode::Group, Batch},
    {subcode::ServerEntry, prnfn::ServerEntry<kYes>},
    {subcode::Utf8Font, UnicodeFont},
    {subcode::StartUp, FixedAnswer<kYes>},
};
static_assert(InCodeOrder(kCoderFunctions));

}  // namespace

void UseCoderPrinterFunction(DriverOps& ops) { UseTablePrinterFunction<kCoderFunctions>(ops); }
