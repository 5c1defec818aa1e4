// The printer-function sub-codes the TEC driver answers: one row per sub-code, in code order.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "PrinterDrivers/drvtoshiba/TecDriver.h"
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

constexpr PrnWord kBaseCapabilities = prncap::kOwnParameterDialog | prncap::kItf | prncap::kContinuousOption |
                                      prncap::kDriverBit10 | prncap::kBanding | prncap::kMultiLineText |
                                      prncap::kCutter | prncap::kDateFields;
static_assert(kBaseCapabilities == 0x83436);
constexpr PrnWord kDefaultFont = 109;
constexpr PrnWord kCounterDigits = 1000;
constexpr PrnWord kFontMultipliers = 4112;
constexpr PrnWord kLargestSpacing = 99;
constexpr PrnWord kSensorKinds = 3;
constexpr PrnWord kQuery62 = 2;
constexpr PrnWord kRibbonMargin = 120;
constexpr PrnWord kCapabilities2Family3 = 26, kCapabilities2 = 24;
constexpr PrnWord kFieldPrints = 3;
constexpr PrnWord kTwo = 2;
constexpr const char* kPrinterName = "TEC";

TecState& Z(const PrinterFunctionCall& c) { return State(c.session); }
const TecModelRow& Row(const PrinterFunctionCall& c) { return Z(c).Model(); }
int ModelNumber(const PrinterFunctionCall& c) { return Z(c).settings.model; }
const char* TextOr(PrnWord p, const char* fallback) { return p ? FromPrnWord<const char>(p) : fallback; }
PrnWord Bool(bool b) { return b ? kYes : kNo; }

PrnWord PrinterName(const PrinterFunctionCall& c) {
  if (c.parameter) std::strcpy(FromPrnWord<char>(c.parameter), kPrinterName);
  return PrnWord(std::strlen(kPrinterName));
}
PrnWord Capabilities(const PrinterFunctionCall& c) {
  PrnWord answer = kBaseCapabilities;
  if (TecSecondCapability(ModelNumber(c))) answer |= prncap::kInverse;
  if (TecFirstCapability(ModelNumber(c))) answer |= prncap::kPrinterSerial;
  return answer;
}
PrnWord SpeedSteps(const PrinterFunctionCall& c) { return PrnWord(Row(c).speedLow | (Row(c).speedHigh << 8)); }
PrnWord DarknessSteps(const PrinterFunctionCall& c) {
  return PrnWord(Row(c).darknessLow | (Row(c).darknessHigh << 8));
}
PrnWord NextBand(const PrinterFunctionCall& c) { return TecPass(Z(c)); }
PrnWord OcrFont(const PrinterFunctionCall& c) {
  const TecFont* f = TecFindFont(Row(c), int(c.parameter));
  return Bool(f && (f->kind & kTecRestricted));
}
PrnWord ScalableFont(const PrinterFunctionCall& c) {
  Z(c).lastFont = int(c.parameter);
  const TecFont* f = TecFindFont(Row(c), int(c.parameter));
  return Bool(f && (f->kind & kTecOutline));
}
PrnWord CounterRecord(const PrinterFunctionCall& c) {
  TecState& z = Z(c);
  z.nextCounter = true;
  if (auto* record = FromPrnWord<const PrnWord>(c.parameter)) {
    z.counterStep = int(record[0]);
    z.counterIncrement = int(record[1]);
  }
  return kYes;
}
PrnWord BitmapRect(const PrinterFunctionCall& c) {
  if (auto* r = FromPrnWord<PrnRect>(c.parameter)) {
    const int factor = Row(c).factor;
    r->right = r->left + (r->right - r->left) * factor / 100;
    r->bottom = r->top + (r->bottom - r->top) * factor / 100;
  }
  return kYes;
}
PrnWord PrintOffset(const PrinterFunctionCall& c) {
  if (TecNoCentring(ModelNumber(c))) return kNo;
  const int rest = (Row(c).maxWidth - int(c.parameter)) / 2;
  return rest > 0 ? PrnWord(rest) : kNo;
}
PrnWord PaperSize(const PrinterFunctionCall& c) {
  Z(c).labelLength = int(c.parameter & 0xFFFF);
  Z(c).labelWidth = int((c.parameter >> 16) & 0xFFFF);
  return kNo;
}
PrnWord DriverParameters(const PrinterFunctionCall& c) {
  TecState& z = Z(c);
  z.parameterText = TextOr(c.parameter, "");
  TecApply(z, c.session);
  return kNo;
}
PrnWord PortText(const PrinterFunctionCall& c) {
  if (Z(c).portName.empty()) Z(c).portName = TextOr(c.parameter, "");
  return kYes;
}
PrnWord BarcodeRecord(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<const tagOLD_LABEL_BARCODE>(c.parameter)) Z(c).barcodeType = record->barType;
  return kYes;
}
PrnWord SetupPrinterInfo(const PrinterFunctionCall& c) {
  if (auto* info = FromPrnWord<const tagPRINTERINFO>(c.parameter)) {
    Z(c).continuous = info->continuous != 0;
    Z(c).extraWithoutCut = info->jobValue != 0;
  }
  return kNo;
}
PrnWord JobDriverText(const PrinterFunctionCall& c) {
  TecState& z = Z(c);
  z.headerFile = TextOr(c.parameter, "");
  z.format = true;
  ResetDriverOutput(&z.out);
  z.placeCount = 0;
  z.nextCounter = false;
  return kNo;
}
PrnWord IncludeCheckDigit(const PrinterFunctionCall& c) {
  Z(c).checkDigit = c.parameter != 0;
  return kYes;
}
PrnWord VectorLimits(const PrinterFunctionCall& c) {
  const TecOutlineLimits l = TecOutline(ModelNumber(c));
  if (auto* words = FromPrnWord<PrnWord>(c.parameter)) {
    words[0] = PrnWord(l.minWidth | (l.maxWidth << 16));
    words[1] = PrnWord(l.minHeight | (l.maxHeight << 16));
  }
  return kYes;
}
// Families 1 and 2 blank every character the font cannot print.
PrnWord PrintableText(const PrinterFunctionCall& c) {
  auto* record = FromPrnWord<PRNIO_TEXTRECORD>(c.parameter);
  if (!record) return kNo;
  const int font = int(record->word[PRNIO_TEXTRECORD::kFontWord]);
  const TecFont* f = TecFindFont(Row(c), font);
  char* text = FromPrnWord<char>(record->word[PRNIO_TEXTRECORD::kTextWord]);
  if (text && Row(c).family != 3) {
    for (char* p = text; *p; ++p) {
      const unsigned char ch = static_cast<unsigned char>(*p);
      const bool digit = ch >= '0' && ch <= '9', capital = ch >= 'A' && ch <= 'Z';
      bool keep = true;
      if (font == 102 || font == 103) keep = digit || capital || std::strchr("\"$+-./\\ ", ch);
      else if (font == 106) keep = digit || ch == 'H' || ch == 'N';
      else if (font == 107) keep = digit || capital || std::strchr("$',/^", ch);
      if (!keep || ch == 0) *p = ' ';
    }
  }
  return Bool(f && f->kind == 0);
}
PrnWord DriverAligns(const PrinterFunctionCall& c) {
  const int type = int(c.parameter);
  if (Row(c).family == 3) return Bool(type != bartype::UpcA);
  return Bool(type >= bartype::Itf14 && type <= bartype::Pharmacode);
}
PrnWord Sensor(const PrinterFunctionCall& c) {
  Z(c).sensor = int(c.parameter);
  return kYes;
}
PrnWord OnFamily3(const PrinterFunctionCall& c) { return Bool(Row(c).family == 3); }
PrnWord OlderFamilies(const PrinterFunctionCall& c) { return Bool(Row(c).family != 3); }
PrnWord DefaultSpeed(const PrinterFunctionCall& c) { return PrnWord(TecDefaultSpeed(ModelNumber(c))); }
PrnWord DefaultDarkness(const PrinterFunctionCall& c) { return PrnWord(DarknessSteps(c) / 512 + 1); }
PrnWord RibbonSaver(const PrinterFunctionCall& c) { return Bool(TecRibbonSaverFlag(ModelNumber(c))); }
PrnWord UOption(const PrinterFunctionCall& c) {
  Z(c).uOption = int(c.parameter);
  return kNo;
}
PrnWord Adjustments(const PrinterFunctionCall& c) {
  Z(c).feedAdjust = int(std::int16_t(c.parameter & 0xFFFF));
  Z(c).widthAdjust = int(std::int16_t((c.parameter >> 16) & 0xFFFF));
  return kNo;
}
PrnWord VariableField(const PrinterFunctionCall& c) {
  Z(c).nextVariable = true;
  return kYes;
}
PrnWord AddonData(const PrinterFunctionCall& c) {
  Z(c).addOn = TextOr(c.parameter, "");
  return kYes;
}
PrnWord Capabilities2(const PrinterFunctionCall& c) { return Row(c).family == 3 ? kCapabilities2Family3 : kCapabilities2; }
PrnWord MediaTypeCount(const PrinterFunctionCall& c) { return Row(c).directThermalOnly ? kYes : kTwo; }
PrnWord PrintModeCount(const PrinterFunctionCall& c) { return Row(c).family == 3 ? kTwo : kNo; }
PrnWord MediaType(const PrinterFunctionCall& c) {
  Z(c).printMethod = int(c.parameter);
  return kYes;
}
PrnWord PrintMode(const PrinterFunctionCall& c) {
  Z(c).printMode = int(c.parameter);
  return kYes;
}
PrnWord MergeName(const PrinterFunctionCall& c) {
  const char* text = TextOr(c.parameter, "");
  Z(c).mergeName = text;
  Z(c).mergeRequest = c.parameter ? static_cast<unsigned char>(text[std::strlen(text) + 1]) : 0;
  return kNo;
}
constexpr int kGreyedBarcodeItems[] = {100, 105, 106, 116, 124};
constexpr int kBarcodeItem = 117;
constexpr int kOlderGreyedItems[] = {111, 112, 113};
constexpr int kStyleItems[] = {4096, 4098, 4100, 4104, 4352, 4354};
constexpr int kFirstWidthItem = 301, kLastOlderWidthItem = 306, kFirstModelWidthItem = 304;
constexpr bartype::Code kFiveWidthTypes[] = {bartype::Code39, bartype::Code128, bartype::Code93, bartype::Itf14,
                                             bartype::Msi};

PrnWord BarcodeMenu(const PrinterFunctionCall& c) {
  for (int id : kGreyedBarcodeItems) EnableDriverMenuItem(c.parameter, id, false);
  EnableDriverMenuItem(c.parameter, kBarcodeItem, true);
  if (Row(c).family != 3)
    for (int id : kOlderGreyedItems) EnableDriverMenuItem(c.parameter, id, false);
  return kNo;
}
PrnWord WidthMenu(const PrinterFunctionCall& c) {
  const auto* record = FromPrnWord<const PRNIO_MENUVALUE>(c.parameter);
  if (!record) return kNo;
  const int type = int(record->value & 0xFFFF);
  EnableDriverMenuItem(record->menu, kFirstWidthItem, true);
  if (Row(c).type == 2) {
    const bool five = std::find(std::begin(kFiveWidthTypes), std::end(kFiveWidthTypes), type) != std::end(kFiveWidthTypes);
    const int last = kFirstWidthItem + (five ? 4 : 3);
    for (int id = kFirstWidthItem; id <= kLastOlderWidthItem; ++id) EnableDriverMenuItem(record->menu, id, id <= last);
  } else {
    for (int id = kFirstModelWidthItem; id <= kFirstWidthItem - 1 + TecNarrowBarCount(ModelNumber(c)); ++id)
      EnableDriverMenuItem(record->menu, id, true);
  }
  return kYes;
}
PrnWord StyleItems(const PrinterFunctionCall& c) {
  if (const auto* record = FromPrnWord<const PRNIO_MENUVALUE>(c.parameter))
    for (int id : kStyleItems) EnableDriverMenuItem(record->menu, id, false);
  Z(c).nextCounter = false;
  return kNo;
}
bool AddEntries(PrnWord list, std::initializer_list<const char*> texts) {
  for (const char* text : texts)
    if (!AddDriverListEntry(list, text)) return false;
  return true;
}
PrnWord MediaTypeList(const PrinterFunctionCall& c) {
  if (!AddEntries(c.parameter, {" ", "Direct Thermal"})) return kNo;
  return Row(c).directThermalOnly || AddEntries(c.parameter, {"Thermal Transfer"}) ? kYes : kNo;
}
PrnWord PrintModeList(const PrinterFunctionCall& c) {
  if (Row(c).family != 3) return kNo;
  return AddEntries(c.parameter, {" ", "Batch mode", "Strip mode"}) ? kYes : kNo;
}
PrnWord SensorList(const PrinterFunctionCall& c) {
  return AddEntries(c.parameter, {" ", "Reflective", "Transmissive", "Preprinted"}) ? kYes : kNo;
}
PrnWord ParameterWords(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<PrnWord>(c.parameter)) *record = ToPrnWord(TecOptionWords());
  return kYes;
}
PrnWord ParameterDialog(const PrinterFunctionCall& c) {
  return TecParamsRequest(c.session, FromPrnWord<const PRNIO_DRIVERPARAMS>(c.parameter));
}
PrnWord ReleasePort(const PrinterFunctionCall& c) {
  Z(c).Flush();
  return SessionReleasePorts(c.session);
}
PrnWord Rfid(const PrinterFunctionCall& c) { return Bool(Z(c).settings.rfid); }

constexpr PrinterFunctionRow kTecFunctions[] = {
    {subcode::PrinterName, PrinterName},
    {subcode::Capabilities, Capabilities},
    {subcode::SpeedSteps, SpeedSteps},
    {subcode::DarknessSteps, DarknessSteps},
    {subcode::DefaultFont, FixedAnswer<kDefaultFont>},
    {subcode::ServerFunction, prnfn::Server<kNo>},
    {subcode::NextBand, NextBand},
    {subcode::OcrFont, OcrFont},
    {subcode::ScalableFont, ScalableFont},
    {subcode::BarcodeMenu, BarcodeMenu},
    {subcode::CounterRecord, CounterRecord},
    {subcode::CounterDigits, FixedAnswer<kCounterDigits>},
    {subcode::BitmapRect, BitmapRect},
    {subcode::Query20, FixedAnswer<kYes>},
    {subcode::PrintOffset, PrintOffset},
    {subcode::WidthMenu, WidthMenu},
    {subcode::PaperSize, PaperSize},
    {subcode::DriverParameters, DriverParameters},
    {subcode::PortText, PortText},
    {subcode::BarcodeRecord, BarcodeRecord},
    {subcode::FontStyleMenu, StyleItems},
    {subcode::SetupPrinterInfo, SetupPrinterInfo},
    {subcode::JobDriverText, JobDriverText},
    {subcode::IncludeCheckDigit, IncludeCheckDigit},
    {subcode::ConvertUpcE, FixedAnswer<kYes>},
    {subcode::StyleMenu, StyleItems},
    {subcode::DateTime, FixedAnswer<kYes>},
    {subcode::VectorLimits, VectorLimits},
    {subcode::FontMultipliers, FixedAnswer<kFontMultipliers>},
    {subcode::Rotation, FixedAnswer<kYes>},
    {subcode::TextRecord, PrintableText},
    {subcode::LargestSpacing, FixedAnswer<kLargestSpacing>},
    {subcode::BarcodeDialog, DriverAligns},
    {subcode::DriverAligns, DriverAligns},
    {subcode::Query59, FixedAnswer<kSensorKinds>},
    {subcode::Sensor, Sensor},
    {subcode::RefusesNonNumeric, OnFamily3},
    {subcode::Query62, FixedAnswer<kQuery62>},
    {subcode::DefaultSpeed, DefaultSpeed},
    {subcode::DefaultDarkness, DefaultDarkness},
    {subcode::RibbonSaver, RibbonSaver},
    {subcode::RibbonSaverSwitch, UOption},
    {subcode::RibbonSaverMargin, FixedAnswer<kRibbonMargin>},
    {subcode::RibbonSaverZones, FixedAnswer<kYes>},
    {subcode::NegativeOffsets, FixedAnswer<kYes>},
    {subcode::AdjustBoth, Adjustments},
    {subcode::VariableField, VariableField},
    {subcode::AddonWithMain, OnFamily3},
    {subcode::AddonSelf, FixedAnswer<kYes>},
    {subcode::AddonData, AddonData},
    {subcode::Capabilities2, Capabilities2},
    {subcode::MediaTypeCount, MediaTypeCount},
    {subcode::PrintModeCount, PrintModeCount},
    {subcode::MediaType, MediaType},
    {subcode::PrintMode, PrintMode},
    {subcode::TrueTypeFont, MergeName},
    {subcode::LargestGroup, OlderFamilies},
    {subcode::FieldPrints, FixedAnswer<kFieldPrints>},
    {subcode::PrintUpsideDown, FixedAnswer<kYes>},
    {subcode::MediaTypeList, MediaTypeList},
    {subcode::OlderSeries, MediaTypeCount},
    {subcode::PrintModeList, PrintModeList},
    {subcode::SensorList, SensorList},
    {subcode::ParameterWords, ParameterWords},
    {subcode::ParameterDialog, ParameterDialog},
    {subcode::KeepPortOpen, prnfn::KeepPortOpen},
    {subcode::ReleasePort, ReleasePort},
    {subcode::Alarm, FixedAnswer<kRefused>},
    {subcode::RfidSupport, Rfid},
    {subcode::ServerEntry, prnfn::ServerEntry<kYes>},
    {subcode::StartUp, FixedAnswer<kYes>},
};
static_assert(InCodeOrder(kTecFunctions), "the TEC function rows must stay in code order");

}  // namespace

void UseTecPrinterFunction(DriverOps& ops) { UseTablePrinterFunction<kTecFunctions>(ops); }
