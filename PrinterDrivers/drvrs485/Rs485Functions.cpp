// The labeller's answers to the engine's printer-function sub-codes: one row per sub-code,
// in code order; a sub-code without a row answers 0.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

#include "PrinterDrivers/drvrs485/Rs485Driver.h"
#include "PrinterDrivers/drvrs485/Rs485FieldData.h"
#include "PrinterDrivers/framework/PrinterFunctionTable.h"
#include "PrinterDrivers/framework/SessionFunctions.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/dialogs/DriverMenu.h"
#include "PrinterDrivers/drvrs485/Rs485TextIds.h"
#include "PrinterDrivers/drvrs485/Rs485JobFunctions.h"
#include "PrinterDrivers/drvrs485/Rs485PortKind.h"
#include "PrinterDrivers/drvrs485/Rs485Service.h"

namespace {

using prnanswer::kNo;
using prnanswer::kYes;

constexpr const char* kPrinterName = "DRVRS485";
constexpr unsigned kHalfWord = 0xFFFF;
// the simulated labeller's model F: 832 dots across, 359 mm (2,872 dots) long
constexpr int kPresetHeadDots = 832, kPresetLengthDots = 2872;
constexpr PrnWord kSteps = 2305;  // the speed and darkness steps the engine offers
constexpr PrnWord kCounters = 10, kScalableFontNumber = 106, kStatusReplyTime = 120;
constexpr PrnWord kFontFound = 2;

constexpr PrnWord kCapabilities = prncap::kFreeRotation | prncap::kCutter | prncap::kDateFields |
                                  prncap::kPrinterSerial | prncap::kBarcodeDateFields | prncap::kDriverBit10 |
                                  prncap::kBarcodeEditCheck | prncap::kOwnParameterDialog;
static_assert(kCapabilities == 0xA04C7);
constexpr PrnWord kCapabilitiesWithDateOffsets = kCapabilities | prncap::kDateFieldsWithDateSettings;
static_assert(kCapabilitiesWithDateOffsets == 0xA05C7);
constexpr PrnWord kCapabilities2 = prncap::k2Circles | prncap::k2DriverBit30;
static_assert(kCapabilities2 == 0x40004000);

// Host texts go into the session only whole: what does not fit is refused and the old value
// stays.
constexpr std::size_t kSettingsChars = 255, kPortChars = 199, kFileChars = 259, kVarTextChars = 255;
constexpr std::size_t kShortTextChars = 99, kNameChars = 63;

Rs485State& Z(const PrinterFunctionCall& c) { return State(c.session); }
const char* TextOr(PrnWord p) { return p ? FromPrnWord<const char>(p) : ""; }

bool StoreBounded(std::string& into, PrnWord p, std::size_t limit, const char* what) {
  const char* text = TextOr(p);
  const std::size_t n = strnlen(text, limit + 1);
  if (n > limit) {
    DriverTrace("%s longer than %zu characters: refused", what, limit);
    return false;
  }
  into.assign(text, n);
  return true;
}

// Menus of the field pages: what the labeller cannot print is greyed.
constexpr int kGreyedBarcodeItems[] = {100, 106, 105, 110, 111, 112, 124};
constexpr int kBarcodeItem116 = 116, kBarcodeItem120 = 120;
constexpr int kWidthItems[] = {306, 307, 308, 309, 301, 304, 305};
constexpr int kFirstWidthItem = 301, kLastGreyedWidthItem = 308;
constexpr int kStyleEnabledItem = 4098, kStyleItems[] = {4354, 4352};
constexpr int kBarcodeWidthControl = 1601;
constexpr const char* kServiceItemText = "&Qv10";
constexpr bartype::Code kWidthTypes[] = {bartype::Code39,  bartype::Interleaved25, bartype::Ean13,  bartype::Ean8,
                                         bartype::Code128, bartype::UpcA,          bartype::Ean128, bartype::Code93,
                                         bartype::Itf14,   bartype::Code32};

// The settings words the set-up page suggests.
constexpr const char* kSuggestions[] = {
    "38400,n,8,2", "19200,n,8,2", "9600,n,8,2", "A",      "B",        "C",        "D",   "E",   "F",   "G",  "mm",
    "sm",          "tt",          "ns",         "rf",     "ed",       "bw",       "rle", "naw", "nv",  "vv", "pp",
    "pb",          "zz",          "zl3000",     "zf1000", "ipst1000", "ipft5000", "tt",  "ji",  "nbt", "rj", ""};

// Before any settings line the geometry is the preset one.
PrnWord PrinterName(const PrinterFunctionCall& c) {
  Rs485State& z = Z(c);
  if (z.settingsLine.empty()) {
    z.geometry.headDots = kPresetHeadDots;
    z.geometry.maxLengthDots = kPresetLengthDots;
  }
  if (c.parameter) std::strcpy(FromPrnWord<char>(c.parameter), kPrinterName);
  return PrnWord(std::strlen(kPrinterName));
}
PrnWord Capabilities(const PrinterFunctionCall& c) {
  return Z(c).settings.dateOffsets ? kCapabilitiesWithDateOffsets : kCapabilities;
}
PrnWord SpecialChars(const PrinterFunctionCall& c) {
  if (char* text = FromPrnWord<char>(c.parameter)) {
    std::string converted = text;
    Rs485ConvertSpecialChars(converted);
    std::memcpy(text, converted.data(), converted.size());
  }
  return kNo;
}
PrnWord ScalableFont(const PrinterFunctionCall& c) {
  return (unsigned(c.parameter) & kHalfWord) == kScalableFontNumber ? kYes : kNo;
}
PrnWord BarcodeMenu(const PrinterFunctionCall& c) {
  for (int id : kGreyedBarcodeItems) EnableDriverMenuItem(c.parameter, id, false);
  EnableDriverMenuItem(c.parameter, kBarcodeItem116, true);
  if (Z(c).menuState120) EnableDriverMenuItem(c.parameter, kBarcodeItem120, false);
  return kNo;
}
// Four words: the counter's argument and step, and two more; a step of 0 makes the next
// field variable instead.
PrnWord CounterRecord(const PrinterFunctionCall& c) {
  const auto* words = FromPrnWord<const std::int32_t>(c.parameter);
  if (!words) return kNo;
  Rs485State& z = Z(c);
  if (words[1] != 0) {
    z.counterField = true;
    z.counterArg = words[0];
    z.counterStep = words[1];
    z.counterParam3 = words[2];
    z.counterParam4 = words[3];
  } else {
    z.varField = true;
  }
  return kYes;
}
PrnWord LongestLabel(const PrinterFunctionCall& c) { return DotsToActual(Z(c).geometry.maxLengthDots, c.session); }
PrnWord PrintWidth(const PrinterFunctionCall& c) { return DotsToActual(Z(c).geometry.headDots, c.session); }
PrnWord WidthMenu(const PrinterFunctionCall& c) {
  const auto* record = FromPrnWord<const PRNIO_WIDTHMENU>(c.parameter);
  if (!record) return kNo;
  Z(c).menuState120 = int(record->counter);
  const int type = int(record->type);
  const bool widths = std::find(std::begin(kWidthTypes), std::end(kWidthTypes), type) != std::end(kWidthTypes);
  if (widths) {
    for (int id : kWidthItems) EnableDriverMenuItem(record->menu, id, true);
  } else {
    for (int id = kFirstWidthItem; id <= kLastGreyedWidthItem; ++id) EnableDriverMenuItem(record->menu, id, false);
  }
  return kNo;
}
PrnWord PaperSize(const PrinterFunctionCall& c) {
  Z(c).labelHeight = int(unsigned(c.parameter) & kHalfWord);
  Z(c).labelHeightHigh = int((unsigned(c.parameter) >> 16) & kHalfWord);
  return kNo;
}
PrnWord DriverParameters(const PrinterFunctionCall& c) {
  Rs485State& z = Z(c);
  if (!StoreBounded(z.settingsLine, c.parameter, kSettingsChars, "settings line")) return kNo;
  Rs485ApplySettings(z);
  return kNo;
}
PrnWord PortText(const PrinterFunctionCall& c) {
  std::string name;
  if (!StoreBounded(name, c.parameter, kPortChars, "port name")) return kNo;
  Z(c).portName = Rs485PortText(name);
  return kYes;
}
PrnWord BarcodeRecord(const PrinterFunctionCall& c) {
  Z(c).currentBarcode = int(c.parameter);
  return kYes;
}
PrnWord FontStyleMenu(const PrinterFunctionCall& c) {
  EnableDriverMenuItem(c.parameter, kStyleEnabledItem, true);
  for (int id : kStyleItems) {
    CheckDriverMenuItem(c.parameter, id, false);
    EnableDriverMenuItem(c.parameter, id, false);
  }
  Z(c).counterField = false;
  return kYes;
}
// A new format: the whole of it goes with the next label.
PrnWord JobDriverText(const PrinterFunctionCall& c) {
  Rs485State& z = Z(c);
  std::string file;
  if (!StoreBounded(file, c.parameter, kFileChars, "job file name")) return kNo;
  // the file goes raw to the labeller at the job's end
  z.sendFileName = file;
  z.handshake.linkDead = false;
  z.ribbonZones = 0;
  z.sendFormat = z.settings.optimizeVarData ? z.formatPending : true;
  return kNo;
}
PrnWord InfoDialog(const PrinterFunctionCall& c) {
  Rs485ShowInfo(Z(c), Rs485Info::kDriver, 0);
  return kYes;
}
PrnWord IncludeCheckDigit(const PrinterFunctionCall& c) {
  Z(c).barcodeExtra = int(c.parameter);
  return kYes;
}
PrnWord BarcodeDialog(const PrinterFunctionCall& c) {
  if (Z(c).settings.barcodeWidthFromTable) {
    EnableDriverControl(c.parameter, kBarcodeWidthControl, true);
  } else {
    CheckDriverControl(c.parameter, kBarcodeWidthControl, false);
    EnableDriverControl(c.parameter, kBarcodeWidthControl, false);
  }
  return kYes;
}
PrnWord AbortOutput(const PrinterFunctionCall& c) {
  Z(c).abortFlag = c.parameter ? 1 : 0;
  return kYes;
}
PrnWord VariableField(const PrinterFunctionCall& c) {
  Rs485State& z = Z(c);
  if (!StoreBounded(z.varText, c.parameter, kVarTextChars, "variable name")) return kNo;
  z.varField = true;
  return kYes;
}
template <std::string Rs485State::*kText, std::size_t kLimit, PrnWord kAnswer>
PrnWord StoreText(const PrinterFunctionCall& c) {
  return StoreBounded(Z(c).*kText, c.parameter, kLimit, "field text") ? kAnswer : kNo;
}
PrnWord PrinterFontText(const PrinterFunctionCall& c) { return c.parameter == 0 ? kYes : kNo; }
PrnWord ColourAsMono(const PrinterFunctionCall& c) { return Z(c).settings.colourAsMono ? kYes : kNo; }
// A TrueType face of the labeller: kept with its size and style, in a job too, as the text
// that follows goes in it. In a job the labeller is not asked: the list read before answers,
// else the answer found before stands.
PrnWord TrueTypeFont(const PrinterFunctionCall& c) {
  Rs485State& z = Z(c);
  if (!z.settings.trueTypeFonts) return kNo;
  const char* name = TextOr(c.parameter);
  const std::size_t length = strnlen(name, kNameChars);
  z.ttFontName = std::string(name, length);
  // the byte and the style word follow the name's zero; a name without one has neither
  z.ttFontByte = z.ttFontStyle = 0;
  if (c.parameter && length < kNameChars) {
    const auto* tail = reinterpret_cast<const unsigned char*>(name + length + 1);
    z.ttFontByte = tail[0];
    z.ttFontStyle = tail[1] | (tail[2] << 8);
  }
  if (z.jobActive) {
    if (const std::optional<bool> known = Rs485KnownPrinterFont(z)) z.ttFontFound = *known ? kFontFound : kNo;
  } else {
    z.ttFontFound = Rs485FindPrinterFont(z) ? kFontFound : kNo;
  }
  if (!z.ttFontFound) z.ttFontName.clear();
  return z.ttFontFound;
}
PrnWord NoPrinterCounters(const PrinterFunctionCall& c) { return Z(c).settings.noPrinterCounters ? kYes : kNo; }
PrnWord CountryCode(const PrinterFunctionCall& c) {
  Z(c).charTable = int(unsigned(c.parameter) & 0xFF);
  return kNo;
}
PrnWord TextOpen(const PrinterFunctionCall& c) {
  Rs485State& z = Z(c);
  z.varGroupStart = true;
  z.varGroupActive = false;
  z.varGroupValue = 0;
  return kYes;
}
PrnWord TextClose(const PrinterFunctionCall& c) {
  Rs485State& z = Z(c);
  z.varGroupStart = z.varGroupActive = false;
  z.varGroupValue = 0;
  return kYes;
}
// The engine starts a label series: the model is asked again before it.
PrnWord FirstPass(const PrinterFunctionCall& c) {
  Z(c).checkModel = true;
  Z(c).formatPending = c.parameter != 0;
  return kYes;
}
PrnWord ParameterWords(const PrinterFunctionCall& c) {
  if (auto* out = FromPrnWord<PrnWord>(c.parameter)) *out = ToPrnWord(kSuggestions);
  return kYes;
}
PrnWord DateFormat(const PrinterFunctionCall& c) {
  return PrnWord(Rs485CheckDateFormat(TextOr(c.parameter), Z(c).settings.dateOffsets));
}
PrnWord Millennium(const PrinterFunctionCall& c) { return Z(c).settings.millennium ? kYes : kNo; }
PrnWord AddMenu(const PrinterFunctionCall& c) {
  Rs485UseLanguage(Z(c));
  if (!HasDriverMenuItem(c.parameter, kDriverServiceItem))
    AppendDriverMenuItem(c.parameter, kDriverServiceItem, kServiceItemText);
  return kNo;
}
PrnWord RemoveMenu(const PrinterFunctionCall& c) {
  RemoveDriverMenuItem(c.parameter, kDriverServiceItem);
  return kNo;
}
PrnWord ServiceDialog(const PrinterFunctionCall& c) {
  Rs485ShowInfo(Z(c), Rs485Info::kPanel, c.parameter);
  return kNo;
}
PrnWord ParameterDialog(const PrinterFunctionCall& c) {
  return Rs485ParamsRequest(Z(c), FromPrnWord<const PRNIO_DRIVERPARAMS>(c.parameter));
}
PrnWord DotsPerInch(const PrinterFunctionCall& c) { return PrnWord(Z(c).geometry.dotsPer10mm * 254 / 100); }
PrnWord FixedData(const PrinterFunctionCall& c) {
  Z(c).fieldMark = true;
  return kYes;
}
PrnWord RfidSupport(const PrinterFunctionCall& c) { return Z(c).settings.rfid ? kYes : kNo; }
// The tag's request, sent when the label ends.
PrnWord RfidEncode(const PrinterFunctionCall& c) {
  Rs485State& z = Z(c);
  const auto* record = FromPrnWord<const PRNIO_RFIDENCODE>(c.parameter);
  if (!z.settings.rfid || !record) return kNo;
  z.rfidRequest = {record->tagType, record->firstBlock, record->hexData != 0, record->writeProtect != 0,
                   TextOr(record->data)};
  z.rfidPending = true;
  return kNo;
}
PrnWord RfidTypeList(const PrinterFunctionCall& c) {
  Rs485State& z = Z(c);
  if (!z.settings.rfid) return kNo;
  Rs485UseLanguage(z);
  ClearDriverList(c.parameter);
  for (int id = rs485text::IDS_RFID_DEFAULT; id <= rs485text::IDS_RFID_INSIDETECH; ++id)
    AddDriverListEntry(c.parameter, Rs485SessionText(z, id));
  return kNo;
}
PrnWord RfidBlockSize(const PrinterFunctionCall& c) {
  return Z(c).settings.rfid ? PrnWord(Rs485RfidBlockSize(int(c.parameter))) : kNo;
}
PrnWord RfidLimits(const PrinterFunctionCall& c) {
  return Z(c).settings.rfid ? PrnWord(Rs485RfidLimits(int(c.parameter))) : kNo;
}
PrnWord DateFieldValues(const PrinterFunctionCall& c) {
  Rs485State& z = Z(c);
  z.dateFieldPending = true;
  if (std::int32_t(c.parameter) == -1) {
    z.dateFieldValue1 = z.dateFieldValue2 = -1;
  } else {
    z.dateFieldValue1 = int(unsigned(c.parameter) & kHalfWord);
    z.dateFieldValue2 = int((unsigned(c.parameter) >> 16) & kHalfWord);
  }
  return kYes;
}
PrnWord ServiceOperation(const PrinterFunctionCall& c) {
  return Rs485ServiceOperation(Z(c), FromPrnWord<const PRNIO_RS485SERVICE>(c.parameter));
}
PrnWord TrueTypeCharset(const PrinterFunctionCall& c) {
  Z(c).trueTypeCharset = int(unsigned(c.parameter) & 0xFF);
  return kYes;
}

constexpr PrinterFunctionRow kRs485Functions[] = {
    {subcode::PrinterName, PrinterName},
    {subcode::Capabilities, Capabilities},
    {subcode::ConvertSpecialChars, SpecialChars},
    {subcode::SpeedSteps, FixedAnswer<kSteps>},
    {subcode::DarknessSteps, FixedAnswer<kSteps>},
    {subcode::DefaultFont, FixedAnswer<kScalableFontNumber>},
    {subcode::ServerFunction, prnfn::Server<kNo>},
    {subcode::ScalableFont, ScalableFont},
    {subcode::BarcodeMenu, BarcodeMenu},
    {subcode::CounterRecord, CounterRecord},
    {subcode::CounterDigits, FixedAnswer<kCounters>},
    {subcode::LargestHeight, LongestLabel},
    {subcode::LargestWidth, PrintWidth},
    {subcode::Query20, FixedAnswer<kYes>},
    {subcode::PrinterCounters, FixedAnswer<kCounters>},
    {subcode::WidthMenu, WidthMenu},
    {subcode::CharStep, Rs485CharStepValue},
    {subcode::PaperSize, PaperSize},
    {subcode::DriverParameters, DriverParameters},
    {subcode::PortText, PortText},
    {subcode::BarcodeRecord, BarcodeRecord},
    {subcode::FontStyleMenu, FontStyleMenu},
    {subcode::SetupPrinterInfo, Rs485LabelInfo},
    {subcode::JobDriverText, JobDriverText},
    {subcode::Query38, Rs485Value38},
    {subcode::Query39, FixedAnswer<kYes>},
    {subcode::InfoDialog, InfoDialog},
    {subcode::IncludeCheckDigit, IncludeCheckDigit},
    {subcode::Rotation, Rs485TrueTypeMeasure},
    {subcode::TextRecord, FixedAnswer<kYes>},
    {subcode::BarcodeDialog, BarcodeDialog},
    {subcode::DriverAligns, FixedAnswer<kYes>},
    {subcode::AbortOutput, AbortOutput},
    {subcode::RibbonSaverSwitch, Rs485RibbonSwitch},
    {subcode::RibbonSaverMargin, FixedAnswer<kStatusReplyTime>},
    {subcode::RibbonSaverZones, Rs485RibbonZones},
    {subcode::VariableField, VariableField},
    {subcode::HasSpacing, FixedAnswer<kYes>},
    {subcode::AddonData, StoreText<&Rs485State::extraText82, kShortTextChars, kYes>},
    {subcode::FieldMask, StoreText<&Rs485State::fieldMask, kShortTextChars, kNo>},
    {subcode::PrinterFontText, PrinterFontText},
    {subcode::Capabilities2, FixedAnswer<kCapabilities2>},
    {subcode::ColourPrinter, ColourAsMono},
    {subcode::TrueTypeFont, TrueTypeFont},
    {subcode::FieldPrints, FixedAnswer<kYes>},
    {subcode::BitmapPalette, Rs485PaletteValue},
    {subcode::PagesPerJob, NoPrinterCounters},
    {subcode::FieldName, StoreText<&Rs485State::fieldVarName, kNameChars, kYes>},
    {subcode::CountryCode, CountryCode},
    {subcode::TextOpen, TextOpen},
    {subcode::TextClose, TextClose},
    {subcode::FirstPass, FirstPass},
    {subcode::ParameterWords, ParameterWords},
    {subcode::DateField, DateFormat},
    {subcode::NativeDataMatrix, Millennium},
    {subcode::AddMenu, AddMenu},
    {subcode::AddServiceMenu, AddMenu},
    {subcode::RemoveMenu, RemoveMenu},
    {subcode::ServiceDialog, ServiceDialog},
    {subcode::ParameterDialog, ParameterDialog},
    {subcode::KeepPortOpen, Rs485KeepPortOpen},
    {subcode::ReleasePort, Rs485ReleasePorts},
    {subcode::ScreenResolution, DotsPerInch},
    {subcode::DateSupportRule, FixedAnswer<kYes>},
    {subcode::Alarm, Rs485PrinterStatus},
    {subcode::RibbonLength, Rs485FoilStatus},
    {subcode::ServiceOperation, ServiceOperation},
    {subcode::MaxRibbonLength, Rs485FoilLength},
    {subcode::FixedData, FixedData},
    {subcode::HumanReadable, StoreText<&Rs485State::extraText189, kShortTextChars, kYes>},
    {subcode::RfidSupport, RfidSupport},
    {subcode::RfidEncode, RfidEncode},
    {subcode::CardTypeList, RfidTypeList},
    {subcode::RfidBlockSize, RfidBlockSize},
    {subcode::RfidLimits, RfidLimits},
    {subcode::AiSerialSupport, Millennium},
    {subcode::DateFieldValues, DateFieldValues},
    {subcode::LabelId, StoreText<&Rs485State::jobInfoText, kVarTextChars, kYes>},
    {subcode::ServerEntry, prnfn::ServerEntry<kYes>},
    {subcode::Charset, TrueTypeCharset},
    {subcode::StartUp, FixedAnswer<kYes>},
};
static_assert(InCodeOrder(kRs485Functions), "the labeller's function rows must stay in code order");

}  // namespace

void UseRs485PrinterFunction(DriverOps& ops) { UseTablePrinterFunction<kRs485Functions>(ops); }
