// The printer-function sub-codes the SLCS driver answers: one row per sub-code, in code order.
#include <algorithm>
#include <cstring>
#include <string>

#include "PrinterDrivers/drvbixolon/BixDriver.h"
#include "PrinterDrivers/drvbixolon/BixLanguage.h"
#include "PrinterDrivers/drvbixolon/BixRfid.h"
#include "PrinterDrivers/drvbixolon/BixTextIds.h"
#include "PrinterDrivers/framework/OldBarcodeRecord.h"
#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/PrinterFunctionTable.h"
#include "PrinterDrivers/framework/SessionFunctions.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/dialogs/DriverMenu.h"
#include "PrinterDrivers/shared/HostCallback.h"

namespace {

using prnanswer::kNo;
using prnanswer::kRefused;
using prnanswer::kYes;

constexpr PrnWord kCapabilities = prncap::kOwnParameterDialog | prncap::kContinuousOption | prncap::kDriverBit10 | prncap::kPrinterSerial |
                                  prncap::kInverse | prncap::kDateFields | prncap::kCutter | prncap::kFreeRotation;
static_assert(kCapabilities == 0x8144F);
constexpr PrnWord kWithoutCutter = prncap::kCutter;
constexpr PrnWord kCapabilities2 = prncap::k2DriverBit31 | prncap::k2IgnoreTimeDefault | prncap::k2Gap;
static_assert(kCapabilities2 == 0x80008020);
constexpr PrnWord kDarknessSteps = 5377;  // 21 steps from 1
constexpr PrnWord kDefaultFont = 103;
constexpr PrnWord kCounterDigits = 27;
constexpr PrnWord kPrinterCounters = 10;
constexpr PrnWord kFontMultipliers = 1028;
constexpr PrnWord kSensorKinds = 2;
constexpr PrnWord kDefaultGap = 30;
constexpr PrnWord kTwo = 2;
constexpr PrnWord kRfidLimits = 0x50000;
constexpr PrnWord kEpcGen2 = 48;
constexpr int kSpacingCode = 400;
constexpr int kTransferMedia = 1;
constexpr const char* kPrinterName = "DRVBIXOLON";
constexpr int kGreyedBarcodeItems[] = {105, 106, 107, 111, 112, 115, 116, 117, 118, 119, 120, 121, 122, 124};
constexpr int kFirstWidthItem = 301, kLastAllowedWidth = 309, kLastWidthItem = 340;
constexpr bartype::Code kWidthTypes[] = {bartype::Codabar, bartype::Code39, bartype::Interleaved25,
                                         bartype::Ean13,   bartype::Ean8,   bartype::Code128,
                                         bartype::UpcA,    bartype::Ean128, bartype::Code93};
constexpr int kBoldItems[] = {4096, 4098};
constexpr int kOtherStyleItems[] = {4100, 4104, 4352, 4354};
constexpr int kBoldMenuItem = 4098;
constexpr int kSmallestSpeed = 3;
constexpr int kRatioControl = 1603, kRatioItem = 120;
constexpr int kThirdEntry = 2;

BixState& Z(const PrinterFunctionCall& c) { return State(c.session); }
const char* TextOr(PrnWord p, const char* fallback) { return p ? FromPrnWord<const char>(p) : fallback; }
PrnWord Bool(bool b) { return b ? kYes : kNo; }

PrnWord PrinterName(const PrinterFunctionCall& c) {
  if (c.parameter) std::strcpy(FromPrnWord<char>(c.parameter), kPrinterName);
  return PrnWord(std::strlen(kPrinterName));
}
PrnWord Capabilities(const PrinterFunctionCall& c) {
  return Z(c).settings.cutter ? kCapabilities : kCapabilities - kWithoutCutter;
}
PrnWord SpeedSteps(const PrinterFunctionCall& c) { return PrnWord((Z(c).settings.highestSpeed << 8) + 1); }
PrnWord BarcodeMenu(const PrinterFunctionCall& c) {
  for (int id : kGreyedBarcodeItems) EnableDriverMenuItem(c.parameter, id, false);
  return kNo;
}
PrnWord CounterRecord(const PrinterFunctionCall& c) {
  BixState& z = Z(c);
  z.nextCounter = true;
  if (auto* record = FromPrnWord<const PrnWord>(c.parameter)) z.nextCounterStep = int(record[1]);
  return kNo;
}
PrnWord LargestHeight(const PrinterFunctionCall& c) { return PrnWord(Z(c).Units(Z(c).settings.maxLength)); }
PrnWord LargestWidth(const PrinterFunctionCall& c) { return PrnWord(Z(c).Units(Z(c).settings.maxWidth)); }
PrnWord WidthMenu(const PrinterFunctionCall& c) {
  const auto* record = FromPrnWord<const PRNIO_MENUVALUE>(c.parameter);
  if (!record) return kNo;
  const int type = int(record->value & 0xFFFF);
  const bool widths = std::find(std::begin(kWidthTypes), std::end(kWidthTypes), type) != std::end(kWidthTypes);
  for (int id = kFirstWidthItem; id <= kLastWidthItem; ++id)
    EnableDriverMenuItem(record->menu, id, widths && id <= kLastAllowedWidth);
  return kNo;
}
PrnWord CharStep(const PrinterFunctionCall& c) {
  auto* record = FromPrnWord<const PrnWord>(c.parameter);
  return record ? PrnWord(int(record[4]) - kSpacingCode) : kNo;
}
PrnWord RatioMenu(const PrinterFunctionCall& c) {
  EnableDriverControl(c.parameter, kRatioControl, false);
  EnableDriverMenuItem(c.parameter, kRatioItem, false);
  return kNo;
}
PrnWord PaperSize(const PrinterFunctionCall& c) {
  Z(c).labelLength = int(c.parameter & 0xFFFF);
  Z(c).labelWidth = int((c.parameter >> 16) & 0xFFFF);
  return kNo;
}
PrnWord DriverParameters(const PrinterFunctionCall& c) {
  BixState& z = Z(c);
  z.parameterText = std::string(TextOr(c.parameter, "")).substr(0, 99);
  BixApply(z, c.session);
  return kNo;
}
PrnWord PortText(const PrinterFunctionCall& c) {
  Z(c).portName = std::string(TextOr(c.parameter, "")).substr(0, 99);
  return kNo;
}
PrnWord BarcodeRecord(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<const tagOLD_LABEL_BARCODE>(c.parameter)) Z(c).barcodeType = record->barType;
  return kNo;
}
PrnWord SetupPrinterInfo(const PrinterFunctionCall& c) {
  if (auto* info = FromPrnWord<const tagPRINTERINFO>(c.parameter)) {
    BixState& z = Z(c);
    z.marginX = info->left;
    z.marginY = info->top;
    z.continuous = info->continuous != 0;
  }
  return kNo;
}
PrnWord JobDriverText(const PrinterFunctionCall& c) {
  BixState& z = Z(c);
  z.recording = z.firstLabel;
  if (z.recording) z.entries.clear();
  return kNo;
}
PrnWord StyleMenu(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<const PRNIO_MENUVALUE>(c.parameter)) {
    const bool bold = BixFontOf(int(record->value)).bold;
    for (int id : kBoldItems) EnableDriverMenuItem(record->menu, id, !bold);
    if (bold) CheckDriverMenuItem(record->menu, kBoldMenuItem, true);
    for (int id : kOtherStyleItems) {
      CheckDriverMenuItem(record->menu, id, false);
      EnableDriverMenuItem(record->menu, id, false);
    }
  }
  Z(c).nextCounter = false;
  return kYes;
}
PrnWord AbortOutput(const PrinterFunctionCall& c) {
  BixState& z = Z(c);
  if (PORT_RECORD* port = SessionPort(c.session)) PortSetAbortFlag(port, 1);
  z.out.cancelled = 1;
  z.aborted = true;
  z.copies = 0;
  return kNo;
}
PrnWord Sensor(const PrinterFunctionCall& c) {
  Z(c).sensing = int(c.parameter);
  return kYes;
}
PrnWord VariableField(const PrinterFunctionCall& c) {
  BixState& z = Z(c);
  z.nextVariable = c.parameter != 0;
  z.nextVariableName = TextOr(c.parameter, "");
  return kYes;
}
PrnWord KeepText(const PrinterFunctionCall& c) {
  Z(c).nextText = TextOr(c.parameter, "");
  return kYes;
}
PrnWord FieldMask(const PrinterFunctionCall& c) {
  Z(c).nextPattern = std::string(TextOr(c.parameter, "")).substr(0, 199);
  return kNo;
}
PrnWord MediaTypeCount(const PrinterFunctionCall& c) { return Z(c).settings.thermalTransfer ? kTwo : kNo; }
PrnWord MediaType(const PrinterFunctionCall& c) {
  Z(c).mediaType = int(c.parameter) == kTransferMedia ? kTransferMedia : 0;
  return Bool(Z(c).settings.thermalTransfer);
}
PrnWord SetSpeed(const PrinterFunctionCall& c) {
  auto* v = FromPrnWord<PrnWord>(c.parameter);
  if (v && *v) *v = std::min<PrnWord>(Z(c).settings.highestSpeed + 2, std::max<PrnWord>(*v + 2, kSmallestSpeed));
  return kYes;
}
PrnWord ReadSpeed(const PrinterFunctionCall& c) {
  auto* v = FromPrnWord<PrnWord>(c.parameter);
  if (v && *v) *v = std::min<PrnWord>(Z(c).settings.highestSpeed, std::max<PrnWord>(*v - 2, 1));
  return kYes;
}
PrnWord BitmapPalette(const PrinterFunctionCall& c) {
  Z(c).palette = c.parameter;
  return kNo;
}
// The media lists are always in the base language, the file's English.
constexpr tagTEXTTABLE kBaseTextIds[] = {BIX_TEXTS(DRIVER_TEXT_ROW) drvutil::kDriverTextsEnd};
const drvutil::DriverTexts& BaseTexts() {
  static const drvutil::DriverTexts texts(DriverModuleFile().parent_path(), "DrvBixolon", kBaseTextIds, {}, "eng");
  return texts;
}
// Each list starts with an empty choice.
bool AddEntries(PrnWord list, std::initializer_list<int> ids) {
  if (!AddDriverListEntry(list, " ")) return false;
  for (int id : ids)
    if (!AddDriverListEntry(list, BaseTexts().Text(id))) return false;
  return true;
}
PrnWord MediaTypeList(const PrinterFunctionCall& c) {
  if (!Z(c).settings.thermalTransfer) return Bool(ClearDriverList(c.parameter));
  return Bool(AddEntries(c.parameter, {bixtext::IDS_BIX_THERMAL_TRANSFER, bixtext::IDS_BIX_DIRECT_THERMAL}));
}
PrnWord ThermalTransfer(const PrinterFunctionCall& c) { return Bool(Z(c).settings.thermalTransfer); }
PrnWord SensorList(const PrinterFunctionCall& c) {
  return Bool(AddEntries(c.parameter, {bixtext::IDS_BIX_GAP, bixtext::IDS_BIX_BLACK_MARK}));
}
PrnWord FieldName(const PrinterFunctionCall& c) {
  Z(c).nextFieldName = TextOr(c.parameter, "");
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
PrnWord GapLength(const PrinterFunctionCall& c) {
  Z(c).gapDots = Z(c).Dots(int(c.parameter));
  return kYes;
}
PrnWord ParameterWords(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<PrnWord>(c.parameter)) *record = ToPrnWord(BixOptionWords());
  return kYes;
}
// The dialogs speak the engine's language, asked again whenever one opens.
void SelectLanguage(const PrinterFunctionCall& c) {
  Z(c).languageType = HasDriverHostCallback(c.session)
                          ? BixLanguageType(std::uint32_t(CallDriverHostCallback(SRV_FormatValues, 0, c.session)))
                          : 0;
}
PrnWord LanguageBlock(const PrinterFunctionCall& c) {
  SelectLanguage(c);
  return kNo;
}
PrnWord InfoDialog(const PrinterFunctionCall& c) {
  SelectLanguage(c);
  return BixInfoRequest(Z(c), c.parameter);
}
PrnWord ParameterDialog(const PrinterFunctionCall& c) {
  return BixParamsRequest(c.session, FromPrnWord<const PRNIO_DRIVERPARAMS>(c.parameter));
}
PrnWord ReleasePort(const PrinterFunctionCall& c) {
  Z(c).Flush();
  return SessionReleasePorts(c.session);
}
PrnWord ExtendedFonts(const PrinterFunctionCall& c) {
  return Bool(Z(c).settings.highestFont == kBixExtendedFonts);
}
PrnWord Rfid(const PrinterFunctionCall& c) { return Bool(Z(c).settings.rfid); }

// The engine's RFID record as this driver reads it: the options bytes hold the read/write
// retries, the label retries, the power, then the access and the kill password (32-bit,
// little-endian).
BixRfidRecord RecordOf(const PRNIO_RFIDENCODE& e) {
  auto word = [&](int at) {
    return std::uint32_t(e.options[at]) | std::uint32_t(e.options[at + 1]) << 8 |
           std::uint32_t(e.options[at + 2]) << 16 | std::uint32_t(e.options[at + 3]) << 24;
  };
  BixRfidRecord r;
  r.hex = e.hexData != 0;
  r.startBlock = e.firstBlock;
  r.writeProtect = e.writeProtect;
  r.accessPassword = word(3);
  r.killPassword = word(7);
  r.content = e.data ? FromPrnWord<const char>(e.data) : "";
  return r;
}
PrnWord RfidEncode(const PrinterFunctionCall& c) {
  BixState& z = Z(c);
  const auto* record = FromPrnWord<const PRNIO_RFIDENCODE>(c.parameter);
  if (!z.settings.rfid || !record) return kNo;
  const BixRfidCommands commands = BuildRfidCommands(RecordOf(*record));
  if (!commands.error.empty()) {
    DriverTrace("RFID field refused: %s", commands.error.c_str());
    return kNo;
  }
  for (const std::string& line : commands.lines)
    if (!z.Line(line)) return kNo;
  return kYes;
}
PrnWord TagTypes(const PrinterFunctionCall& c) {
  if (!Z(c).settings.rfid) return kNo;
  ClearDriverList(c.parameter);
  AddDriverListEntry(c.parameter, "EPC Class 1 Generation 2", kEpcGen2);
  return kNo;
}
// The engine's read-test button: this printer has no read test, so the button goes and its
// window, kept as the owner of the RFID messages, stays usable.
PrnWord RfidWindow(const PrinterFunctionCall& c) {
  if (Z(c).settings.rfid && c.parameter) Z(c).rfidOwner = BixHideHostWindow(c.parameter);
  return kNo;
}
PrnWord ThirdEntry(const PrinterFunctionCall& c) { return Bool(SelectedDriverListEntry(c.parameter) == kThirdEntry); }
template <PrnWord kAnswer>
PrnWord WithRfid(const PrinterFunctionCall& c) {
  return Z(c).settings.rfid ? kAnswer : kNo;
}
// Sub-code 214: the block holds the record, the sub-function and the owner window. The
// ranges the engine's RFID page offers, the record's defaults and the service panel.
constexpr PrnWord kRfidRanges[] = {0xA0001, 5, 0x1E0000, 55, kRefused, kRefused};
constexpr int kDefaultsFunction = 6, kPanelFunction = 7, kPrintsFunction = 8;
constexpr std::uint8_t kDefaultRetries = 3, kDefaultLabelRetries = 2, kDefaultPower = 15;
PrnWord RfidFunction(const PrinterFunctionCall& c) {
  const auto* words = FromPrnWord<const PrnWord>(c.parameter);
  if (!Z(c).settings.rfid || !words) return kNo;
  const int function = int(words[1] & 0xFF);
  if (function >= 0 && function < int(std::size(kRfidRanges))) return kRfidRanges[function];
  if (function == kPrintsFunction) return kYes;
  if (function == kPanelFunction)
    return BixRfidPanelRequest(c.session, FromPrnWord<PRNIO_RFIDENCODE>(words[0]), words[2]);
  if (function != kDefaultsFunction) return kNo;
  auto* record = FromPrnWord<PRNIO_RFIDENCODE>(words[0]);
  if (!record) return kNo;
  record->tagType = std::uint8_t(kEpcGen2);
  record->writeProtect = 0;
  record->antennaCentre = record->chipCentre = 0;
  std::fill(std::begin(record->options), std::begin(record->options) + 11, std::uint8_t(0));
  record->options[0] = kDefaultRetries;
  record->options[1] = kDefaultLabelRetries;
  record->options[2] = kDefaultPower;
  return kYes;
}
PrnWord StartUp(const PrinterFunctionCall& c) {
  BixState& z = Z(c);
  z.parameterText = "SRP770IIC";
  BixApply(z, c.session);
  return kYes;
}

constexpr PrinterFunctionRow kBixFunctions[] = {
    {subcode::PrinterName, PrinterName},
    {subcode::Capabilities, Capabilities},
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
    {subcode::InfoDialog, InfoDialog},
    {subcode::IncludeCheckDigit, FixedAnswer<kYes>},
    {subcode::StyleMenu, StyleMenu},
    {subcode::FontMultipliers, FixedAnswer<kFontMultipliers>},
    {subcode::TextRecord, FixedAnswer<kYes>},
    {subcode::DriverAligns, FixedAnswer<kYes>},
    {subcode::AbortOutput, AbortOutput},
    {subcode::Query59, FixedAnswer<kSensorKinds>},
    {subcode::Sensor, Sensor},
    {subcode::Query62, FixedAnswer<kYes>},
    {subcode::RibbonSaverZones, FixedAnswer<kYes>},
    {subcode::VariableField, VariableField},
    {subcode::AddonData, KeepText},
    {subcode::FieldMask, FieldMask},
    {subcode::PrinterFontText, FixedAnswer<kYes>},
    {subcode::Capabilities2, FixedAnswer<kCapabilities2>},
    {subcode::MediaTypeCount, MediaTypeCount},
    {subcode::MediaType, MediaType},
    {subcode::SetSpeed, SetSpeed},
    {subcode::ReadSpeed, ReadSpeed},
    {subcode::FieldPrints, FixedAnswer<kYes>},
    {subcode::BitmapPalette, BitmapPalette},
    {subcode::MediaTypeList, MediaTypeList},
    {subcode::OlderSeries, ThermalTransfer},
    {subcode::SensorList, SensorList},
    {subcode::FieldName, FieldName},
    {subcode::CountryCode, CodePage},
    {subcode::FirstPass, FirstLabel},
    {subcode::DefaultGap, FixedAnswer<kDefaultGap>},
    {subcode::Adjust1, GapLength},
    {subcode::ParameterWords, ParameterWords},
    {subcode::DateField, FixedAnswer<kRefused>},
    {subcode::NativePdf417, FixedAnswer<kYes>},
    {subcode::AddMenu, LanguageBlock},
    {subcode::AddServiceMenu, LanguageBlock},
    {subcode::ServiceDialog, LanguageBlock},
    {subcode::ParameterDialog, ParameterDialog},
    {subcode::KeepPortOpen, prnfn::KeepPortOpen},
    {subcode::ReleasePort, ReleasePort},
    {subcode::Alarm, FixedAnswer<kRefused>},
    {subcode::NativeQrCode, ExtendedFonts},
    {subcode::NativeMaxiCode, FixedAnswer<kYes>},
    {subcode::RfidSupport, Rfid},
    {subcode::RfidEncode, RfidEncode},
    {subcode::CardTypeList, TagTypes},
    {subcode::RfidBlockSize, WithRfid<kTwo>},
    {subcode::RfidLimits, WithRfid<kRfidLimits>},
    {subcode::RfidWindow, RfidWindow},
    {subcode::RfidPositionSettable, Rfid},
    {subcode::Query208, ThirdEntry},
    {subcode::RfidPrePass, RfidFunction},
    {subcode::ServerEntry, prnfn::ServerEntry<kYes>},
    {subcode::StartUp, StartUp},
};
static_assert(InCodeOrder(kBixFunctions), "the SLCS function rows must stay in code order");

}  // namespace

void UseBixPrinterFunction(DriverOps& ops) { UseTablePrinterFunction<kBixFunctions>(ops); }
