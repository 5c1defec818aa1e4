// The printer-function sub-codes the EPL driver answers: one row per sub-code, in code order.
#include <cstring>
#include <string>

#include "PrinterDrivers/drvepl/EplDriver.h"
#include "PrinterDrivers/drvepl/EplModels.h"
#include "PrinterDrivers/drvepl/EplText.h"
#include "PrinterDrivers/framework/DriverEscapes.h"
#include "PrinterDrivers/framework/OldBarcodeRecord.h"
#include "PrinterDrivers/framework/Ports.h"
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

constexpr PrnWord kCapabilities = prncap::kItf | prncap::kContinuousOption | prncap::kDriverBit10 |
                                  prncap::kBarcodeDateFields | prncap::kPrinterSerial | prncap::kBanding |
                                  prncap::kInverse | prncap::kDateFields | prncap::kCutter;
static_assert(kCapabilities == 0x34DE);
constexpr PrnWord kWithoutFormat = prncap::kPrinterSerial;
constexpr PrnWord kWithoutClock = prncap::kBarcodeDateFields | prncap::kDateFields;
constexpr PrnWord kWithoutCutter = prncap::kCutter;
constexpr PrnWord kSpeedTableSteps = 4 << 8;
constexpr PrnWord kDefaultFont = 102;
constexpr PrnWord kLongestVariable = kEplLongestVariable;
constexpr PrnWord kCounterKinds = 10;
constexpr PrnWord kFontMultipliers = 1542;
constexpr PrnWord kCapabilities2Mobile = 104, kCapabilities2 = 120;
constexpr PrnWord kTwo = 2, kFour = 4;
constexpr PrnWord kDefaultGap = 30;
constexpr int kBarcodeItems[] = {105, 106, 116, 117, 119, 124};
constexpr int kMoreBarcodeItems[] = {307, 309, 310, 311, 312, 360, 361, 362};
constexpr int kStyleItems[] = {4096, 4098, 4100, 4104};
constexpr int kFirstWidthItem = 301, kLastWidthItem = 308;
constexpr int kServiceItem = 250;
constexpr int kHumanReadableControl = 1601;
constexpr int kCalibrate = 12;
constexpr const char* kPrinterName = "ELTRON";
constexpr const char* kCalibration = "\n\nxa\n\n";

EplState& Z(const PrinterFunctionCall& c) { return State(c.session); }
const char* TextOr(PrnWord p, const char* fallback) { return p ? FromPrnWord<const char>(p) : fallback; }
const EplModelRow& Row(const PrinterFunctionCall& c) { return EplModel(Z(c).settings.model); }
bool Mobile(const PrinterFunctionCall& c) { return Z(c).settings.printerClass == 2; }

template <const auto& kTypes>
bool AmongTypes(int type) {
  for (bartype::Code t : kTypes)
    if (t == type) return true;
  return false;
}

PrnWord PrinterName(const PrinterFunctionCall& c) {
  if (c.parameter) std::strcpy(FromPrnWord<char>(c.parameter), kPrinterName);
  return PrnWord(std::strlen(kPrinterName));
}
PrnWord Capabilities(const PrinterFunctionCall& c) {
  const EplSettings& e = Z(c).settings;
  PrnWord answer = kCapabilities;
  if (!e.storedFormat) answer -= kWithoutFormat;
  if (!e.clock) answer -= kWithoutClock;
  if (!e.cutter) answer -= kWithoutCutter;
  return answer | prncap::kOwnParameterDialog;
}
PrnWord SpeedSteps(const PrinterFunctionCall& c) {
  if (Z(c).settings.speedTable) return kSpeedTableSteps;
  return PrnWord(Row(c).speedLow | (Row(c).speedHigh << 8));
}
PrnWord DarknessSteps(const PrinterFunctionCall& c) {
  return PrnWord(Row(c).darknessLow | (Row(c).darknessHigh << 8));
}
PrnWord NextBand(const PrinterFunctionCall& c) { return EplPass(Z(c)); }
PrnWord BarcodeMenu(const PrinterFunctionCall& c) {
  for (int id : kBarcodeItems) EnableDriverMenuItem(c.parameter, id, false);
  return kNo;
}
PrnWord MoreBarcodeMenu(const PrinterFunctionCall& c) {
  for (int id : kMoreBarcodeItems) EnableDriverMenuItem(c.parameter, id, false);
  return kNo;
}
PrnWord CounterRecord(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<const PrnWord>(c.parameter)) Z(c).forms.MarkCounter(int(record[0]), int(record[1]));
  return kYes;
}
PrnWord PrintOffset(const PrinterFunctionCall& c) {
  const int rest = (Z(c).settings.maxWidth - int(c.parameter)) / 2;
  return rest > 0 ? PrnWord(rest) : kNo;
}

constexpr bartype::Code kTenWidths[] = {bartype::Codabar, bartype::Code39, bartype::Interleaved25, bartype::Code128,
                                        bartype::Ean128,  bartype::Code93, bartype::Itf14,         bartype::Code39Mod10};
constexpr bartype::Code kFourWidths[] = {bartype::Ean13, bartype::Ean8, bartype::UpcA, bartype::UpcE};

PrnWord WidthMenu(const PrinterFunctionCall& c) {
  const auto* record = FromPrnWord<const PRNIO_MENUVALUE>(c.parameter);
  if (!record) return kNo;
  const int type = int(record->value & 0xFFFF);  // the record's third 16-bit word
  const int model = Z(c).settings.model;
  int allowed = 0;
  if (AmongTypes<kTenWidths>(type)) allowed = model == 20 ? 8 : 10;
  if (AmongTypes<kFourWidths>(type)) allowed = Mobile(c) || model == 20 ? 8 : 4;
  if (!allowed) return kNo;
  for (int id = kFirstWidthItem; id <= kLastWidthItem; ++id)
    EnableDriverMenuItem(record->menu, id, id - kFirstWidthItem < allowed);
  return kYes;
}
// EPL prints no readable line under GS1-128: the barcode page's check box goes off.
PrnWord HumanReadableControl(const PrinterFunctionCall& c) {
  const bool readable = Z(c).barcodeType != bartype::Ean128;
  EnableDriverControl(c.parameter, kHumanReadableControl, readable);
  if (!readable) CheckDriverControl(c.parameter, kHumanReadableControl, false);
  return kYes;
}
PrnWord PaperSize(const PrinterFunctionCall& c) {
  if (const int length = int(c.parameter & 0xFFFF)) Z(c).labelLength = length;
  return kNo;
}
PrnWord DriverParameters(const PrinterFunctionCall& c) {
  EplState& z = Z(c);
  z.parameterText = TextOr(c.parameter, "");
  EplApply(z, c.session);
  return kNo;
}
PrnWord BarcodeRecord(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<const tagOLD_LABEL_BARCODE>(c.parameter)) Z(c).barcodeType = record->barType;
  return kYes;
}
PrnWord SetupPrinterInfo(const PrinterFunctionCall& c) {
  if (auto* info = FromPrnWord<const tagPRINTERINFO>(c.parameter)) Z(c).continuous = info->continuous != 0;
  return kNo;
}
PrnWord JobDriverText(const PrinterFunctionCall& c) {
  EplState& z = Z(c);
  z.extraFile = TextOr(c.parameter, "");
  z.forms.NewJob();
  z.aborted = false;
  ResetDriverOutput(&z.out);
  z.wholeFormat = true;
  return kNo;
}
PrnWord IncludeCheckDigit(const PrinterFunctionCall& c) {
  Z(c).checkDigit = c.parameter != 0;
  return kYes;
}
PrnWord StyleMenu(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<const PRNIO_MENUVALUE>(c.parameter))
    for (int id : kStyleItems) EnableDriverMenuItem(record->menu, id, false);
  Z(c).forms.MarkCounter(0, 0);
  Z(c).forms.ClearMarks();
  return kNo;
}
PrnWord Rotation(const PrinterFunctionCall& c) {
  Z(c).rotation = int(c.parameter) & 3;
  return kYes;
}
// Every character the text field's font cannot print for the country becomes a blank.
PrnWord PrintableText(const PrinterFunctionCall& c) {
  auto* record = FromPrnWord<PRNIO_TEXTRECORD>(c.parameter);
  if (!record) return kYes;
  char* text = FromPrnWord<char>(record->word[PRNIO_TEXTRECORD::kTextWord]);
  if (!text) return kYes;
  const int font = int(record->word[PRNIO_TEXTRECORD::kFontWord]);
  const std::size_t length = strnlen(text, 260);
  const std::string clean = EplPrintableText(std::string_view(text, length),
                                             std::clamp(font, 100, 104) - 99, Z(c).settings.country, Z(c).codePage);
  std::memcpy(text, clean.data(), std::min(length, clean.size()));
  return kYes;
}
PrnWord AbortOutput(const PrinterFunctionCall& c) {
  EplState& z = Z(c);
  if (PORT_RECORD* port = SessionPort(c.session)) PortSetAbortFlag(port, 1);
  z.out.cancelled = 1;
  z.aborted = true;
  return kYes;
}
PrnWord SensorSupport(const PrinterFunctionCall& c) {
  const EplSettings& e = Z(c).settings;
  return e.noSensor || e.printerClass != 0 ? kNo : kYes;
}
PrnWord Sensor(const PrinterFunctionCall& c) {
  Z(c).sensor = int(c.parameter);
  return kNo;
}
PrnWord DefaultSpeed(const PrinterFunctionCall& c) { return PrnWord(Row(c).defaultSpeed); }
PrnWord DefaultDarkness(const PrinterFunctionCall& c) { return PrnWord(Row(c).defaultDarkness); }
PrnWord MobileOnly(const PrinterFunctionCall& c) { return Mobile(c) ? kYes : kNo; }
PrnWord RSwitch(const PrinterFunctionCall& c) {
  Z(c).rSwitch = int(c.parameter);
  return kNo;
}
PrnWord VariableField(const PrinterFunctionCall& c) {
  EplState& z = Z(c);
  if (z.settings.optimize) z.forms.MarkVariable(TextOr(c.parameter, ""));
  return kYes;
}
constexpr bartype::Code kFieldButtonTypes[] = {bartype::Codabar, bartype::UpcA, bartype::UpcE};
PrnWord FieldButtons(const PrinterFunctionCall& c) { return AmongTypes<kFieldButtonTypes>(int(c.parameter)) ? kYes : kNo; }
PrnWord AddonData(const PrinterFunctionCall& c) {
  Z(c).addOn = TextOr(c.parameter, "");
  return kYes;
}
PrnWord FieldMask(const PrinterFunctionCall& c) {
  Z(c).forms.SetPattern(TextOr(c.parameter, ""));
  return kNo;
}
PrnWord Capabilities2(const PrinterFunctionCall& c) { return Mobile(c) ? kCapabilities2Mobile : kCapabilities2; }
PrnWord MediaTypeCount(const PrinterFunctionCall& c) {
  if (Mobile(c)) return kTwo;
  return Z(c).settings.directThermalOnly ? kNo : kYes;
}
PrnWord PrintModeCount(const PrinterFunctionCall& c) { return Mobile(c) ? kTwo : kFour; }
PrnWord MediaType(const PrinterFunctionCall& c) {
  EplState& z = Z(c);
  z.printMethod = z.settings.directThermalOnly ? 1 : int(c.parameter);
  return kYes;
}
PrnWord PrintMode(const PrinterFunctionCall& c) {
  Z(c).printMode = int(c.parameter);
  return kYes;
}
constexpr bartype::Code kCheckDigitTypes[] = {bartype::Code39, bartype::Interleaved25, bartype::Ean13,
                                              bartype::Ean8,   bartype::Code128,       bartype::UpcE,
                                              bartype::Ean128, bartype::Code93,        bartype::Itf14};
PrnWord CheckDigitSupport(const PrinterFunctionCall& c) {
  return AmongTypes<kCheckDigitTypes>(int(c.parameter)) ? kYes : kNo;
}
PrnWord ColourPrinter(const PrinterFunctionCall& c) { return Z(c).settings.monochrome ? kYes : kNo; }
PrnWord BitmapPalette(const PrinterFunctionCall& c) {
  Z(c).palette = c.parameter;
  return kNo;
}
PrnWord Direction(const PrinterFunctionCall& c) {
  Z(c).direction = int(c.parameter);
  return kYes;
}
bool AddEntries(PrnWord list, std::initializer_list<const char*> texts) {
  for (const char* text : texts)
    if (!AddDriverListEntry(list, text)) return false;
  return true;
}
PrnWord MediaTypeList(const PrinterFunctionCall& c) {
  if (Mobile(c)) return AddEntries(c.parameter, {" ", "ThermTransfer", "DirectThermal"}) ? kYes : kNo;
  if (!Z(c).settings.directThermalOnly && !AddEntries(c.parameter, {"ThermTransfer"})) return kNo;
  return AddEntries(c.parameter, {"DirectThermal"}) ? kYes : kNo;
}
PrnWord PrintModeList(const PrinterFunctionCall& c) {
  if (Mobile(c)) return AddEntries(c.parameter, {" ", "Normal", "Peel Off"}) ? kYes : kNo;
  return AddEntries(c.parameter, {"Rewind", "Tearoff (fast) mode", "Label Dispensor (Tap to Feed)",
                                  "Label Dispensor (Portable)"})
             ? kYes
             : kNo;
}
PrnWord SensorList(const PrinterFunctionCall& c) {
  return AddEntries(c.parameter, {"Gap", "Black Mark"}) ? kYes : kNo;
}
PrnWord FieldName(const PrinterFunctionCall& c) {
  Z(c).nextName = TextOr(c.parameter, "");
  return kYes;
}
PrnWord TextOpen(const PrinterFunctionCall& c) {
  Z(c).forms.MultiLine(c.subCode == subcode::TextOpen);
  return kYes;
}
PrnWord FirstPass(const PrinterFunctionCall& c) {
  EplState& z = Z(c);
  if (!(z.settings.directGraphicsMode && !c.parameter)) z.aborted = false;
  return kYes;
}
PrnWord Gap(const PrinterFunctionCall& c) {
  (c.subCode == subcode::Adjust1 ? Z(c).gap : Z(c).feedOffset) = int(c.parameter);
  return kYes;
}
PrnWord ParameterWords(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<PrnWord>(c.parameter)) *record = ToPrnWord(EplOptionWords());
  return kYes;
}
PrnWord AddServiceMenu(const PrinterFunctionCall& c) {
  if (!HasDriverMenuItem(c.parameter, kServiceItem)) AppendDriverMenuItem(c.parameter, kServiceItem, "&Service");
  return kNo;
}
PrnWord RemoveServiceMenu(const PrinterFunctionCall& c) {
  RemoveDriverMenuItem(c.parameter, kServiceItem);
  return kNo;
}
PrnWord ServiceDialog(const PrinterFunctionCall& c) { return EplServiceRequest(c.session, c.parameter); }
PrnWord ParameterDialog(const PrinterFunctionCall& c) {
  return EplParamsRequest(c.session, FromPrnWord<const PRNIO_DRIVERPARAMS>(c.parameter));
}
PrnWord ReleasePort(const PrinterFunctionCall& c) {
  Z(c).Flush();
  return SessionReleasePorts(c.session);
}
PrnWord LeftOffset(const PrinterFunctionCall& c) {
  Z(c).leftOffset = int(std::int16_t((c.parameter >> 16) & 0xFFFF));
  return kYes;
}
PrnWord CannotCountFormat(const PrinterFunctionCall& c) {
  const std::string text = TextOr(c.parameter, "");
  return !text.empty() && text.back() == '^' ? kNo : kYes;
}
// Operation 12 "CAL <port>": the sensor calibrated without a dialog; the next label sends its
// whole format again.
PrnWord ServiceOperation(const PrinterFunctionCall& c) {
  const auto* record = FromPrnWord<const PrnWord>(c.parameter);
  if (!record || int(record[0]) != kCalibrate) return kNo;
  const char* text = FromPrnWord<const char>(record[2]);
  char word[64] = {}, port[260] = {};
  if (!text) return kNo;
  const char* rest = ReadDriverToken(word, sizeof word, text);
  UpperText(word);
  if (std::string(word) != "CAL") return kNo;
  ReadDriverToken(port, sizeof port, rest);
  Z(c).wholeFormat = true;
  if (PORT_RECORD* p = PortOpenDefault(port, "CaliBr", 1, nullptr, 0)) {
    PortWriteRaw(p, kCalibration, int(std::strlen(kCalibration)));
    PortRelease(p);
  }
  return kYes;
}
PrnWord SubtractsLeftOffset(const PrinterFunctionCall& c) { return Z(c).settings.subtractLeftOffset ? kYes : kNo; }

constexpr PrinterFunctionRow kEplFunctions[] = {
    {subcode::PrinterName, PrinterName},
    {subcode::Capabilities, Capabilities},
    {subcode::SpeedSteps, SpeedSteps},
    {subcode::DarknessSteps, DarknessSteps},
    {subcode::DefaultFont, FixedAnswer<kDefaultFont>},
    {subcode::ServerFunction, prnfn::Server<kNo>},
    {subcode::NextBand, NextBand},
    {subcode::BarcodeMenu, BarcodeMenu},
    {subcode::MoreBarcodeMenu, MoreBarcodeMenu},
    {subcode::CounterRecord, CounterRecord},
    {subcode::CounterDigits, FixedAnswer<kLongestVariable>},
    {subcode::PrintOffset, PrintOffset},
    {subcode::PrinterCounters, FixedAnswer<kCounterKinds>},
    {subcode::WidthMenu, WidthMenu},
    {subcode::RatioMenu, HumanReadableControl},
    {subcode::PaperSize, PaperSize},
    {subcode::DriverParameters, DriverParameters},
    {subcode::BarcodeRecord, BarcodeRecord},
    {subcode::SetupPrinterInfo, SetupPrinterInfo},
    {subcode::JobDriverText, JobDriverText},
    {subcode::IncludeCheckDigit, IncludeCheckDigit},
    {subcode::ConvertUpcE, FixedAnswer<kYes>},
    {subcode::StyleMenu, StyleMenu},
    {subcode::DateTime, FixedAnswer<kYes>},
    {subcode::VectorLimits, FixedAnswer<kYes>},
    {subcode::FontMultipliers, FixedAnswer<kFontMultipliers>},
    {subcode::Rotation, Rotation},
    {subcode::TextRecord, PrintableText},
    {subcode::BarcodeDialog, FixedAnswer<kYes>},
    {subcode::DriverAligns, FixedAnswer<kYes>},
    {subcode::AbortOutput, AbortOutput},
    {subcode::Query59, SensorSupport},
    {subcode::Sensor, Sensor},
    {subcode::DefaultSpeed, DefaultSpeed},
    {subcode::DefaultDarkness, DefaultDarkness},
    {subcode::RibbonSaver, MobileOnly},
    {subcode::RibbonSaverSwitch, RSwitch},
    {subcode::VariableField, VariableField},
    {subcode::HasSpacing, FixedAnswer<kYes>},
    {subcode::EnableFieldButtons, FieldButtons},
    {subcode::AddonWithMain, FixedAnswer<kYes>},
    {subcode::AddonSelf, FixedAnswer<kYes>},
    {subcode::AddonData, AddonData},
    {subcode::FieldMask, FieldMask},
    {subcode::Capabilities2, Capabilities2},
    {subcode::MediaTypeCount, MediaTypeCount},
    {subcode::PrintModeCount, PrintModeCount},
    {subcode::MediaType, MediaType},
    {subcode::PrintMode, PrintMode},
    {subcode::CheckDigitSupport, CheckDigitSupport},
    {subcode::ColourPrinter, ColourPrinter},
    {subcode::VisibleData, DefaultDarkness},
    {subcode::Quantity, FixedAnswer<kYes>},
    {subcode::LargestGroup, FixedAnswer<kYes>},
    {subcode::BitmapPalette, BitmapPalette},
    {subcode::PrintUpsideDown, Direction},
    {subcode::MediaTypeList, MediaTypeList},
    {subcode::OlderSeries, MobileOnly},
    {subcode::PrintModeList, PrintModeList},
    {subcode::OlderSeriesValue, MobileOnly},
    {subcode::SensorList, SensorList},
    {subcode::Query127, FixedAnswer<kYes>},
    {subcode::FieldName, FieldName},
    {subcode::TextOpen, TextOpen},
    {subcode::TextClose, TextOpen},
    {subcode::FirstPass, FirstPass},
    {subcode::DefaultGap, FixedAnswer<kDefaultGap>},
    {subcode::Adjust1, Gap},
    {subcode::Adjust2, Gap},
    {subcode::ParameterWords, ParameterWords},
    {subcode::NativePdf417, FixedAnswer<kYes>},
    {subcode::PrinterChanged, FixedAnswer<kYes>},
    {subcode::PrinterChanging, FixedAnswer<kYes>},
    {subcode::AddMenu, AddServiceMenu},
    {subcode::AddServiceMenu, AddServiceMenu},
    {subcode::RemoveMenu, RemoveServiceMenu},
    {subcode::ServiceDialog, ServiceDialog},
    {subcode::ParameterDialog, ParameterDialog},
    {subcode::KeepPortOpen, prnfn::KeepPortOpen},
    {subcode::ReleasePort, ReleasePort},
    {subcode::PaperMargins, LeftOffset},
    {subcode::CannotCountFormat, CannotCountFormat},
    {subcode::Alarm, FixedAnswer<kRefused>},
    {subcode::ServiceOperation, ServiceOperation},
    {subcode::MediaGap, SubtractsLeftOffset},
    {subcode::ServerEntry, prnfn::ServerEntry<kYes>},
    {subcode::StartUp, FixedAnswer<kYes>},
};
static_assert(InCodeOrder(kEplFunctions), "the EPL function rows must stay in code order");

}  // namespace

void UseEplPrinterFunction(DriverOps& ops) { UseTablePrinterFunction<kEplFunctions>(ops); }
