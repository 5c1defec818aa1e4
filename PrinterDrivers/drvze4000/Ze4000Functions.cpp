// The printer-function sub-codes the ZE4000 driver answers: one row per sub-code, in code order.
#include <algorithm>
#include <cstring>

#include "PrinterDrivers/drvze4000/Ze4000Driver.h"
#include "PrinterDrivers/drvze4000/Ze4000Texts.h"
#include "PrinterDrivers/framework/DriverEscapes.h"
#include "PrinterDrivers/framework/DriverRecords.h"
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

constexpr PrnWord kCapabilities = prncap::kOwnParameterDialog | prncap::kNoFixedDataFormat | prncap::kBarcodeEditCheck |
                                  prncap::kItf | prncap::kDriverBit10 | prncap::kDateFieldsWithDateSettings |
                                  prncap::kBarcodeDateFields | prncap::kPrinterSerial | prncap::kInverse |
                                  prncap::kDateFields;
static_assert(kCapabilities == 927180);
constexpr PrnWord kShapesBrace = prncap::k2DriverBit22 | prncap::k2DriverBit30;
constexpr PrnWord kShapesAngle = kShapesBrace | prncap::k2ShapesAsBitmaps;
static_assert(kShapesBrace == 0x40400000 && kShapesAngle == 0x40401000);
constexpr PrnWord kDefaultFont = 100;
constexpr PrnWord kCounterDigits = 9;
constexpr PrnWord kPrinterCounters = 255;
constexpr PrnWord kDefaultSpeed = 6, kDefaultDarkness = 7;
constexpr PrnWord kTwo = 2;
constexpr PrnWord kDateItemsPrinted = 2;
constexpr PrnWord kAngleFontFlags = 261;
constexpr PrnWord kFontFlagsMark = 256;
constexpr PrnWord kRibbonLengthInHeader = 2;
constexpr int kCharGapBase = 400;
constexpr int kGreyedBarcodeItems[] = {100, 105, 106, 107, 110, 111, 112, 116, 117, 118, 119, 120, 121, 122, 124};
constexpr int kEnabledBarcodeItem = 203;
constexpr int kGreyedStyleItems[] = {4096, 4098, 4100, 4104};
constexpr int kWidthItemsFirst = 301, kWidthItemsEnabledLast = 324, kWidthItemsLast = 340;
constexpr int kGreyedRatioItem = 120;
constexpr int kMaxDateItems = 40;
constexpr const char* kPrinterName = "DRVZE4000";

Ze4000State& Z(const PrinterFunctionCall& c) { return State(c.session); }
const char* TextOr(PrnWord p) {
  const char* t = FromPrnWord<const char>(p);
  return t ? t : "";
}

PrnWord PrinterName(const PrinterFunctionCall& c) {
  if (char* buffer = FromPrnWord<char>(c.parameter)) std::memcpy(buffer, kPrinterName, std::strlen(kPrinterName) + 1);
  return PrnWord(std::strlen(kPrinterName));
}
PrnWord BarcodeMenu(const PrinterFunctionCall& c) {
  for (int id : kGreyedBarcodeItems) EnableDriverMenuItem(c.parameter, id, false);
  EnableDriverMenuItem(c.parameter, kEnabledBarcodeItem, true);
  return kNo;
}
PrnWord CounterRecord(const PrinterFunctionCall& c) {
  Ze4000State& z = Z(c);
  if (auto* record = FromPrnWord<const std::int32_t>(c.parameter)) {
    std::memcpy(z.pending.counterValues, record, sizeof z.pending.counterValues);
    z.pending.counter = true;
  }
  return kYes;
}
PrnWord StyleMenu(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<const PRNIO_MENUVALUE>(c.parameter))
    for (int id : kGreyedStyleItems) EnableDriverMenuItem(record->menu, id, false);
  Z(c).pending.counter = false;
  return kYes;
}
bool WideBarcodeMenu(int type) {
  return (type >= bartype::Codabar && type <= bartype::Ean8) || (type >= bartype::Code128 && type <= bartype::UpcE) ||
         (type >= bartype::Ean128 && type <= bartype::Itf14);
}
PrnWord WidthMenu(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<const PRNIO_MENUVALUE>(c.parameter)) {
    const bool wide = WideBarcodeMenu(int(record->value));
    for (int id = kWidthItemsFirst; id <= kWidthItemsLast; ++id)
      EnableDriverMenuItem(record->menu, id, wide && id <= kWidthItemsEnabledLast);
  }
  return kNo;
}
// {0, 0, font, width code, spacing code}: the gap is the spacing code less 400.
PrnWord CharStep(const PrinterFunctionCall& c) {
  constexpr int kSpacingWord = 4;
  const auto* block = FromPrnWord<const std::int32_t>(c.parameter);
  return block ? PrnWord(block[kSpacingWord] - kCharGapBase) : kNo;
}
PrnWord RatioMenu(const PrinterFunctionCall& c) {
  EnableDriverMenuItem(c.parameter, kGreyedRatioItem, false);
  return kNo;
}
PrnWord PaperSize(const PrinterFunctionCall& c) {
  Ze4000State& z = Z(c);
  z.labelHeightDots = int(c.parameter & 0xFFFF);
  z.labelWidthDots = int((c.parameter >> 16) & 0xFFFF);
  return kNo;
}
PrnWord DriverParameters(const PrinterFunctionCall& c) {
  Ze4000State& z = Z(c);
  z.parameterText = TextOr(c.parameter);
  z.haveParameters = true;
  Ze4000Apply(z);
  return kNo;
}
PrnWord KeepText(const PrinterFunctionCall& c) {
  Ze4000State& z = Z(c);
  if (c.subCode == subcode::FieldMask) z.pending.mask = TextOr(c.parameter);
  if (c.subCode == subcode::FieldName) z.pending.variableName = TextOr(c.parameter);
  return c.subCode == subcode::PortText || c.subCode == subcode::FieldMask ? kNo : kYes;
}
PrnWord BarcodeRecord(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<tagOLD_LABEL_BARCODE>(c.parameter)) {
    const int type = record->barType;
    if (type == bartype::Codabar || type == bartype::Code39 || type == bartype::Interleaved25) record->ratio = 201;
  }
  return kYes;
}
PrnWord JobDriverText(const PrinterFunctionCall& c) {
  Ze4000State& z = Z(c);
  if (z.firstPass) {
    z.formatMustBeSent = true;
    z.items.clear();
  }
  z.ribbonSaverZones.clear();
  return kNo;
}
PrnWord FontFlags(const PrinterFunctionCall& c) {
  Ze4000State& z = Z(c);
  if (z.Dialect() == Ze4000Dialect::Angle) return kAngleFontFlags;
  return PrnWord(FindZe4000Font(z.fonts, z.currentFont).flags) + kFontFlagsMark;
}
PrnWord FontSizeList(const PrinterFunctionCall& c) {
  auto* record = FromPrnWord<PrnWord>(c.parameter);
  if (!record) return kNo;
  const std::span<const int> sizes = Ze4000SizeList(int(*record));
  *record = ToPrnWord(sizes.data());
  return PrnWord(sizes.size());
}
PrnWord MaskFilter(const PrinterFunctionCall& c) {
  Ze4000State& z = Z(c);
  auto* record = FromPrnWord<PRNIO_TEXTRECORD>(c.parameter);
  if (char* text = record ? FromPrnWord<char>(record->word[PRNIO_TEXTRECORD::kTextWord]) : nullptr) {
    const bool wide = (record->word[PRNIO_TEXTRECORD::kTextWord + 1] & 1) != 0;
    const std::string filtered = Ze4000MaskFilter(z.pending.mask, text, wide);
    // the record's text is rewritten in place, never longer than it was
    const std::size_t room = std::strlen(text);
    const std::size_t n = std::min(room, filtered.size());
    std::memcpy(text, filtered.data(), n);
    text[n] = '\0';
  }
  if (c.subCode == subcode::TextRecord) z.pending.mask.clear();
  return kYes;
}
PrnWord AbortOutput(const PrinterFunctionCall& c) {
  Ze4000State& z = Z(c);
  if (PORT_RECORD* port = SessionPort(c.session)) PortSetAbortFlag(port, 1);
  z.aborted = true;
  z.out.cancelled = 1;
  z.quantity = 0;
  return kNo;
}
PrnWord RibbonSaver(const PrinterFunctionCall& c) {
  return Z(c).settings.ribbonInHeader ? kRibbonLengthInHeader : kNo;
}
PrnWord RibbonSaverSwitch(const PrinterFunctionCall& c) {
  Z(c).ribbonSaver = c.parameter != 0;
  return kNo;
}
PrnWord RibbonSaverMargin(const PrinterFunctionCall& c) {
  return PrnWord(ActualToDots(10 * Z(c).settings.ribbonAdvance, c.session));
}
PrnWord RibbonSaverZones(const PrinterFunctionCall& c) {
  Ze4000State& z = Z(c);
  z.ribbonSaverZones.clear();
  if (const auto* words = FromPrnWord<const std::int32_t>(c.parameter))
    for (int i = 0; i < words[0]; ++i) z.ribbonSaverZones.push_back(int(std::uint32_t(words[1 + i]) >> 16));
  return kYes;
}
PrnWord VariableField(const PrinterFunctionCall& c) {
  Z(c).pending.link = true;
  return kYes;
}
PrnWord CurrentFont(const PrinterFunctionCall& c) {
  Z(c).currentFont = int(c.parameter);
  return kNo;
}
PrnWord Shapes(const PrinterFunctionCall& c) {
  return Z(c).Dialect() == Ze4000Dialect::Angle ? kShapesAngle : kShapesBrace;
}
PrnWord BitmapPalette(const PrinterFunctionCall& c) {
  Z(c).palette = c.parameter;
  return kNo;
}
PrnWord SetSpeed(const PrinterFunctionCall& c) {
  if (auto* index = FromPrnWord<std::int32_t>(c.parameter)) *index = Ze4000Speed(*index);
  return kYes;
}
PrnWord ReadSpeed(const PrinterFunctionCall& c) {
  if (auto* speed = FromPrnWord<std::int32_t>(c.parameter)) *speed = Ze4000SpeedIndex(*speed);
  return kYes;
}
PrnWord Quantity(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<std::int32_t>(c.parameter)) *record = 0;
  return kYes;
}
PrnWord TextList(const PrinterFunctionCall& c) {
  const Ze4000State& z = Z(c);
  const int first = c.subCode == subcode::MediaTypeList   ? kZe4000TextMediaFirst
                    : c.subCode == subcode::PrintModeList ? kZe4000TextPrintModeFirst
                                                          : kZe4000TextSensorFirst;
  const int count = c.subCode == subcode::MediaTypeList ? 3 : 4;
  for (int i = 0; i < count; ++i)
    if (!AddDriverListEntry(c.parameter, Ze4000Text(z, first + i).c_str())) return kNo;
  return kYes;
}
PrnWord CountryCode(const PrinterFunctionCall& c) {
  Ze4000State& z = Z(c);
  constexpr int kModes[] = {0, 1, 2, 4, 5, 6, 7, 8};
  const int code = int(c.parameter & 0xFF);
  z.languageMode = code >= 1 && code <= 8 ? kModes[code - 1] : 3;
  if (code <= 3) z.countryCode = code;
  return kNo;
}
PrnWord FirstPass(const PrinterFunctionCall& c) {
  Z(c).firstPass = (c.parameter & 0xFFFF) != 0;
  return kYes;
}
PrnWord TextTable(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<PrnWord>(c.parameter)) *record = ToPrnWord(Z(c).texts.Table());
  return kYes;
}
PrnWord DateField(const PrinterFunctionCall& c) {
  DriverEscapeItem items[kMaxDateItems];
  int dates = 0, offsetFlag = 0;
  const int count = ParseDriverEscapes(TextOr(c.parameter), items, kMaxDateItems, &dates, &offsetFlag);
  return count > 0 && Ze4000CheckClockItems(items, count) ? kDateItemsPrinted : kRefused;
}
PrnWord ReleasePort(const PrinterFunctionCall& c) {
  Z(c).Flush();
  return SessionReleasePorts(c.session);
}
PrnWord PaperMargins(const PrinterFunctionCall& c) {
  Ze4000State& z = Z(c);
  z.marginLow = int(c.parameter & 0xFFFF);
  z.marginHigh = int((c.parameter >> 16) & 0xFFFF);
  return kNo;
}
PrnWord FixedData(const PrinterFunctionCall& c) {
  Z(c).pending.nextField = true;
  return kYes;
}
PrnWord ExtraInfo(const PrinterFunctionCall& c) {
  if (const auto* words = FromPrnWord<const std::int32_t>(c.parameter)) Z(c).printerData = Ze4000UnpackPrinterData(words);
  return kNo;
}
PrnWord ServiceMenu(const PrinterFunctionCall& c) {
  if (c.subCode != subcode::RemoveMenu) Ze4000RefreshHostKind(c.session);
  return Ze4000ServiceMenu(Z(c), c.parameter, c.subCode != subcode::RemoveMenu);
}
PrnWord ParameterDialog(const PrinterFunctionCall& c) {
  return Ze4000ParamsRequest(c.session, FromPrnWord<const PRNIO_DRIVERPARAMS>(c.parameter));
}
PrnWord InfoDialog(const PrinterFunctionCall& c) {
  Ze4000RefreshHostKind(c.session);
  Ze4000DriverInfo(Z(c), nullptr);
  return kYes;
}
PrnWord ServiceDialog(const PrinterFunctionCall& c) { return Ze4000RunServicePanel(c.session, c.parameter); }
PrnWord PrinterDataDialog(const PrinterFunctionCall& c) {
  Ze4000State& z = Z(c);
  if (!z.Model().printerData) return kNo;
  auto* words = FromPrnWord<std::int32_t>(c.parameter);
  return words ? Ze4000PrinterDataDialog(c.session, words) : kYes;
}
template <Ze4000PageChange change>
PrnWord PageControls(const PrinterFunctionCall& c) {
  Ze4000PageControls(c.parameter, change);
  return kYes;
}
PrnWord Utf8Font(const PrinterFunctionCall& c) {
  Ze4000State& z = Z(c);
  z.engineConverts = true;
  return z.Dialect() == Ze4000Dialect::Angle ? kYes : kNo;
}

constexpr PrinterFunctionRow kZe4000Functions[] = {
    {subcode::PrinterName, PrinterName},
    {subcode::Capabilities, FixedAnswer<kCapabilities>},
    {subcode::DefaultFont, FixedAnswer<kDefaultFont>},
    {subcode::ServerFunction, prnfn::Server<kNo>},
    {subcode::BarcodeMenu, BarcodeMenu},
    {subcode::CounterRecord, CounterRecord},
    {subcode::CounterDigits, FixedAnswer<kCounterDigits>},
    {subcode::Query20, FixedAnswer<kYes>},
    {subcode::PrinterCounters, FixedAnswer<kPrinterCounters>},
    {subcode::WidthMenu, WidthMenu},
    {subcode::CharStep, CharStep},
    {subcode::RatioMenu, RatioMenu},
    {subcode::PaperSize, PaperSize},
    {subcode::DriverParameters, DriverParameters},
    {subcode::PortText, KeepText},
    {subcode::BarcodeRecord, BarcodeRecord},
    {subcode::JobDriverText, JobDriverText},
    {subcode::Query39, FixedAnswer<kYes>},
    {subcode::InfoDialog, InfoDialog},
    {subcode::StyleMenu, StyleMenu},
    {subcode::FontMultipliers, FontFlags},
    {subcode::FontSizeList, FontSizeList},
    {subcode::TextRecord, MaskFilter},
    {subcode::AbortOutput, AbortOutput},
    {subcode::Query62, FixedAnswer<kYes>},
    {subcode::DefaultSpeed, FixedAnswer<kDefaultSpeed>},
    {subcode::DefaultDarkness, FixedAnswer<kDefaultDarkness>},
    {subcode::RibbonSaver, RibbonSaver},
    {subcode::RibbonSaverSwitch, RibbonSaverSwitch},
    {subcode::RibbonSaverMargin, RibbonSaverMargin},
    {subcode::RibbonSaverZones, RibbonSaverZones},
    {subcode::VariableField, VariableField},
    {subcode::SmallestSpacing, CurrentFont},
    {subcode::AddonWithMain, FixedAnswer<kYes>},
    {subcode::AddonData, KeepText},
    {subcode::FieldMask, KeepText},
    {subcode::PrinterFontText, FixedAnswer<kYes>},
    {subcode::Capabilities2, Shapes},
    {subcode::MediaType, FixedAnswer<kNo>},
    {subcode::PrintMode, FixedAnswer<kNo>},
    {subcode::VisibleData, MaskFilter},
    {subcode::DriverWorks, FixedAnswer<kYes>},
    {subcode::SetSpeed, SetSpeed},
    {subcode::ReadSpeed, ReadSpeed},
    {subcode::Quantity, Quantity},
    {subcode::FieldPrints, FixedAnswer<kYes>},
    {subcode::Query114, FixedAnswer<kTwo>},
    {subcode::BitmapPalette, BitmapPalette},
    {subcode::PrintUpsideDown, FixedAnswer<kYes>},
    {subcode::MediaTypeList, TextList},
    {subcode::OlderSeries, FixedAnswer<kYes>},
    {subcode::PrintModeList, TextList},
    {subcode::SensorList, TextList},
    {subcode::FieldName, KeepText},
    {subcode::CountryCode, CountryCode},
    {subcode::FirstPass, FirstPass},
    {subcode::ParameterWords, TextTable},
    {subcode::DateField, DateField},
    {subcode::PageWindow, PageControls<Ze4000PageChange::Disable>},
    {subcode::ParentWindow, PageControls<Ze4000PageChange::Enable>},
    {subcode::HidePageControls, PageControls<Ze4000PageChange::Hide>},
    {subcode::NativeDataMatrix, FixedAnswer<kYes>},
    {subcode::AddMenu, ServiceMenu},
    {subcode::AddServiceMenu, ServiceMenu},
    {subcode::RemoveMenu, ServiceMenu},
    {subcode::ServiceDialog, ServiceDialog},
    {subcode::ParameterDialog, ParameterDialog},
    {subcode::KeepPortOpen, prnfn::KeepPortOpen},
    {subcode::ReleasePort, ReleasePort},
    {subcode::PaperMargins, PaperMargins},
    {subcode::Alarm, FixedAnswer<kRefused>},
    {subcode::FixedData, FixedData},
    {subcode::HumanReadable, KeepText},
    {subcode::PrinterDataDialog, PrinterDataDialog},
    {subcode::ExtraInfo, ExtraInfo},
    {subcode::ServerEntry, prnfn::ServerEntry<kYes>},
    {subcode::Utf8Font, Utf8Font},
    {subcode::StartUp, FixedAnswer<kYes>},
};
static_assert(InCodeOrder(kZe4000Functions), "the ZE4000 function rows must stay in code order");

}  // namespace

void UseZe4000PrinterFunction(DriverOps& ops) { UseTablePrinterFunction<kZe4000Functions>(ops); }
