// The printer-function sub-codes the EZPL driver answers: one row per sub-code, in code order.
#include <cstring>
#include <initializer_list>
#include <string>

#include "PrinterDrivers/drvezpl/EzplDriver.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/PrinterFunctionTable.h"
#include "PrinterDrivers/framework/SessionFunctions.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/dialogs/DriverMenu.h"

namespace {

using prnanswer::kNo;
using prnanswer::kRefused;
using prnanswer::kYes;

constexpr PrnWord kCapabilities = prncap::kOwnParameterDialog | prncap::kContinuousOption | prncap::kDriverBit10 |
                                  prncap::kPrinterSerial | prncap::kInverse | prncap::kDateFields | prncap::kCutter |
                                  prncap::kFreeRotation;
static_assert(kCapabilities == 529487);
constexpr PrnWord kCapabilities2 = prncap::k2IgnoreTimeDefault | prncap::k2Gap;
static_assert(kCapabilities2 == 32800);
constexpr PrnWord kDarknessSteps = (kEzplHighestDarkness << 8) | kEzplLowestDarkness;
constexpr PrnWord kDefaultFont = 134;
constexpr PrnWord kCounterDigits = 27;
constexpr PrnWord kPrinterCounters = 10;
constexpr PrnWord kLargestMagnification = 8;
constexpr PrnWord kFontMultipliers = (kLargestMagnification << 8) | kLargestMagnification;
constexpr PrnWord kLargestSpacing = 8;
constexpr PrnWord kSensorKinds = 3, kMediaKinds = 3, kPrintModeKinds = 3;
constexpr PrnWord kDefaultGap = 30;
constexpr const char* kPrinterName = "GODEX";
constexpr const char* kOptionWords[] = {"V", "NV", "CB", ""};

EzplState& Z(const PrinterFunctionCall& c) { return State(c.session); }
const char* TextOr(PrnWord p, const char* fallback) { return p ? FromPrnWord<const char>(p) : fallback; }

PrnWord PrinterName(const PrinterFunctionCall& c) {
  EzplState& z = Z(c);
  if (!z.parametersGiven) {
    z.settings.maxWidth = EzplSettings{}.maxWidth;
    z.settings.maxLength = EzplSettings{}.maxLength;
  }
  if (c.parameter) std::strcpy(FromPrnWord<char>(c.parameter), kPrinterName);
  return PrnWord(std::strlen(kPrinterName));
}
PrnWord SpeedSteps(const PrinterFunctionCall& c) {
  return PrnWord((Z(c).settings.speedHigh << 8) + Z(c).settings.speedLow);
}
PrnWord BarcodeMenu(const PrinterFunctionCall& c) {
  for (int id : {105, 106, 107, 116, 117, 118, 119, 120}) EnableDriverMenuItem(c.parameter, id, false);
  for (int id : {111, 112}) EnableDriverMenuItem(c.parameter, id, true);
  return kNo;
}
PrnWord CounterRecord(const PrinterFunctionCall& c) {
  EzplState& z = Z(c);
  z.pending.counter = true;
  if (auto* record = FromPrnWord<const PrnWord>(c.parameter)) z.pending.step = int(record[1]);
  return kYes;
}
PrnWord LargestHeight(const PrinterFunctionCall& c) { return PrnWord(Z(c).Units(Z(c).settings.maxLength)); }
PrnWord LargestWidth(const PrinterFunctionCall& c) { return PrnWord(Z(c).Units(Z(c).settings.maxWidth)); }
constexpr int kFirstWidthItem = 301, kLastEnabledWidthItem = 311, kLastWidthItem = 340;
PrnWord WidthMenu(const PrinterFunctionCall& c) {
  const auto* record = FromPrnWord<const PRNIO_MENUVALUE>(c.parameter);
  if (!record) return kNo;
  for (int id = kFirstWidthItem; id <= kLastWidthItem; ++id)
    EnableDriverMenuItem(record->menu, id, id > kFirstWidthItem && id <= kLastEnabledWidthItem);
  return kNo;
}
PrnWord CharStep(const PrinterFunctionCall& c) {
  const auto* value = FromPrnWord<const PrnWord>(c.parameter);
  return value ? PrnWord(int(*value) - kEzplGapCode) : kNo;
}
constexpr int kRatioControl = 1603, kRatioItem = 120;
PrnWord RatioMenu(const PrinterFunctionCall& c) {
  EnableDriverMenuItem(c.parameter, kRatioControl, false);
  EnableDriverMenuItem(c.parameter, kRatioItem, false);
  return kNo;
}
PrnWord PaperSize(const PrinterFunctionCall& c) {
  Z(c).labelLength = int(c.parameter & 0xFFFF);
  Z(c).labelWidth = int((c.parameter >> 16) & 0xFFFF);
  return kNo;
}
PrnWord DriverParameters(const PrinterFunctionCall& c) {
  EzplState& z = Z(c);
  z.parameterText = TextOr(c.parameter, "");
  z.parametersGiven = true;
  EzplApply(z, c.session);
  return kNo;
}
PrnWord PortText(const PrinterFunctionCall& c) {
  Z(c).portName = TextOr(c.parameter, "");
  return kNo;
}
PrnWord BarcodeRecord(const PrinterFunctionCall&) { return kYes; }
PrnWord SetupPrinterInfo(const PrinterFunctionCall& c) {
  if (auto* info = FromPrnWord<const tagPRINTERINFO>(c.parameter)) Z(c).pageLength = int(info->verticalPitch);
  return kNo;
}
PrnWord JobDriverText(const PrinterFunctionCall& c) {
  EzplState& z = Z(c);
  z.formatFile = TextOr(c.parameter, "");
  z.form.FormatChanged(z.formatChanged);
  if (z.form.FormatFlag()) {
    z.items.clear();
    z.graphicCounter = 0;
  }
  return kNo;
}
PrnWord KeepValue(const PrinterFunctionCall&) { return kYes; }
constexpr int kStyleItem = 4096, kGreyedStyleItem = 4098;
constexpr int kUncheckedStyleItems[] = {4100, 4104, 4352, 4354};
PrnWord StyleMenu(const PrinterFunctionCall& c) {
  if (const auto* record = FromPrnWord<const PRNIO_MENUVALUE>(c.parameter)) {
    EnableDriverMenuItem(record->menu, kStyleItem, true);
    CheckDriverMenuItem(record->menu, kStyleItem, true);
    EnableDriverMenuItem(record->menu, kGreyedStyleItem, false);
    for (int id : kUncheckedStyleItems) {
      CheckDriverMenuItem(record->menu, id, false);
      EnableDriverMenuItem(record->menu, id, false);
    }
  }
  Z(c).pending.counter = false;
  Z(c).pending.step = 0;
  return kYes;
}
PrnWord BarcodeFlags(const PrinterFunctionCall& c) {
  Z(c).barcodeFlags = int(c.parameter);
  return kNo;
}
PrnWord Abort(const PrinterFunctionCall& c) {
  EzplState& z = Z(c);
  z.aborted = true;
  z.out.cancelled = 1;
  z.quantity = 0;
  return kNo;
}
PrnWord Sensor(const PrinterFunctionCall& c) {
  Z(c).sensor = int(c.parameter);
  return kYes;
}
PrnWord VariableField(const PrinterFunctionCall& c) {
  EzplState& z = Z(c);
  z.pending.variable = true;
  z.pending.variableText = TextOr(c.parameter, "");
  return kYes;
}
PrnWord AddonData(const PrinterFunctionCall& c) {
  Z(c).pending.addOn = TextOr(c.parameter, "");
  return kNo;
}
PrnWord FieldMask(const PrinterFunctionCall& c) {
  Z(c).pending.mask = TextOr(c.parameter, "");
  return kNo;
}
PrnWord MediaType(const PrinterFunctionCall& c) {
  Z(c).media = int(c.parameter);
  return kNo;
}
PrnWord PrintMode(const PrinterFunctionCall& c) {
  Z(c).printMode = int(c.parameter);
  return kNo;
}
PrnWord Palette(const PrinterFunctionCall& c) {
  Z(c).palette = c.parameter;
  return kNo;
}
bool AddEntries(PrnWord list, std::initializer_list<const char*> texts) {
  for (const char* text : texts)
    if (!AddDriverListEntry(list, text)) return false;
  return true;
}
PrnWord MediaTypeList(const PrinterFunctionCall& c) {
  return AddEntries(c.parameter, {"Default", "Thermal Transfer", "Direct Thermal"}) ? kYes : kNo;
}
PrnWord PrintModeList(const PrinterFunctionCall& c) {
  return AddEntries(c.parameter, {"Default", "Peel off", "Applicator"}) ? kYes : kNo;
}
PrnWord SensorList(const PrinterFunctionCall& c) {
  return AddEntries(c.parameter, {"Reflective (Black Mark)", "See-through (Gap)", "Auto", "Printer Configured"}) ? kYes
                                                                                                                : kNo;
}
PrnWord FieldName(const PrinterFunctionCall& c) {
  Z(c).pending.name = TextOr(c.parameter, "");
  return kYes;
}
PrnWord CountryCode(const PrinterFunctionCall& c) {
  Z(c).codePage = int(c.parameter & 0xFF);
  return kNo;
}
PrnWord FirstPass(const PrinterFunctionCall& c) {
  Z(c).formatChanged = (c.parameter & 0xFFFF) != 0;
  return kYes;
}
PrnWord Gap(const PrinterFunctionCall& c) {
  Z(c).gap = Z(c).Dots(int(c.parameter));
  return kYes;
}
PrnWord ParameterWords(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<PrnWord>(c.parameter)) *record = ToPrnWord(kOptionWords);
  return kYes;
}
PrnWord ParameterDialog(const PrinterFunctionCall& c) {
  return EzplParamsRequest(c.session, FromPrnWord<const PRNIO_DRIVERPARAMS>(c.parameter));
}
PrnWord ReleasePort(const PrinterFunctionCall& c) {
  Z(c).Flush();
  return SessionReleasePorts(c.session);
}

constexpr PrinterFunctionRow kEzplFunctions[] = {
    {subcode::PrinterName, PrinterName},
    {subcode::Capabilities, FixedAnswer<kCapabilities>},
    {subcode::SpeedSteps, SpeedSteps},
    {subcode::DarknessSteps, FixedAnswer<kDarknessSteps>},
    {subcode::DefaultFont, FixedAnswer<kDefaultFont>},
    {subcode::ServerFunction, prnfn::Server<kNo>},
    {subcode::BarcodeMenu, BarcodeMenu},
    {subcode::CounterRecord, CounterRecord},
    {subcode::CounterDigits, FixedAnswer<kCounterDigits>},
    {subcode::LargestHeight, LargestHeight},
    {subcode::LargestWidth, LargestWidth},
    {subcode::Query20, FixedAnswer<kYes>},
    {subcode::PrinterCounters, FixedAnswer<kPrinterCounters>},
    {subcode::WidthMenu, WidthMenu},
    {subcode::CharStep, CharStep},
    {subcode::RatioMenu, RatioMenu},
    {subcode::PaperSize, PaperSize},
    {subcode::DriverParameters, DriverParameters},
    {subcode::PortText, PortText},
    {subcode::BarcodeRecord, BarcodeRecord},
    {subcode::SetupPrinterInfo, SetupPrinterInfo},
    {subcode::JobDriverText, JobDriverText},
    {subcode::Query39, FixedAnswer<kYes>},
    {subcode::IncludeCheckDigit, KeepValue},
    {subcode::StyleMenu, StyleMenu},
    {subcode::FontMultipliers, FixedAnswer<kFontMultipliers>},
    {subcode::Rotation, BarcodeFlags},
    {subcode::TextRecord, FixedAnswer<kYes>},
    {subcode::LargestSpacing, FixedAnswer<kLargestSpacing>},
    {subcode::DriverAligns, FixedAnswer<kYes>},
    {subcode::AbortOutput, Abort},
    {subcode::Query59, FixedAnswer<kSensorKinds>},
    {subcode::Sensor, Sensor},
    {subcode::Query62, FixedAnswer<kYes>},
    {subcode::RibbonSaverZones, FixedAnswer<kYes>},
    {subcode::VariableField, VariableField},
    {subcode::AddonWithMain, FixedAnswer<kYes>},
    {subcode::AddonSelf, FixedAnswer<kYes>},
    {subcode::AddonData, AddonData},
    {subcode::FieldMask, FieldMask},
    {subcode::Capabilities2, FixedAnswer<kCapabilities2>},
    {subcode::MediaTypeCount, FixedAnswer<kMediaKinds>},
    {subcode::PrintModeCount, FixedAnswer<kPrintModeKinds>},
    {subcode::MediaType, MediaType},
    {subcode::PrintMode, PrintMode},
    {subcode::TrueTypeFont, FixedAnswer<kNo>},
    {subcode::FieldPrints, FixedAnswer<kYes>},
    {subcode::BitmapPalette, Palette},
    {subcode::MediaTypeList, MediaTypeList},
    {subcode::PrintModeList, PrintModeList},
    {subcode::SensorList, SensorList},
    {subcode::FieldName, FieldName},
    {subcode::CountryCode, CountryCode},
    {subcode::FirstPass, FirstPass},
    {subcode::DefaultGap, FixedAnswer<kDefaultGap>},
    {subcode::Adjust1, Gap},
    {subcode::ParameterWords, ParameterWords},
    {subcode::DateField, FixedAnswer<kRefused>},
    {subcode::ParameterDialog, ParameterDialog},
    {subcode::KeepPortOpen, prnfn::KeepPortOpen},
    {subcode::ReleasePort, ReleasePort},
    {subcode::ServerEntry, prnfn::ServerEntry<kYes>},
    {subcode::StartUp, FixedAnswer<kYes>},
};
static_assert(InCodeOrder(kEzplFunctions), "the EZPL function rows must stay in code order");

}  // namespace

void UseEzplPrinterFunction(DriverOps& ops) { UseTablePrinterFunction<kEzplFunctions>(ops); }
