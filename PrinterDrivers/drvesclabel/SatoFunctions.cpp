// The printer functions of the Sato driver: one row per sub-code, in code order.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "PrinterDrivers/drvesclabel/SatoDriver.h"
#include "PrinterDrivers/framework/OldBarcodeRecord.h"
#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/dialogs/DriverMenu.h"
#include "PrinterDrivers/textprinter/TextPrinterFunctions.h"

namespace {

using prnanswer::kNo;
using prnanswer::kYes;

// What every model adds to its own capability bits.
constexpr PrnWord kSatoCapabilities = prncap::kOwnParameterDialog | prncap::kContinuousOption |
                                      prncap::kDriverBit10 | prncap::kPrinterSerial | prncap::kMultiLineText;
static_assert(kSatoCapabilities == 0x81460);
constexpr char kPrinterName[] = "Sato";
constexpr PrnWord kOcrFontA = 103, kOcrFontB = 104;
constexpr PrnWord kManyCounterDigits = 99, kFewCounterDigits = 8;
constexpr PrnWord kDefaultSpacing = 5;
constexpr PrnWord kLargestSpacing = 100;
constexpr PrnWord kFieldPrints = 2;
constexpr PrnWord kSensorChoices = 3, kTwoChoices = 2;
constexpr PrnWord kNoAlarm = -1;
constexpr int kSmallestVectorDots = 24, kLargestVectorDots = 999;
constexpr int kFamilyOld = 1;
constexpr int kFirstWidthItem = 301, kLastWidthItem = 308;
constexpr int kFirstVectorItem = 106, kLastVectorItem = 115;
constexpr int kFirstFixedFont = 100, kLastMagnifiedFont = 115, kLastFixedFont = 119;
constexpr std::int32_t kFixedFontLimit = 16462;  // the scalable code fixed fonts fall back to
constexpr std::int32_t kSingleWidth = 301, kSingleHeight = 351;
constexpr int kWidthBase = 300, kSpacingBase = 400;
constexpr int kTallestBarDots = 600;
constexpr PrnWord kPrinterDates = 2, kEngineDates = -1;
constexpr int kVectorStyleItems[] = {4096, 4098, 4100, 4104};
constexpr const char* kPrintModes[] = {"DirectThermal", "ThermalTransfer"};
constexpr const char* kBackfeeds[] = {"No backfeed", "Backfeed"};
constexpr const char* kSensors[] = {"No Sensor", "Reflective", "Transmissive"};

const SatoModel& M(const PrinterFunctionCall& c) { return SelectedSatoModel(c.session); }
int CallUnits(const PrinterFunctionCall& c, int dots) { return DotsToActual(dots, c.session); }

PrnWord PrinterName(const PrinterFunctionCall& c) {
  if (auto* out = FromPrnWord<char>(c.parameter)) std::memcpy(out, kPrinterName, sizeof kPrinterName);
  return kYes;
}
PrnWord Capabilities(const PrinterFunctionCall& c) {
  const SatoState* z = SatoOf(c.session);
  if (!z || z->selectedModel < 0) return kNo;
  return PrnWord(SatoModels()[std::size_t(z->selectedModel)].capabilities) | kSatoCapabilities;
}
PrnWord SpeedSteps(const PrinterFunctionCall& c) { return M(c).speedHigh * 256 + M(c).speedLow; }
PrnWord DarknessSteps(const PrinterFunctionCall& c) { return M(c).darkHigh * 256 + M(c).darkLow; }
PrnWord DefaultFont(const PrinterFunctionCall& c) { return M(c).defaultFont; }
PrnWord OcrFont(const PrinterFunctionCall& c) {
  const PrnWord font = c.parameter & 0xFFFF;
  return font == kOcrFontA || font == kOcrFontB ? kYes : kNo;
}
PrnWord ScalableFont(const PrinterFunctionCall& c) { return SatoIsVectorFont(M(c), int(c.parameter)) ? kYes : kNo; }
PrnWord NotScalableFont(const PrinterFunctionCall& c) { return ScalableFont(c) ? kNo : kYes; }
PrnWord SelectModel(const PrinterFunctionCall& c) {
  M(c);
  return kNo;
}
PrnWord CounterDigits(const PrinterFunctionCall& c) { return M(c).kind ? kManyCounterDigits : kFewCounterDigits; }
// The largest vector size in label units; 1000 or more counts as 999, scalable.
int LargestVectorUnits(const PrinterFunctionCall& c) {
  const int units = CallUnits(c, M(c).largestVector);
  return units >= 1000 ? SatoSizeCode(units) : units;
}
PrnWord LargestHeight(const PrinterFunctionCall& c) { return LargestVectorUnits(c); }
PrnWord LargestWidth(const PrinterFunctionCall& c) {
  if (M(c).family == kFamilyOld) return kNo;
  return CallUnits(c, M(c).largestVector) * 100 / 275;
}
PrnWord PrintOffset(const PrinterFunctionCall& c) {
  const int free = M(c).maxWidth - int(c.parameter);
  if (M(c).centred) return free > 0 ? free / 2 : 0;
  return free > 0 ? free : 0;
}
PrnWord PrinterCounters(const PrinterFunctionCall& c) {
  const int limit = M(c).family == kFamilyOld ? 4 : 8;
  if (SatoState* z = SatoOf(c.session))
    z->optimisationOff = int(c.parameter) + 1 > limit ? true : z->wordsOptimisationOff;
  return limit;
}
PrnWord BitmapsStopCounting(const PrinterFunctionCall& c) { return M(c).family == kFamilyOld ? kYes : kNo; }
PrnWord VectorLimits(const PrinterFunctionCall& c) {
  auto* words = FromPrnWord<std::int32_t>(c.parameter);
  if (!words) return kNo;
  const int low = CallUnits(c, kSmallestVectorDots);
  const int high = CallUnits(c, std::min(M(c).largestVector, kLargestVectorDots));
  words[0] = words[1] = std::int32_t(low | (high << 16));
  return kYes;
}
PrnWord SensorQuery(const PrinterFunctionCall& c) { return M(c).sensorChoice ? kSensorChoices : kNo; }
PrnWord DefaultSensor(const PrinterFunctionCall& c) { return M(c).sensorChoice ? kTwoChoices : kNo; }
PrnWord PrintModeCount(const PrinterFunctionCall& c) { return M(c).printModeChoice ? kTwoChoices : kNo; }
PrnWord BackfeedCount(const PrinterFunctionCall& c) { return M(c).backfeedChoice ? kTwoChoices : kNo; }
PrnWord HasPrintMode(const PrinterFunctionCall& c) { return M(c).printModeChoice ? kYes : kNo; }
PrnWord HasBackfeed(const PrinterFunctionCall& c) { return M(c).backfeedChoice ? kYes : kNo; }
template <int SatoState::*Member>
PrnWord SetValue(const PrinterFunctionCall& c) {
  if (SatoState* z = SatoOf(c.session)) z->*Member = int(c.parameter);
  return kYes;
}
PrnWord RightJustifyWidth(const PrinterFunctionCall& c) {
  if (SatoState* z = SatoOf(c.session)) z->rightJustifyWidth = int(c.parameter & 0xFFFF);
  return kYes;
}
PrnWord CounterDigitsOfField(const PrinterFunctionCall& c) {
  if (SatoState* z = SatoOf(c.session)) z->counterDigits = int(c.parameter);
  return tpfn::StoreDriverWord<2>(c);
}
PrnWord ParamsPage(const PrinterFunctionCall& c) {
  return SatoParamsRequest(c.session, FromPrnWord<const PRNIO_DRIVERPARAMS>(c.parameter));
}
PrnWord Function91(const PrinterFunctionCall& c) { return M(c).function91; }
// The bar-width menu: its items 301 to 308.
PrnWord WidthMenu(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<const PRNIO_MENUVALUE>(c.parameter))
    for (int id = kFirstWidthItem; id <= kLastWidthItem; ++id) EnableDriverMenuItem(record->menu, id, true);
  return kYes;
}
// The style menu of a text: no vector fonts on the families without them, no vector styles
// for a font that is none; the next field is not serial until the engine says it is.
PrnWord StyleMenu(const PrinterFunctionCall& c) {
  const SatoModel& m = M(c);
  if (auto* record = FromPrnWord<const PRNIO_MENUVALUE>(c.parameter)) {
    if (m.family == 5 || m.family == 6 || m.family == 8 || m.family == 16)
      for (int id = kFirstVectorItem; id <= kLastVectorItem; ++id) EnableDriverMenuItem(record->menu, id, false);
    if (!SatoIsVectorFont(m, int(record->value)))
      for (int id : kVectorStyleItems) EnableDriverMenuItem(record->menu, id, false);
  }
  TP(c.session).nextSerial = 0;
  return kNo;
}
template <const char* const* Texts, std::size_t N, bool SatoModel::*Choice>
PrnWord ChoiceList(const PrinterFunctionCall& c) {
  if (!(M(c).*Choice)) return kNo;
  for (std::size_t i = 0; i < N; ++i)
    if (!AddDriverListEntry(c.parameter, Texts[i])) return kNo;
  return kYes;
}
// Sub-code 18: a text whose width and height are both sizes in dots ({width, height, font,
// width, height}) gets the sizes the printer can take back in its first two words. A vector
// font keeps its sizes (the 999 rule applied); a fixed font cannot scale and falls back.
PrnWord MagnificationLimits(const PrinterFunctionCall& c) {
  auto* block = FromPrnWord<std::int32_t>(c.parameter);
  if (!block) return kNo;
  const SatoModel& m = M(c);
  const int font = block[2];
  std::int32_t h = SatoSizeCode(block[0]), v = SatoSizeCode(block[1]);
  if (((h | v) & kScalableBit) && !SatoIsVectorFont(m, font)) {
    if (font >= kFirstFixedFont && font <= kLastMagnifiedFont) {
      h = v = kFixedFontLimit;
    } else if (font > kLastMagnifiedFont && font <= kLastFixedFont) {
      h = kSingleWidth;
      v = kSingleHeight;
    }
  }
  block[0] = h;
  block[1] = v;
  return kYes;
}
// Sub-code 26: the gap between characters in dots, for {0, 0, font, width code, spacing code}.
PrnWord CharacterSpacing(const PrinterFunctionCall& c) {
  const auto* block = FromPrnWord<const std::int32_t>(c.parameter);
  if (!block) return kNo;
  const SatoModel& m = M(c);
  const int font = block[2], hCode = block[3], spacing = block[4];
  if (font < kFirstFixedFont || font > m.highestFont) return kNo;
  const int dots = spacing - kSpacingBase;
  if (SatoIsVectorFont(m, font)) return dots;
  // a fixed font's gap grows with its magnification
  return dots * ((hCode & kScalableBit) ? 1 : std::max(1, hCode - kWidthBase));
}
// Sub-code 33: the barcode record kept for the layer, and its height for sub-code 56 (the
// record itself lives only for the call).
PrnWord BarcodeRecord(const PrinterFunctionCall& c) {
  if (SatoState* z = SatoOf(c.session)) {
    const auto* record = FromPrnWord<const tagOLD_LABEL_BARCODE>(c.parameter);
    z->barHeight = record ? record->barHeight : 0;
  }
  return tpfn::StoreWord<&TextPrinterState::fieldRecord>(c);
}
// Sub-code 56: bars taller than the printer prints are limited, and the barcode page shows
// the height it will get.
PrnWord BarcodeHeightLimit(const PrinterFunctionCall& c) {
  SatoState* z = SatoOf(c.session);
  if (!z) return kYes;
  const int limit = CallUnits(c, kTallestBarDots);
  if (z->barHeight > limit) {
    z->barHeight = limit;
    SatoShowBarcodeHeight(c.parameter, SatoFormat("%d.%d", limit / 10, limit % 10));
  }
  return kYes;
}
// Sub-code 143: 2 when the printer's calendar prints the text's dates, else -1 (the engine
// fills them in, as it does whenever the printer's clock is not used).
PrnWord DateFormat(const PrinterFunctionCall& c) {
  const char* text = FromPrnWord<const char>(c.parameter);
  const SatoState* z = SatoOf(c.session);
  return text && z && SatoPrinterDates(*z, M(c)) && SatoCalendarFormat(M(c), text) ? kPrinterDates : kEngineDates;
}
PrnWord CannotCountFormat(const PrinterFunctionCall& c) {
  const char* text = FromPrnWord<const char>(c.parameter);
  return !text || !*text ? kYes : kNo;
}

constexpr PrinterFunctionRow kFunctions[] = {
    {subcode::PrinterName, PrinterName},
    {subcode::Capabilities, Capabilities},
    {subcode::SpeedSteps, SpeedSteps},
    {subcode::DarknessSteps, DarknessSteps},
    {subcode::DefaultFont, DefaultFont},
    {subcode::ServerFunction, tpfn::StoreServer},
    {subcode::RotationCorrection, FixedAnswer<kNo>},
    {subcode::OcrFont, OcrFont},
    {subcode::ScalableFont, ScalableFont},
    {subcode::BarcodeMenu, SelectModel},
    {subcode::CounterRecord, tpfn::CounterAttributes},
    {subcode::CounterDigits, CounterDigits},
    {subcode::DefaultSpacing, FixedAnswer<kDefaultSpacing>},
    {subcode::LargestHeight, LargestHeight},
    {subcode::LargestWidth, LargestWidth},
    {subcode::AdjustSize, MagnificationLimits},
    {subcode::PrintOffset, PrintOffset},
    {subcode::PrinterCounters, PrinterCounters},
    {subcode::BitmapsStopCounting, BitmapsStopCounting},
    {subcode::WidthMenu, WidthMenu},
    {subcode::CharStep, CharacterSpacing},
    {subcode::PaperSize, tpfn::PaperSize},
    {subcode::DriverParameters, tpfn::StoreParameterString},
    {subcode::BarcodeRecord, BarcodeRecord},
    {subcode::SetupPrinterInfo, tpfn::StorePrinterInfo},
    {subcode::JobDriverText, tpfn::PreFile},
    {subcode::Query38, tpfn::StoreDriverByte<0>},
    {subcode::InfoDialog, FixedAnswer<kNo>},
    {subcode::IncludeCheckDigit, tpfn::StoreWord<&TextPrinterState::serialGroup>},
    {subcode::StyleMenu, StyleMenu},
    {subcode::VectorLimits, VectorLimits},
    {subcode::TextRecord, FixedAnswer<kYes>},
    {subcode::LargestSpacing, FixedAnswer<kLargestSpacing>},
    {subcode::BarcodeDialog, BarcodeHeightLimit},
    {subcode::DriverAligns, NotScalableFont},
    {subcode::AbortOutput, tpfn::Cancel},
    {subcode::Query59, SensorQuery},
    {subcode::Sensor, SetValue<&SatoState::sensorType>},
    {subcode::Query62, DefaultSensor},
    {subcode::FormatVersion, tpfn::StoreDriverHalf<1>},
    {subcode::VariableField, tpfn::VariableName},
    {subcode::FieldMask, tpfn::FormatMask},
    {subcode::Capabilities2, Function91},
    {subcode::MediaTypeCount, PrintModeCount},
    {subcode::PrintModeCount, BackfeedCount},
    {subcode::MediaType, SetValue<&SatoState::mediaType>},
    {subcode::PrintMode, SetValue<&SatoState::printMode>},
    {subcode::FieldPrints, FixedAnswer<kFieldPrints>},
    {subcode::MediaTypeList, ChoiceList<kPrintModes, 2, &SatoModel::printModeChoice>},
    {subcode::OlderSeries, HasPrintMode},
    {subcode::PrintModeList, ChoiceList<kBackfeeds, 2, &SatoModel::backfeedChoice>},
    {subcode::OlderSeriesValue, HasBackfeed},
    {subcode::SensorList, ChoiceList<kSensors, 3, &SatoModel::sensorChoice>},
    {subcode::FirstPass, tpfn::JobMode},
    {subcode::ParameterWords, tpfn::HandOutKeywords},
    {subcode::DateField, DateFormat},
    {subcode::ParameterDialog, ParamsPage},
    {subcode::KeepPortOpen, tpfn::HostRecord},
    {subcode::ReleasePort, tpfn::ReleasePort},
    {subcode::PaperMargins, RightJustifyWidth},
    {subcode::BeforeField, CounterDigitsOfField},
    {subcode::DateSupportRule, FixedAnswer<kYes>},
    {subcode::CannotCountFormat, CannotCountFormat},
    {subcode::Alarm, FixedAnswer<kNoAlarm>},
    {subcode::ServerEntry, tpfn::StoreServerWithUser},
    {subcode::StartUp, FixedAnswer<kYes>},
};
static_assert(InCodeOrder(kFunctions));

}  // namespace

const PrinterFunctionRow* SatoFunctions(std::size_t* count) {
  *count = std::size(kFunctions);
  return kFunctions;
}
