// The printer-function sub-codes the cab driver answers: one row per sub-code, in code order.
#include <cstring>
#include <initializer_list>
#include <string>

#include "PrinterDrivers/drvcmdscript/CabContent.h"
#include "PrinterDrivers/drvcmdscript/CabDriver.h"
#include "PrinterDrivers/framework/OldBarcodeRecord.h"
#include "PrinterDrivers/framework/PrinterFunctionTable.h"
#include "PrinterDrivers/framework/SessionFunctions.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/dialogs/DriverMenu.h"

namespace {

using prnanswer::kNo;
using prnanswer::kRefused;
using prnanswer::kYes;

constexpr PrnWord kCapabilities = prncap::kOwnParameterDialog | prncap::kContinuousOption | prncap::kDriverBit10 |
                                  prncap::kDateFieldsWithDateSettings | prncap::kPrinterSerial |
                                  prncap::kDateFields | prncap::kCutter;
static_assert(kCapabilities == 0x81546);
constexpr PrnWord kScalableCapabilities = kCapabilities | prncap::kInverse;
static_assert(kScalableCapabilities == 0x8154E);
constexpr PrnWord kSingleImageCapabilities2 = prncap::k2Backgrounds | prncap::k2ShapesAsBitmaps |
                                              prncap::k2NoLinearBarcodes | prncap::k2Gap | prncap::k2FlipLabel;
static_assert(kSingleImageCapabilities2 == 0x41830);
constexpr PrnWord kCapabilities2 = prncap::k2DriverBit30 | prncap::k2Circles | prncap::k2Gap | prncap::k2FlipLabel;
static_assert(kCapabilities2 == 0x40004030);
constexpr PrnWord kDefaultFont = kCabDefaultScalable;
constexpr PrnWord kCounterDigits = 10;
constexpr PrnWord kBitmapMultipliers = 2570;
constexpr PrnWord kSensorKinds = 2, kMediaTypes = 2, kPrintModes = 5;
constexpr PrnWord kDateFieldConverts = 2;
constexpr PrnWord kAllNoticesFollow = static_cast<PrnWord>(-1);
constexpr int kDefaultGapDots = 20;
constexpr int kSpacingBase = 400;
constexpr int kCutRequestCode = 18;
constexpr int kReflectiveSensing = 2;
constexpr const char* kDriverName = "DRVCMDSCRIPT";
// The printer's immediate command that cancels every job it holds.
constexpr char kCancelJobs[] = "\x1bt";

CabState& Z(const PrinterFunctionCall& c) { return State(c.session); }
const CabModelRow& Row(const PrinterFunctionCall& c) { return Z(c).Model(); }
const char* TextOr(PrnWord p, const char* fallback) { return p ? FromPrnWord<const char>(p) : fallback; }
PrnWord Bool(bool b) { return b ? kYes : kNo; }
bool ScalableFontNumber(int n) { return CabIsFont(n) && CabFontOf(n).kind == CabFontKind::Scalable; }

PrnWord PrinterName(const PrinterFunctionCall& c) {
  if (c.parameter) std::strcpy(FromPrnWord<char>(c.parameter), kDriverName);
  Z(c).driverName = kDriverName;
  return PrnWord(std::strlen(kDriverName));
}
PrnWord Capabilities(const PrinterFunctionCall& c) {
  const bool scalable = ScalableFontNumber(Z(c).lastFont);
  Z(c).lastFont = 0;
  return scalable ? kScalableCapabilities : kCapabilities;
}
PrnWord SpeedSteps(const PrinterFunctionCall& c) { return PrnWord(Row(c).speedLow | (Row(c).speedHigh << 8)); }
PrnWord DarknessSteps(const PrinterFunctionCall& c) { return PrnWord(Row(c).darknessLow | (Row(c).darknessHigh << 8)); }
PrnWord EanOnly(const PrinterFunctionCall& c) {
  const auto type = bartype::Code(c.parameter);
  return Bool(type == bartype::Ean13 || type == bartype::Ean8);
}
PrnWord ScalableFont(const PrinterFunctionCall& c) {
  Z(c).lastFont = int(c.parameter);
  return Bool(ScalableFontNumber(int(c.parameter)));
}
constexpr int kGreyedBarcodeItems[] = {105, 106, 107, 113, 116, 117, 119, 120, 124};
PrnWord BarcodeMenu(const PrinterFunctionCall& c) {
  for (int id : kGreyedBarcodeItems) EnableDriverMenuItem(c.parameter, id, false);
  return kNo;
}
PrnWord CounterRecord(const PrinterFunctionCall& c) {
  CabState& z = Z(c);
  z.nextCounter = true;
  if (const auto* words = FromPrnWord<const PrnWord>(c.parameter))
    for (int i = 0; i < 4; ++i) z.counterNotice.words[i] = words[i];
  return kNo;
}
constexpr int kFirstWidthItem = 306, kLastWidthItem = 340;
PrnWord WidthMenu(const PrinterFunctionCall& c) {
  if (const auto* record = FromPrnWord<const PRNIO_MENUVALUE>(c.parameter))
    for (int id = kFirstWidthItem; id <= kLastWidthItem; ++id) EnableDriverMenuItem(record->menu, id, true);
  return kNo;
}
PrnWord CharStep(const PrinterFunctionCall& c) {
  const auto* words = FromPrnWord<const PrnWord>(c.parameter);
  return words ? words[4] - kSpacingBase : kNo;
}
PrnWord PaperSize(const PrinterFunctionCall& c) {
  CabState& z = Z(c);
  z.labelLength = int(c.parameter & 0xFFFF);
  z.labelWidth = int((c.parameter >> 16) & 0xFFFF);
  if (z.settings.keepHeight && z.yOffset > 0) z.labelLength -= z.yOffset;
  return kNo;
}
PrnWord DriverParameters(const PrinterFunctionCall& c) {
  Z(c).parameterText = TextOr(c.parameter, "");
  CabApply(Z(c), c.session);
  return kNo;
}
PrnWord PortText(const PrinterFunctionCall& c) {
  Z(c).portName = TextOr(c.parameter, "");
  return kNo;
}
PrnWord BarcodeRecord(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<tagOLD_LABEL_BARCODE>(c.parameter)) {
    const int type = record->barType;
    if (type == bartype::Codabar || type == bartype::Code39 || type == bartype::Interleaved25) record->ratio = 201;
    Z(c).barcodeRatioCode = record->ratio;
  }
  return kYes;
}
PrnWord SetupPrinterInfo(const PrinterFunctionCall& c) {
  if (const auto* info = FromPrnWord<const tagPRINTERINFO>(c.parameter)) Z(c).continuous = info->continuous != 0;
  return kNo;
}
PrnWord JobDriverText(const PrinterFunctionCall& c) {
  CabState& z = Z(c);
  z.definition = z.firstLabel;
  if (z.definition) std::fill(std::begin(z.calls), std::end(z.calls), 0), z.graphics = 0;
  return kNo;
}
PrnWord ExtraBarcodeData(const PrinterFunctionCall&) { return kYes; }
PrnWord StyleMenu(const PrinterFunctionCall& c) {
  const auto* record = FromPrnWord<const PRNIO_MENUVALUE>(c.parameter);
  Z(c).nextCounter = false;
  if (!record) return kYes;
  const int font = int(record->value);
  const bool scalable = ScalableFontNumber(font);
  const PrnWord menu = record->menu;
  auto off = [&](int id) {
    CheckDriverMenuItem(menu, id, false);
    EnableDriverMenuItem(menu, id, false);
  };
  if (!scalable) {
    off(4098), off(4104), off(4100);
  } else {
    EnableDriverMenuItem(menu, 4096, true);
    EnableDriverMenuItem(menu, 4104, true);
    if (CabFontOf(font).bold) EnableDriverMenuItem(menu, 4098, true);
    else off(4098);
    EnableDriverMenuItem(menu, 4100, true);
  }
  off(4352), off(4354);
  return kYes;
}
PrnWord VectorLimits(const PrinterFunctionCall& c) {
  if (auto* p = FromPrnWord<PrnWord>(c.parameter)) *p = kAllNoticesFollow;
  return kNo;
}
PrnWord FontMultipliers(const PrinterFunctionCall& c) {
  const int font = Z(c).lastFont;
  return CabIsFont(font) && CabFontOf(font).kind == CabFontKind::Bitmap ? kBitmapMultipliers : kNo;
}
// Sets the session's abort: the label being written is dropped, the printer told to cancel
// the jobs it holds (ESC "t"), and nothing more goes out.
PrnWord Abort(const PrinterFunctionCall& c) {
  CabState& z = Z(c);
  z.pending.clear();
  if (c.session->port && !z.abort && !OutputFailed(&z.out))
    SessionWritePortLatched(kCancelJobs, int(sizeof kCancelJobs - 1), &z.out);
  z.abort = true;
  z.copies = 0;
  z.out.cancelled = 1;
  return kNo;
}
PrnWord Sensor(const PrinterFunctionCall& c) {
  Z(c).sensing = int(c.parameter) == kReflectiveSensing ? kReflectiveSensing : 1;
  return kYes;
}
PrnWord Ribbon(const PrinterFunctionCall& c) {
  Z(c).ribbon = int(c.parameter);
  return kNo;
}
PrnWord VariableField(const PrinterFunctionCall& c) {
  Z(c).nextVariable = true;
  Z(c).variableName = TextOr(c.parameter, "");
  return kYes;
}
PrnWord KeepFont(const PrinterFunctionCall& c) {
  Z(c).lastFont = int(c.parameter);
  return kNo;
}
PrnWord AddonData(const PrinterFunctionCall& c) {
  Z(c).addOn = TextOr(c.parameter, "");
  return kYes;
}
PrnWord FieldMask(const PrinterFunctionCall& c) {
  Z(c).pattern = TextOr(c.parameter, "");
  return kNo;
}
PrnWord Capabilities2(const PrinterFunctionCall& c) {
  return Z(c).settings.singleImage ? kSingleImageCapabilities2 : kCapabilities2;
}
PrnWord Palette(const PrinterFunctionCall& c) { return Row(c).twoSided ? BlackPalette(c) : kNo; }
PrnWord MediaType(const PrinterFunctionCall& c) {
  Z(c).mediaType = int(c.parameter);
  return kNo;
}
PrnWord PrintMode(const PrinterFunctionCall& c) {
  Z(c).printMode = int(c.parameter);
  return kNo;
}
PrnWord SetSpeed(const PrinterFunctionCall& c) {
  if (auto* words = FromPrnWord<PrnWord>(c.parameter)) words[0] = CabSpeedOfIndex(int(words[0]));
  return kYes;
}
PrnWord ReadSpeed(const PrinterFunctionCall& c) {
  if (auto* words = FromPrnWord<PrnWord>(c.parameter)) words[0] = CabIndexOfSpeed(int(words[0]));
  return kYes;
}
PrnWord BitmapPalette(const PrinterFunctionCall& c) {
  Z(c).palette = c.parameter;
  return kNo;
}
PrnWord UpsideDown(const PrinterFunctionCall& c) {
  Z(c).upsideDown = (c.parameter & 0xFF) != 0;
  return kYes;
}
bool AddEntries(PrnWord list, std::initializer_list<const char*> texts) {
  for (const char* text : texts)
    if (!AddDriverListEntry(list, text)) return false;
  return true;
}
PrnWord MediaTypeList(const PrinterFunctionCall& c) {
  if (!AddEntries(c.parameter, {" ", "Thermal Transfer"})) return kNo;
  return !Row(c).directThermal || AddEntries(c.parameter, {"Direct Thermal"}) ? kYes : kNo;
}
PrnWord PrintModeList(const PrinterFunctionCall& c) {
  return Bool(AddEntries(c.parameter, {" ", "Tear off", "Peel off", "Smart Backfeed", "Discard Label Position",
                                       "Smart Backfeed + Discard Label Position"}));
}
PrnWord SensorList(const PrinterFunctionCall& c) {
  return Bool(AddEntries(c.parameter, {" ", "Gap", "Reflective at bottom"}));
}
PrnWord FieldName(const PrinterFunctionCall& c) {
  Z(c).fieldName = TextOr(c.parameter, "");
  return kYes;
}
PrnWord CodePage(const PrinterFunctionCall& c) {
  Z(c).codePage = int(c.parameter & 0xFF);
  return kNo;
}
PrnWord FirstLabel(const PrinterFunctionCall& c) {
  Z(c).firstLabel = c.parameter != 0;
  return kYes;
}
PrnWord DefaultGap(const PrinterFunctionCall& c) { return PrnWord(Z(c).Units(kDefaultGapDots)); }
PrnWord Gap(const PrinterFunctionCall& c) {
  Z(c).gapDots = Z(c).Dots(int(c.parameter));
  return kYes;
}
PrnWord ParameterWords(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<PrnWord>(c.parameter)) *record = ToPrnWord(CabOptionWords());
  return kYes;
}
PrnWord DateField(const PrinterFunctionCall& c) {
  return CabDatePlaceholders(TextOr(c.parameter, "")) ? kDateFieldConverts : kRefused;
}
PrnWord MetricPointer(const PrinterFunctionCall& c) {
  Z(c).metricPointer = c.parameter != 0;
  return kNo;
}
PrnWord ParameterDialog(const PrinterFunctionCall& c) {
  return CabParamsRequest(c.session, FromPrnWord<const PRNIO_DRIVERPARAMS>(c.parameter));
}
PrnWord ReleasePort(const PrinterFunctionCall& c) {
  Z(c).Flush();
  return SessionReleasePorts(c.session);
}
PrnWord PageSide(const PrinterFunctionCall& c) {
  CabState& z = Z(c);
  if (!Row(c).twoSided) {
    z.secondSide = false;
    return kNo;
  }
  z.secondSide = c.parameter != 0;
  if (z.secondSide) z.twoSidedLabel = true;
  return kYes;
}
PrnWord Offsets(const PrinterFunctionCall& c) {
  Z(c).xOffset = int(std::int16_t(c.parameter & 0xFFFF));
  Z(c).yOffset = int(std::int16_t((c.parameter >> 16) & 0xFFFF));
  return kNo;
}
PrnWord CutRequest(const PrinterFunctionCall& c) {
  const auto* words = FromPrnWord<const PrnWord>(c.parameter);
  if (!words || words[0] != kCutRequestCode) return kNo;
  Z(c).cutRequest = true;
  Z(c).cutRequestPointer = words[1] != 0;
  return kYes;
}
PrnWord KeepHeight(const PrinterFunctionCall& c) { return Bool(Z(c).settings.keepHeight); }
PrnWord ClipRect(const PrinterFunctionCall& c) {
  CabState& z = Z(c);
  if (const auto* r = FromPrnWord<const PrnRect>(c.parameter)) {
    z.clip = *r;
    z.hasClip = true;
  }
  return kYes;
}
PrnWord CutAtStart(const PrinterFunctionCall& c) {
  Z(c).cutAtStart = c.parameter != 0;
  return kYes;
}

constexpr PrinterFunctionRow kCabFunctions[] = {
    {subcode::PrinterName, PrinterName},
    {subcode::Capabilities, Capabilities},
    {subcode::SpeedSteps, SpeedSteps},
    {subcode::DarknessSteps, DarknessSteps},
    {subcode::DefaultFont, FixedAnswer<kDefaultFont>},
    {subcode::ServerFunction, prnfn::Server<kNo>},
    {subcode::OcrFont, EanOnly},
    {subcode::ScalableFont, ScalableFont},
    {subcode::BarcodeMenu, BarcodeMenu},
    {subcode::CounterRecord, CounterRecord},
    {subcode::CounterDigits, FixedAnswer<kCounterDigits>},
    {subcode::Query20, FixedAnswer<kYes>},
    {subcode::WidthMenu, WidthMenu},
    {subcode::CharStep, CharStep},
    {subcode::PaperSize, PaperSize},
    {subcode::DriverParameters, DriverParameters},
    {subcode::PortText, PortText},
    {subcode::UpperCaseFont, EanOnly},
    {subcode::BarcodeRecord, BarcodeRecord},
    {subcode::SetupPrinterInfo, SetupPrinterInfo},
    {subcode::JobDriverText, JobDriverText},
    {subcode::Query39, FixedAnswer<kYes>},
    {subcode::IncludeCheckDigit, ExtraBarcodeData},
    {subcode::StyleMenu, StyleMenu},
    {subcode::VectorLimits, VectorLimits},
    {subcode::FontMultipliers, FontMultipliers},
    {subcode::TextRecord, FixedAnswer<kYes>},
    {subcode::DriverAligns, FixedAnswer<kYes>},
    {subcode::AbortOutput, Abort},
    {subcode::Query59, FixedAnswer<kSensorKinds>},
    {subcode::Sensor, Sensor},
    {subcode::Query62, FixedAnswer<kYes>},
    {subcode::RibbonSaver, FixedAnswer<kYes>},
    {subcode::RibbonSaverSwitch, Ribbon},
    {subcode::VariableField, VariableField},
    {subcode::HasSpacing, FixedAnswer<kYes>},
    {subcode::SmallestSpacing, KeepFont},
    {subcode::AddonWithMain, FixedAnswer<kYes>},
    {subcode::AddonData, AddonData},
    {subcode::FieldMask, FieldMask},
    {subcode::Capabilities2, Capabilities2},
    {subcode::Palette, Palette},
    {subcode::MediaTypeCount, FixedAnswer<kMediaTypes>},
    {subcode::PrintModeCount, FixedAnswer<kPrintModes>},
    {subcode::MediaType, MediaType},
    {subcode::PrintMode, PrintMode},
    {subcode::SetSpeed, SetSpeed},
    {subcode::ReadSpeed, ReadSpeed},
    {subcode::FieldPrints, FixedAnswer<kYes>},
    {subcode::BitmapPalette, BitmapPalette},
    {subcode::PrintUpsideDown, UpsideDown},
    {subcode::MediaTypeList, MediaTypeList},
    {subcode::OlderSeries, FixedAnswer<kYes>},
    {subcode::PrintModeList, PrintModeList},
    {subcode::SensorList, SensorList},
    {subcode::FieldName, FieldName},
    {subcode::CountryCode, CodePage},
    {subcode::FirstPass, FirstLabel},
    {subcode::DefaultGap, DefaultGap},
    {subcode::Adjust1, Gap},
    {subcode::ParameterWords, ParameterWords},
    {subcode::DateField, DateField},
    {subcode::NewCommand, MetricPointer},
    {subcode::ParameterDialog, ParameterDialog},
    {subcode::KeepPortOpen, prnfn::KeepPortOpen},
    {subcode::ReleasePort, ReleasePort},
    {subcode::PageSide, PageSide},
    {subcode::PaperMargins, Offsets},
    {subcode::Alarm, FixedAnswer<kRefused>},
    {subcode::ServiceOperation, CutRequest},
    {subcode::MediaGap, KeepHeight},
    {subcode::NegativeBitmaps, FixedAnswer<kYes>},
    {subcode::ServerEntry, prnfn::ServerEntry<kYes>},
    {subcode::FieldRect, ClipRect},
    {subcode::CutAtStartSupport, FixedAnswer<kYes>},
    {subcode::CutAtStart, CutAtStart},
    {subcode::StartUp, FixedAnswer<kYes>},
};
static_assert(InCodeOrder(kCabFunctions), "the cab function rows must stay in code order");

}  // namespace

void UseCabPrinterFunction(DriverOps& ops) { UseTablePrinterFunction<kCabFunctions>(ops); }
