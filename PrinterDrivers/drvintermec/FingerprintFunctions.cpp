// The printer functions of the Fingerprint driver: one row per sub-code, in code order.
#include <algorithm>
#include <cstring>

#include "PrinterDrivers/drvintermec/FingerprintDriver.h"
#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/OldBarcodeRecord.h"
#include "PrinterDrivers/framework/dialogs/DriverMenu.h"
#include "PrinterDrivers/textprinter/TextPrinterFunctions.h"

namespace {

using prnanswer::kNo;
using prnanswer::kYes;

// Answers the engine's numbered printer queries for this driver: kFunctions pairs each sub-code
// with a handler or a fixed answer, and FpFunctions hands the table out. A handler gets one
// machine word, c.parameter, and reads it as a number, a menu, a list or a pointer to a block that
// it may rewrite in place. Z reaches the session's state and M its printer model, so most answers
// turn on whether the model is an AutoLabel one. Values stored here, such as mediaType, paperType,
// labelTaken and the label adjusts, are read later when the job in FingerprintJob.cpp writes its
// setup lines.
constexpr PrnWord kNoModelCapabilities = prncap::kOwnParameterDialog;
constexpr PrnWord kShared = prncap::kOwnParameterDialog | prncap::kDriverBit10 | prncap::kDateFieldsWithDateSettings |
                            prncap::kBarcodeDateFields | prncap::kPrinterSerial | prncap::kMultiLineText |
                            prncap::kInverse;
// The two families differ only in the ITF and cutter bits: 0x825EA less 0x805E8 is 0x2002.
constexpr PrnWord kFingerprintCapabilities = kShared | prncap::kItf | prncap::kCutter;
constexpr PrnWord kAutoLabelCapabilities = kShared;
// The asserts pin the composed words, so a changed flag in Capabilities.h stops the build instead
// of silently altering what the engine is told.
static_assert(kNoModelCapabilities == 0x80000);
static_assert(kFingerprintCapabilities == 0x825EA);
static_assert(kAutoLabelCapabilities == 0x805E8);
constexpr char kAutoLabelName[] = "AUTOLAB";
constexpr std::size_t kFamilyNameChars = 40;
constexpr PrnWord kOcrFont = 137;
constexpr PrnWord kLongestCounter = 50, kCounters = 8, kLargestSpacing = 100, kDriverAligns = 2, kPrintModes = 3;
// Size codes run from 400, so 75 of them end at 474; PointSizes uses this both as table length and
// as its answer.
constexpr PrnWord kSizeCount = 75;
constexpr PrnWord kFpMediaTypes = 5, kAlMediaTypes = 2, kFpDarkness = 6, kAlDarkness = 35;
constexpr PrnWord kRfidBlock = 2, kRfidLimits = 0xC0000, kAlarm = -1;
// The highest speed that fits in one byte. Models whose top speed is 256 or more have their whole
// range shifted down so that the top lands here.
constexpr int kEngineTop = 255;
constexpr int kGreyedAlways[] = {118, 100, 120};
constexpr int kGreyedAutoLabel[] = {111, 112, 114, 109, 110, 105, 106};
constexpr int kStyleItems[] = {4096, 4098, 4100, 4104, 4352, 4354};
constexpr int kFirstWidthItem = 301, kLastWidthItem = 308;
constexpr PrnWord kEpcGen2 = 48;
constexpr PrnWord kAlVariableKinds[] = {1, 2, 11};

// Can be null, so handlers that use it directly test it first.
FpState* Z(const PrinterFunctionCall& c) { return FpOf(c.session); }
// Sub-code 33: the record kept for the layer, and its bar type for the barcode height (the
// record itself lives only for the call).
PrnWord BarcodeRecord(const PrinterFunctionCall& c) {
  // Only the type number is copied out, because BarcodeRecord's pointer must not be followed after
  // the call; a null record resets the type to 0.
  if (FpState* z = Z(c)) {
    const auto* record = FromPrnWord<const tagOLD_LABEL_BARCODE>(c.parameter);
    z->barcodeRecordType = record ? int(record->barType) : 0;
  }
  return tpfn::StoreWord<&TextPrinterState::fieldRecord>(c);
}
// Gives callers a model without a null check: with no session state they get one shared default
// model. Otherwise it is a reference to the live model, so a change made by LabelAdjust shows at
// once.
const FpModel& M(const PrinterFunctionCall& c) {
  static const FpModel none{};
  const FpState* z = Z(c);
  return z ? z->model : none;
}
bool AutoLabelModel(const PrinterFunctionCall& c) { return M(c).autoLabel; }

PrnWord PrinterName(const PrinterFunctionCall& c) {
  auto* out = FromPrnWord<char>(c.parameter);
  if (!out) return kYes;
  // The module name is cut to 40 characters. With its closing zero the copy below can write 41
  // bytes, which is the least the caller's buffer must hold.
  const std::string name = AutoLabelModel(c) ? kAutoLabelName : DriverModuleName().substr(0, kFamilyNameChars);
  std::memcpy(out, name.c_str(), name.size() + 1);
  return kYes;
}
PrnWord Capabilities(const PrinterFunctionCall& c) {
  const FpState* z = Z(c);
  // Before a model is chosen only the bit for the driver's own parameter dialog is reported.
  if (!z || !z->hasModel) return kNoModelCapabilities;
  // The model's own bits are ORed in: they can add a capability to the family's set but cannot
  // take one away.
  return (z->model.autoLabel ? kAutoLabelCapabilities : kFingerprintCapabilities) | PrnWord(z->model.capabilities);
}
// The engine's characters 5 to 25 as the printer's.
PrnWord ConvertSpecial(const PrinterFunctionCall& c) {
  auto* text = FromPrnWord<char>(c.parameter);
  // Works in place, one byte for one byte, so the text keeps its length. A null pointer ends the
  // loop at once, and codes with no branch below, such as 9, 10 and 13, stay as they are.
  for (; text && *text; ++text) {
    const int b = static_cast<unsigned char>(*text);
    // Codes 14 to 19 become the digits 0 to 5, so 16 gives '0' + 2 = '2'. In Latin-1, 0xB0 is the
    // degree sign and 0xB9, 0xB2 and 0xB3 are the superscripts 1, 2 and 3.
    if (b == 5 || b == 7) *text = '+';
    else if (b == 6 || b == 8) *text = '-';
    else if (b == 11 || b == 12) *text = '6';
    else if (b >= 14 && b <= 19) *text = char('0' + b - 14);
    else if (b == 20) *text = char(0xB0);
    else if (b == 21) *text = char(0xB9);
    else if (b == 22) *text = char(0xB2);
    else if (b == 23) *text = char(0xB3);
    else if (b == 24 || b == 25) *text = '4';
  }
  return kNo;
}
// Packs the speed range into one word, highest speed in the high byte and lowest in the low byte:
// 10 and 2 give 10 * 256 + 2 = 2562.
PrnWord SpeedSteps(const PrinterFunctionCall& c) {
  const FpModel& m = M(c);
  if (m.speedHigh >= 256) {
    // A top speed of 256 or more would overflow its byte, so the range is moved down to end at
    // 255. With 100 to 300 the low end becomes 100 - 300 + 255 = 55 and the answer 0xFF37; a low
    // end below zero is reported as 0. DefaultSpeed, SetSpeed, ReadSpeed and the job's
    // PrinterSpeed must use the same shift.
    const int low = m.speedLow - m.speedHigh + kEngineTop;
    return low < 0 ? 0xFF00 : 0xFF00 + low;
  }
  return m.speedHigh * 256 + m.speedLow;
}
// Same packing as SpeedSteps, highest in the high byte, but without any shift.
PrnWord DarknessSteps(const PrinterFunctionCall& c) { return M(c).darkHigh * 256 + M(c).darkLow; }
PrnWord DefaultFont(const PrinterFunctionCall& c) { return M(c).defaultFont; }
// Only the low 16 bits carry the font number; whatever is in the upper bits is ignored.
PrnWord OcrFont(const PrinterFunctionCall& c) { return (c.parameter & 0xFFFF) == kOcrFont ? kYes : kNo; }
PrnWord BarcodeMenu(const PrinterFunctionCall& c) {
  const PrnWord menu = c.parameter & 0xFFFF;
  // These items are greyed for both families; an AutoLabel model loses the seven further ones
  // below as well.
  for (int id : kGreyedAlways) EnableDriverMenuItem(menu, id, false);
  if (AutoLabelModel(c))
    for (int id : kGreyedAutoLabel) EnableDriverMenuItem(menu, id, false);
  return kNo;
}
PrnWord StyleMenu(const PrinterFunctionCall& c) {
  // StyleMenu serves two rows, DefaultSpacing and StyleMenu, and the serial count restarts on
  // either, even when no menu record is passed.
  TP(c.session).nextSerial = 0;
  if (auto* record = FromPrnWord<const PRNIO_MENUVALUE>(c.parameter))
    for (int id : kStyleItems) EnableDriverMenuItem(record->menu, id, false);
  return kNo;
}
PrnWord WidthMenu(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<const PRNIO_MENUVALUE>(c.parameter))
    for (int id = kFirstWidthItem; id <= kLastWidthItem; ++id) EnableDriverMenuItem(record->menu, id, true);
  return kNo;
}
PrnWord CharSpacing(const PrinterFunctionCall& c) {
  // The parameter points at three 32-bit integers in a row: size code, font number and a third
  // value that counts from 300.
  const auto* block = FromPrnWord<const std::int32_t>(c.parameter);
  const FpState* z = Z(c);
  if (!block || !z) return kNo;
  const int size = block[0], font = block[1], third = block[2];
  // Fonts from 159 up are accepted for any model, those from 129 only below the model's fontLimit;
  // others get kNo.
  const bool known = (font >= 159) || (font > 128 && font < z->model.fontLimit);
  // Both codes are taken back to their base before multiplying: size 410 and third value 304 give
  // 10 * 4 = 40.
  return known ? (size - 400) * (third - 300) : kNo;
}
PrnWord PointSizes(const PrinterFunctionCall& c) {
  // Static because the caller is given the table's address and reads it after the call has
  // returned. All sessions share it, which works since each call fills in the same values.
  static unsigned char table[kSizeCount];
  for (int i = 0; i < int(kSizeCount); ++i) table[i] = std::uint8_t(FpPointsOfCode(400 + i));
  // The address goes out through the parameter and the count is the return value, so a null
  // parameter still learns the count.
  if (auto* out = FromPrnWord<PrnWord>(c.parameter)) *out = ToPrnWord(table);
  return kSizeCount;
}
// Must equal the number of entries MediaTypeList adds: two for AutoLabel, five otherwise.
PrnWord MediaTypes(const PrinterFunctionCall& c) { return AutoLabelModel(c) ? kAlMediaTypes : kFpMediaTypes; }
// One handler for several plain settings: the member pointer picks the field. It answers yes even
// when there is no state to store into.
template <int FpState::*Member>
PrnWord Store(const PrinterFunctionCall& c) {
  if (FpState* z = Z(c)) z->*Member = int(c.parameter);
  return kYes;
}
PrnWord DefaultSpeed(const PrinterFunctionCall& c) {
  const FpModel& m = M(c);
  // Puts the default on the same shifted scale as SpeedSteps: with a top of 300, a default of 200
  // becomes 200 - 45 = 155.
  return m.speedHigh >= 256 ? m.speedDefault - (m.speedHigh - kEngineTop) : m.speedDefault;
}
// For the Fingerprint family 6 is the neutral point: FpJobStart turns it into a contrast of 2 * 6
// - 12 = 0%.
PrnWord DefaultDarkness(const PrinterFunctionCall& c) { return AutoLabelModel(c) ? kAlDarkness : kFpDarkness; }
PrnWord FieldName(const PrinterFunctionCall& c) {
  const char* text = FromPrnWord<const char>(c.parameter);
  // A null text clears the stored name, so the one from an earlier field does not linger.
  TP(c.session).extra = text ? text : "";
  return kNo;
}
PrnWord AddonData(const PrinterFunctionCall&) { return kYes; }
PrnWord Function91(const PrinterFunctionCall& c) {
  const FpState* z = Z(c);
  return z && z->hasModel ? PrnWord(z->model.function91) : kNo;
}
// The answer must match the number of entries PaperTypeList adds for the same model.
PrnWord PaperTypes(const PrinterFunctionCall& c) { return M(c).thermalTransfer ? 2 : 1; }
// Sub-code 103: the engine's speed to the printer's; 104 back.
PrnWord SetSpeed(const PrinterFunctionCall& c) {
  // The speed is both input and output: the caller's integer is overwritten with the converted
  // value.
  auto* v = FromPrnWord<std::int32_t>(c.parameter);
  const FpModel& m = M(c);
  if (!v) return kNo;
  // AutoLabel speeds travel in tenths, and 0 stands for the lowest speed: 0 with speedLow 4
  // becomes 40.
  if (m.autoLabel) {
    *v = (*v ? *v : m.speedLow) * 10;
  } else {
    // Undoes the shift of SpeedSteps: with a top of 300, 255 becomes 255 + 45 = 300. The cap that
    // follows keeps a larger input at the model's top speed.
    if (m.speedHigh >= 256) *v += m.speedHigh - kEngineTop;
    *v = std::min<std::int32_t>(*v, m.speedHigh);
  }
  return kYes;
}
PrnWord ReadSpeed(const PrinterFunctionCall& c) {
  auto* v = FromPrnWord<std::int32_t>(c.parameter);
  const FpModel& m = M(c);
  if (!v) return kNo;
  if (m.autoLabel) {
    *v /= 10;
    // The division drops the fraction, so anything from 0 to 9 tenths ends as 0 and is read as the
    // lowest speed.
    if (*v == 0) *v = m.speedLow;
  } else {
    // The reverse of SetSpeed: with a top of 300, 300 becomes 255, while 30 would become -15 and
    // is raised to 0.
    if (m.speedHigh >= 256) *v -= m.speedHigh - kEngineTop;
    *v = std::max<std::int32_t>(*v, 0);
  }
  return kYes;
}
PrnWord SetDarkness(const PrinterFunctionCall& c) {
  auto* v = FromPrnWord<std::int32_t>(c.parameter);
  // Only AutoLabel models scale darkness. For the others the value is left untouched and the
  // answer is kNo.
  if (!v || !AutoLabelModel(c)) return kNo;
  *v = (*v ? *v : M(c).darkLow) * 10;
  return kYes;
}
PrnWord ReadDarkness(const PrinterFunctionCall& c) {
  auto* v = FromPrnWord<std::int32_t>(c.parameter);
  if (!v || !AutoLabelModel(c)) return kNo;
  *v /= 10;
  // Mirrors SetDarkness: a result of 0 after the division stands for the model's lowest darkness.
  if (*v == 0) *v = M(c).darkLow;
  return kYes;
}
// Sub-code 108: the TrueType face of the next text, its inverse byte and style word after it.
PrnWord TrueTypeFont(const PrinterFunctionCall& c) {
  FpState* z = Z(c);
  const char* face = FromPrnWord<const char>(c.parameter);
  // Refused unless the printer's TrueType option is set; the previously stored face and style then
  // stay in place.
  if (!z || !face || !z->printerTrueType) return kNo;
  z->trueTypeFace = face;
  // The block is the face, its zero, one inverse byte and a two-byte style. A five-letter face
  // puts the inverse byte at offset 6 and the style at 7.
  const char* after = face + std::strlen(face) + 1;
  z->trueTypeInverse = after[0] != 0;
  std::uint16_t style = 0;
  // Copied bytewise because the length of the face decides where the style starts, so it may sit
  // on an odd address.
  std::memcpy(&style, after + 1, sizeof style);
  z->trueTypeStyle = style;
  return kYes;
}
PrnWord ServicePanelItem(const PrinterFunctionCall& c) { return FpAddServicePanelItem(c.session, c.parameter); }
PrnWord WebPage(const PrinterFunctionCall& c) { return FpOpenWebPage(c.session); }
PrnWord ParamsPage(const PrinterFunctionCall& c) {
  return FpParamsRequest(c.session, FromPrnWord<const PRNIO_DRIVERPARAMS>(c.parameter));
}
// Answers two rows, PagesPerJob and RfidSupport, from the same option flag.
PrnWord RfidOn(const PrinterFunctionCall& c) { return Z(c) && Z(c)->flags[kOptRf] ? kYes : kNo; }
PrnWord PrintUpsideDown(const PrinterFunctionCall& c) {
  if (FpState* z = Z(c)) z->orientation180 = c.parameter != 0;
  return kYes;
}
PrnWord PaperTypeList(const PrinterFunctionCall& c) {
  // Added first so that the transfer entry, where there is one, precedes the direct one; the job
  // reads paperType 0 as transfer.
  if (M(c).thermalTransfer) AddDriverListEntry(c.parameter, "Thermal Transfer");
  AddDriverListEntry(c.parameter, "Direct Thermal");
  return kYes;
}
PrnWord FingerprintModel(const PrinterFunctionCall& c) { return AutoLabelModel(c) ? kNo : kYes; }
PrnWord SensorChoices(const PrinterFunctionCall& c) {
  // Three entries, as kPrintModes says. The order matters: the last has index 2, the labelTaken
  // value for which the job sends LTS& ON.
  for (const char* t : {" ", "Tear off", "Label Taken Sensor"}) AddDriverListEntry(c.parameter, t);
  return kYes;
}
PrnWord MediaTypeList(const PrinterFunctionCall& c) {
  // Keep the order in step with kMediaTypes in FingerprintJob.cpp, which is indexed by the stored
  // mediaType.
  AddDriverListEntry(c.parameter, "Label (w Gaps)");
  AddDriverListEntry(c.parameter, "Ticket (w Mark)");
  if (!AutoLabelModel(c))
    for (const char* t : {"Fix length strip", "Var length strip", "Ticket (w gaps)"}) AddDriverListEntry(c.parameter, t);
  return kYes;
}
// Sub-code 143: 1 when the printer's clock can print the text's dates.
PrnWord DateField(const PrinterFunctionCall& c) {
  const char* text = FromPrnWord<const char>(c.parameter);
  FpDateConversion d;
  // The conversion is only tried out and its result dropped; a negative return means no. A null
  // text answers yes.
  return text && FpConvertDateEscapes(text, AutoLabelModel(c), &d) < 0 ? kNo : kYes;
}
// Sub-code 147: start and stop adjust, into this session's model only.
PrnWord LabelAdjust(const PrinterFunctionCall& c) {
  if (FpState* z = Z(c)) {
    // Low half is the start adjust and high half the stop adjust, both signed: 0x0005FFFE gives -2
    // and 5. The job treats 0 as not set and may then use startPosition or stopPosition.
    z->model.startAdjust = std::int16_t(c.parameter & 0xFFFF);
    z->model.stopAdjust = std::int16_t((c.parameter >> 16) & 0xFFFF);
  }
  return kNo;
}
PrnWord AutoLabelOnly(const PrinterFunctionCall& c) { return AutoLabelModel(c) ? kYes : kNo; }
PrnWord TagTypes(const PrinterFunctionCall& c) {
  // This entry carries an explicit value, kEpcGen2, along with its text.
  AddDriverListEntry(c.parameter, "EPC Class 1 Generation 2", kEpcGen2);
  return kYes;
}
PrnWord RfidEncode(const PrinterFunctionCall& c) { return FpRfidTag(c.session, c.parameter); }
PrnWord RfidSettings(const PrinterFunctionCall& c) { return FpRfidRequest(c.session, c.parameter); }
PrnWord VariablesFor(const PrinterFunctionCall& c) {
  if (!AutoLabelModel(c)) return kNo;
  // Only the listed kinds are accepted, and only for AutoLabel models; a new kind needs just an
  // entry in kAlVariableKinds.
  return std::find(std::begin(kAlVariableKinds), std::end(kAlVariableKinds), c.parameter) != std::end(kAlVariableKinds)
             ? kYes
             : kNo;
}

// Names of sub-codes and handlers do not always agree, so follow the pairing: MediaTypeList is
// answered by PaperTypeList, SensorList by MediaTypeList and PrintModeList by SensorChoices.
// Likewise Sensor stores mediaType, MediaType stores paperType and PrintMode stores labelTaken.
constexpr PrinterFunctionRow kFunctions[] = {
    {subcode::PrinterName, PrinterName},
    {subcode::Capabilities, Capabilities},
    {subcode::ConvertSpecialChars, ConvertSpecial},
    {subcode::SpeedSteps, SpeedSteps},
    {subcode::DarknessSteps, DarknessSteps},
    {subcode::DefaultFont, DefaultFont},
    {subcode::ServerFunction, tpfn::StoreServer},
    {subcode::RotationCorrection, FixedAnswer<kNo>},
    {subcode::OcrFont, OcrFont},
    {subcode::ScalableFont, FixedAnswer<kNo>},
    {subcode::BarcodeMenu, BarcodeMenu},
    {subcode::CounterRecord, tpfn::CounterAttributes},
    {subcode::CounterDigits, FixedAnswer<kLongestCounter>},
    {subcode::DefaultSpacing, StyleMenu},
    {subcode::LargestHeight, FixedAnswer<kNo>},
    {subcode::LargestWidth, FixedAnswer<kNo>},
    {subcode::Query20, FixedAnswer<kYes>},
    {subcode::PrintOffset, FixedAnswer<kNo>},
    {subcode::PrinterCounters, FixedAnswer<kCounters>},
    {subcode::BitmapsStopCounting, FixedAnswer<kNo>},
    {subcode::WidthMenu, WidthMenu},
    {subcode::CharStep, CharSpacing},
    {subcode::PaperSize, tpfn::PaperSize},
    {subcode::DriverParameters, tpfn::StoreParameterString},
    {subcode::BarcodeRecord, BarcodeRecord},
    {subcode::SetupPrinterInfo, tpfn::StorePrinterInfo},
    {subcode::JobDriverText, tpfn::PreFile},
    {subcode::Query38, tpfn::StoreDriverByte<0>},
    {subcode::InfoDialog, FixedAnswer<kNo>},
    {subcode::IncludeCheckDigit, tpfn::StoreWord<&TextPrinterState::serialGroup>},
    {subcode::StyleMenu, StyleMenu},
    {subcode::FontSizeList, PointSizes},
    {subcode::TextRecord, FixedAnswer<kYes>},
    {subcode::LargestSpacing, FixedAnswer<kLargestSpacing>},
    {subcode::DriverAligns, FixedAnswer<kDriverAligns>},
    {subcode::AbortOutput, tpfn::Cancel},
    {subcode::Query59, MediaTypes},
    {subcode::Sensor, Store<&FpState::mediaType>},
    {subcode::Query62, FixedAnswer<kNo>},
    {subcode::DefaultSpeed, DefaultSpeed},
    {subcode::DefaultDarkness, DefaultDarkness},
    {subcode::FormatVersion, tpfn::StoreDriverHalf<1>},
    {subcode::VariableField, tpfn::VariableName},
    {subcode::AddonWithMain, FixedAnswer<kYes>},
    {subcode::AddonSelf, FixedAnswer<kYes>},
    {subcode::AddonData, AddonData},
    {subcode::FieldMask, tpfn::FormatMask},
    {subcode::FixedSizeFont, FixedAnswer<kYes>},
    {subcode::PrinterFontText, FixedAnswer<kYes>},
    {subcode::Capabilities2, Function91},
    // no colours and no second side: answered here, so the layer's own answers stay out
    {subcode::Palette, FixedAnswer<kNo>},
    {subcode::SelectColour, FixedAnswer<kNo>},
    {subcode::MediaTypeCount, PaperTypes},
    {subcode::PrintModeCount, FixedAnswer<kPrintModes>},
    {subcode::MediaType, Store<&FpState::paperType>},
    {subcode::PrintMode, Store<&FpState::labelTaken>},
    {subcode::CheckDigitSupport, FixedAnswer<kYes>},
    {subcode::SetSpeed, SetSpeed},
    {subcode::ReadSpeed, ReadSpeed},
    {subcode::SetDarkness, SetDarkness},
    {subcode::ReadDarkness, ReadDarkness},
    {subcode::TrueTypeFont, TrueTypeFont},
    {subcode::FieldPrints, FixedAnswer<kYes>},
    {subcode::PagesPerJob, RfidOn},
    {subcode::PrintUpsideDown, PrintUpsideDown},
    {subcode::MediaTypeList, PaperTypeList},
    {subcode::OlderSeries, FingerprintModel},
    {subcode::PrintModeList, SensorChoices},
    {subcode::OlderSeriesValue, FixedAnswer<kNo>},
    {subcode::SensorList, MediaTypeList},
    {subcode::FieldName, FieldName},
    {subcode::FirstPass, tpfn::JobMode},
    {subcode::PointSizedHeight, FixedAnswer<kNo>},
    {subcode::ParameterWords, tpfn::HandOutKeywords},
    {subcode::DateField, DateField},
    {subcode::LabelSize, LabelAdjust},
    {subcode::NativeDataMatrix, AutoLabelOnly},
    {subcode::AddMenu, ServicePanelItem},
    {subcode::AddServiceMenu, ServicePanelItem},
    {subcode::ServiceDialog, WebPage},
    {subcode::ParameterDialog, ParamsPage},
    {subcode::KeepPortOpen, tpfn::HostRecord},
    {subcode::ReleasePort, tpfn::ReleasePort},
    {subcode::PageSide, FixedAnswer<kNo>},
    {subcode::BeforeField, tpfn::StoreDriverWord<2>},
    {subcode::DateSupportRule, FixedAnswer<kYes>},
    {subcode::Alarm, FixedAnswer<kAlarm>},
    {subcode::NativeQrCode, FixedAnswer<kNo>},
    {subcode::RfidSupport, RfidOn},
    {subcode::RfidEncode, RfidEncode},
    {subcode::CardTypeList, TagTypes},
    {subcode::RfidBlockSize, FixedAnswer<kRfidBlock>},
    {subcode::RfidLimits, FixedAnswer<kRfidLimits>},
    {subcode::RfidWindow, FixedAnswer<kNo>},
    {subcode::RfidRecord, FixedAnswer<kNo>},
    {subcode::RfidPrePass, RfidSettings},
    {subcode::ServerEntry, tpfn::StoreServerWithUser},
    {subcode::Utf8Font, AutoLabelOnly},
    {subcode::PrinterVariablesFor, VariablesFor},
    {subcode::StartUp, FixedAnswer<kYes>},
};
// A row added out of code order fails the build here.
static_assert(InCodeOrder(kFunctions));

}  // namespace

// The table is static and stays the driver's own; count is written without a test, so it must not
// be null.
const PrinterFunctionRow* FpFunctions(std::size_t* count) {
  *count = std::size(kFunctions);
  return kFunctions;
}
