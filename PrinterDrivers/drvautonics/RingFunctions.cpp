// The printer-function sub-codes the RING driver answers: one row per sub-code, in code order.
#include <algorithm>
#include <cstring>
#include <limits>

#include "PrinterDrivers/drvautonics/RingDriver.h"
#include "PrinterDrivers/drvautonics/RingEncoding.h"
#include "PrinterDrivers/drvautonics/RingTexts.h"
#include "PrinterDrivers/framework/OldBarcodeRecord.h"
#include "PrinterDrivers/framework/PrinterFunctionTable.h"
#include "PrinterDrivers/framework/SessionFunctions.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/dialogs/DriverMenu.h"

namespace {

using prnanswer::kNo;
using prnanswer::kYes;

constexpr const char* kLanguageName = "RING";
// Capability words of sub-code 1 (bits as the interface names them) and of sub-code 91.
constexpr PrnWord kCapsMultiHead = prncap::kCutter | prncap::kInverse | prncap::kBanding | prncap::kMultiLineText |
                                   prncap::kDriverBit10 | prncap::kApplySettings | prncap::kBarcodeEditCheck |
                                   prncap::kPrinterFontDefaults;
static_assert(kCapsMultiHead == 0x22443A);
constexpr PrnWord kCapsOther = kCapsMultiHead | prncap::kPrinterSerial;
static_assert(kCapsOther == 0x22447A);
constexpr PrnWord kCapsClass26NoReset = kCapsOther;
constexpr PrnWord kCapsClass26 = kCapsOther | prncap::kContinuousOption;
static_assert(kCapsClass26 == 0x22547A);
constexpr PrnWord kCapsSpecialFamily = kCapsMultiHead | prncap::kOwnParameterDialog;
static_assert(kCapsSpecialFamily == 0x22443A + 0x80000);
// or-ed into the base word: added, a bit the base has already (the counting bit of every
// base) would carry into the next and answer a capability the printer lacks
constexpr PrnWord kCapsFamily45 = prncap::kPrinterSerial, kCapsOwnDialog = prncap::kOwnParameterDialog,
                  kCapsContinuous = prncap::kContinuousOption;
constexpr PrnWord kCaps2 = prncap::k2SerialCheck | prncap::k2XorLines;
static_assert(kCaps2 == 0x10008);
constexpr PrnWord kCaps2Class26 = kCaps2 | prncap::k2SkipLabel;
static_assert(kCaps2Class26 == 0x10088);
constexpr PrnWord kLowestStep = 1;
constexpr PrnWord kDarknessSteps = 0x1F01;
constexpr PrnWord kDefaultFont = 102;
constexpr std::size_t kTextRecordChars = 2047;
constexpr PrnWord kCounterDigits = 10;
constexpr int kLargestHeightDots = 616, kLargestWidthDots = 720;
constexpr int kScalableMaxWidth = 720, kScalableMaxHeight = 545, kScalableMin = 32;
constexpr PrnWord kMultipliersPrinterFont = 0x0A0A, kMultipliersTrueType = 0x1010;
constexpr PrnWord kMaxLineWidth = 15;
constexpr int kSpacingLimit = 127, kNegativeSpacingLimit = -128;
constexpr PrnWord kFieldPrints = 2;
constexpr PrnWord kMediaTypes = 2, kPrintModes = 5;
constexpr PrnWord kPositionSettings = 7906;
constexpr PrnWord kTubeSettings[3] = {4106, 25660, 7685};
constexpr PrnWord kNoAlarm = -1;
constexpr int kTrueTypeSizes = 65, kSmallestPointSize = 8;
constexpr int kMaxRegionWords = 99;
// Menu items of the designer's barcode, bar-width and style menus.
constexpr int kGreyedBarcodeItems[] = {bartype::Code32, bartype::Msi, bartype::AddOn2, bartype::AddOn5,
                                       bartype::TwoOfFive5Bar};
constexpr int kEpromBarcodeItem = bartype::Code93;
// The bar-width menu's steps by bar type (one printer resolution has fewer); a type without
// a row has no width menu.
struct WidthSteps {
  bartype::Code type;
  int steps;
  int at80Dots;
};
constexpr WidthSteps kWidthSteps[] = {
    {bartype::Codabar, 8, 8},  {bartype::Code39, 8, 8}, {bartype::Interleaved25, 8, 8}, {bartype::Industrial25, 8, 8},
    {bartype::Matrix25, 8, 8}, {bartype::Ean13, 4, 4},  {bartype::Ean8, 4, 4},          {bartype::UpcA, 4, 4},
    {bartype::UpcE, 4, 4},     {bartype::Code93, 6, 6}, {bartype::Code128, 7, 6},       {bartype::Ean128, 7, 6},
};
const WidthSteps* WidthStepsOf(int type) {
  for (const WidthSteps& w : kWidthSteps)
    if (w.type == type) return &w;
  return nullptr;
}
constexpr int kFirstWidthItem = 301, kSecondWidthItem = 304, kLastWidthItem = 308;
constexpr int kStyleItems[] = {4096, 4100};
constexpr int kGreyedStyleItems[] = {4098, 4104, 4352, 4354};

RingState& Z(const PrinterFunctionCall& c) { return State(c.session); }
const RingOptions& O(const PrinterFunctionCall& c) { return State(c.session).opt; }
bool Class26(const RingOptions& o) { return o.printerClass == 2 || o.printerClass == 6; }
bool Family457(const RingOptions& o) { return o.headFamily == 4 || o.headFamily == 5 || o.headFamily == 7; }
bool Class26OrFamily457(const RingOptions& o) { return Class26(o) || Family457(o); }
const char* ParameterChars(PrnWord p) { return p ? FromPrnWord<const char>(p) : ""; }
RingFont Font(const RingState& z, PrnWord id) { return RingFindFont(z.fonts, int(id)); }
bool TrueTypeId(PrnWord id) { return id >= kRingFirstTrueTypeFont; }

PrnWord PrinterName(const PrinterFunctionCall& c) {
  if (char* out = FromPrnWord<char>(c.parameter)) std::memcpy(out, kLanguageName, std::strlen(kLanguageName) + 1);
  return PrnWord(std::strlen(kLanguageName));
}
PrnWord Capabilities(const PrinterFunctionCall& c) {
  const RingOptions& o = O(c);
  if (o.headFamily == kRingSpecialFamily) return kCapsSpecialFamily;
  PrnWord base = kCapsOther;
  if (Class26(o))
    base = o.noReset ? kCapsClass26NoReset : kCapsClass26;
  else if (RingMultiHeadClass(o.printerClass))
    base = kCapsMultiHead;
  if (o.headFamily == 4 || o.headFamily == 5)
    return base | kCapsFamily45 | kCapsOwnDialog | (o.noReset ? 0 : kCapsContinuous);
  return base | kCapsOwnDialog;
}
PrnWord SpeedSteps(const PrinterFunctionCall& c) { return (PrnWord(O(c).speeds.size()) << 8) + kLowestStep; }
PrnWord DarknessSteps(const PrinterFunctionCall& c) { return Class26OrFamily457(O(c)) ? kDarknessSteps : kNo; }
PrnWord ServerFunction(const PrinterFunctionCall& c) {
  prnfn::StoreServer(c);
  if (c.session->pServer) RingSetLanguage(Z(c));
  return kNo;
}
PrnWord NextBand(const PrinterFunctionCall& c) { return RingPassControl(Z(c)); }
PrnWord OcrFont(const PrinterFunctionCall& c) { return c.parameter >= 107 && c.parameter <= 111 ? kYes : kNo; }
PrnWord ScalableFont(const PrinterFunctionCall& c) {
  RingState& z = Z(c);
  z.currentFont = c.parameter;
  if (TrueTypeId(c.parameter)) return kNo;
  return Font(z, c.parameter).bitmap ? kNo : kYes;
}
PrnWord BarcodeMenu(const PrinterFunctionCall& c) {
  for (int id : kGreyedBarcodeItems) EnableDriverMenuItem(c.parameter, id, false);
  if (O(c).eprom < 240) EnableDriverMenuItem(c.parameter, kEpromBarcodeItem, false);
  return kNo;
}
PrnWord CounterRecord(const PrinterFunctionCall& c) {
  RingState& z = Z(c);
  if (const auto* block = FromPrnWord<const PrnWord>(c.parameter)) {
    std::copy(block, block + 4, z.counter.word);
    z.counterNext = !(block[1] == 0 && block[2] == 0);
  }
  return kYes;
}
PrnWord CounterDigits(const PrinterFunctionCall& c) {
  if (O(c).headFamily == kRingSpecialFamily) return kNo;
  return c.parameter == bartype::Code128 || c.parameter == bartype::Ean128 ? kNo : kCounterDigits;
}
PrnWord LargestHeight(const PrinterFunctionCall& c) { return RingDotsToUnits(Z(c), kLargestHeightDots); }
PrnWord LargestWidth(const PrinterFunctionCall& c) { return RingDotsToUnits(Z(c), kLargestWidthDots); }
PrnWord WidthMenu(const PrinterFunctionCall& c) {
  const auto* record = FromPrnWord<const PRNIO_MENUVALUE>(c.parameter);
  if (!record) return kNo;
  const WidthSteps* steps = WidthStepsOf(int(record->value));
  if (!steps) return kNo;
  const int n = O(c).resolution == 80 ? steps->at80Dots : steps->steps;
  EnableDriverMenuItem(record->menu, kFirstWidthItem, true);
  for (int id = kSecondWidthItem; id <= kLastWidthItem; ++id) EnableDriverMenuItem(record->menu, id, id <= 300 + n);
  return kYes;
}
PrnWord PaperSize(const PrinterFunctionCall& c) {
  RingState& z = Z(c);
  z.labelLength = int(c.parameter & 0xFFFF);
  z.labelWidth = int((c.parameter >> 16) & 0xFFFF);
  ResetDriverOutput(&z.out);
  return kNo;
}
PrnWord DriverParameters(const PrinterFunctionCall& c) {
  RingApplyOptions(Z(c), ParameterChars(c.parameter));
  return kNo;
}
PrnWord BarcodeRecord(const PrinterFunctionCall& c) {
  RingState& z = Z(c);
  z.barcodeRecord = c.parameter;
  // kept as values: the record need not outlive the call
  if (const auto* record = FromPrnWord<const tagOLD_LABEL_BARCODE>(c.parameter)) {
    z.barcodeType = record->barType;
    z.barcodeWidth = int(record->moduleWidth) - 300;
  }
  return kYes;
}
void StyleItems(const PrinterFunctionCall& c) {
  const auto* record = FromPrnWord<const PRNIO_MENUVALUE>(c.parameter);
  if (!record) return;
  const bool style = Font(Z(c), record->value).codePage;
  for (int id : kStyleItems) {
    EnableDriverMenuItem(record->menu, id, style);
    if (!style) CheckDriverMenuItem(record->menu, id, false);
  }
  for (int id : kGreyedStyleItems) {
    EnableDriverMenuItem(record->menu, id, false);
    CheckDriverMenuItem(record->menu, id, false);
  }
}
PrnWord FontStyleMenu(const PrinterFunctionCall& c) {
  StyleItems(c);
  return kYes;
}
PrnWord SetupPrinterInfo(const PrinterFunctionCall& c) {
  RingState& z = Z(c);
  if (const auto* info = FromPrnWord<const tagPRINTERINFO>(c.parameter)) z.settings = *info;
  z.cutCounter = 0;
  return kNo;
}
PrnWord JobDriverText(const PrinterFunctionCall& c) {
  RingState& z = Z(c);
  z.formatName = z.downloadFile = ParameterChars(c.parameter);
  z.newFormat = true;
  ResetDriverOutput(&z.out);
  return kNo;
}
PrnWord KeepValue(const PrinterFunctionCall& c, int slot, PrnWord answer) {
  Z(c).keptValue[slot] = c.parameter;
  return answer;
}
PrnWord Query38(const PrinterFunctionCall& c) { return KeepValue(c, 0, kNo); }
PrnWord Query39(const PrinterFunctionCall& c) { return Class26(O(c)) ? kYes : kNo; }
PrnWord PausePrinter(const PrinterFunctionCall& c) {
  RingState& z = Z(c);
  if (Class26OrFamily457(z.opt) && !z.formatSent && z.portOpen) RingSendText(z, "RES(1)\r\n");
  return kNo;
}
PrnWord IncludeCheckDigit(const PrinterFunctionCall& c) { return KeepValue(c, 1, kYes); }
PrnWord StyleMenu(const PrinterFunctionCall& c) {
  StyleItems(c);
  Z(c).counterNext = false;
  return kNo;
}
PrnWord DateTime(const PrinterFunctionCall& c) {
  RingState& z = Z(c);
  if (const auto* bytes = FromPrnWord<const std::uint8_t>(c.parameter)) {
    std::memcpy(z.dateBytes, bytes, sizeof z.dateBytes);
    std::memcpy(&z.dateValue, bytes + sizeof z.dateBytes, sizeof z.dateValue);
  }
  return kYes;
}
PrnWord VectorLimits(const PrinterFunctionCall& c) {
  const RingState& z = Z(c);
  if (auto* out = FromPrnWord<PrnWord>(c.parameter)) {
    out[0] = (PrnWord(RingDotsToUnits(z, kScalableMaxWidth)) << 16) + RingDotsToUnits(z, kScalableMin);
    out[1] = (PrnWord(RingDotsToUnits(z, kScalableMaxHeight)) << 16) + RingDotsToUnits(z, kScalableMin);
  }
  return kYes;
}
PrnWord FontMultipliers(const PrinterFunctionCall& c) {
  return TrueTypeId(c.parameter) ? kMultipliersTrueType : kMultipliersPrinterFont;
}
PrnWord Rotation(const PrinterFunctionCall& c) {
  Z(c).rotationValue = c.parameter;
  return kYes;
}
PrnWord LargestSpacing(const PrinterFunctionCall& c) {
  const RingState& z = Z(c);
  return Font(z, c.parameter).bitmap ? kSpacingLimit : RingDotsToUnits(z, kSpacingLimit);
}
PrnWord AbortOutput(const PrinterFunctionCall& c) {
  RingStopJob(Z(c));
  return kYes;
}
PrnWord RibbonSaver(const PrinterFunctionCall& c) { return RingMultiHead(O(c)) ? kYes : kNo; }
PrnWord RibbonSaverSwitch(const PrinterFunctionCall& c) { return KeepValue(c, 2, kNo); }
PrnWord RibbonSaverMargin(const PrinterFunctionCall& c) { return RingUnitsToDots(Z(c), O(c).headDown); }
PrnWord RibbonSaverZones(const PrinterFunctionCall& c) {
  RingState& z = Z(c);
  const auto* table = FromPrnWord<const tagRIBBON_ZONES>(c.parameter);
  if (!table || z.regionHead < 0 || z.regionHead >= kRingHeads) return kNo;
  const int count = std::clamp(table->count, 0, std::min(kMaxRegionWords, kMaxRibbonZones));
  z.regions[std::size_t(z.regionHead)].assign(table->zone, table->zone + count);
  z.regionsGiven = true;
  return kYes;
}
PrnWord VariableField(const PrinterFunctionCall& c) {
  Z(c).fieldMode = true;
  return kYes;
}
PrnWord SmallestSpacing(const PrinterFunctionCall& c) {
  const RingState& z = Z(c);
  return Font(z, c.parameter).bitmap ? kNegativeSpacingLimit : RingDotsToUnits(z, kNegativeSpacingLimit);
}
PrnWord FieldMask(const PrinterFunctionCall& c) {
  Z(c).attributeText = ParameterChars(c.parameter);
  return kNo;
}
PrnWord PrinterFontText(const PrinterFunctionCall& c) {
  const PrnWord id = c.parameter & 0xFF;
  if (TrueTypeId(id)) return kYes;
  const RingFont f = Font(Z(c), id);
  return f.kanji || f.ank ? kYes : kNo;
}
PrnWord Capabilities2(const PrinterFunctionCall& c) {
  const RingOptions& o = O(c);
  return !o.noReset && Class26(o) ? kCaps2Class26 : kCaps2;
}
PrnWord ColourSupport(const RingState& z) {
  if (RingMultiHead(z.opt)) return RingColourBitmapsSupported(z) ? kYes : kNo;
  return z.opt.blackAndWhite && RingColourBitmapsSupported(z) ? kYes : kNo;
}
PrnWord Palette(const PrinterFunctionCall& c) {
  RingState& z = Z(c);
  if (z.heads.headsInUse == 0) return kNo;
  auto* out = FromPrnWord<PrnWord>(c.parameter);
  if (!z.colourMode || z.opt.noColour) {
    if (out) *out = ToPrnWord(z.headColourRefs.data());
    return RingHeadsInUse(z);
  }
  if (out) *out = ToPrnWord(z.paletteRefs.data());
  return kRingPaletteColours;
}
PrnWord SelectColour(const PrinterFunctionCall& c) {
  Z(c).regionHead = int(c.parameter);
  return kYes;
}
PrnWord MediaTypeCount(const PrinterFunctionCall& c) { return !O(c).noReset && Family457(O(c)) ? kMediaTypes : kNo; }
PrnWord PrintModeCount(const PrinterFunctionCall& c) {
  return !O(c).noReset && Class26OrFamily457(O(c)) ? kPrintModes : kNo;
}
PrnWord MediaType(const PrinterFunctionCall& c) {
  Z(c).mediaType = int(c.parameter);
  return kYes;
}
PrnWord PrintMode(const PrinterFunctionCall& c) {
  Z(c).printMode = int(c.parameter);
  return kYes;
}
PrnWord ColourPrinter(const PrinterFunctionCall& c) { return ColourSupport(Z(c)); }
PrnWord BitmapPalette(const PrinterFunctionCall& c) { return KeepValue(c, 3, kNo); }
PrnWord ColourBitmaps(const PrinterFunctionCall& c) {
  RingState& z = Z(c);
  z.colourMode = ColourSupport(z) ? c.parameter : 0;
  return kNo;
}
PrnWord FontNotForCounting(const PrinterFunctionCall& c) {
  if (O(c).headFamily == kRingSpecialFamily) return kNo;
  const PrnWord id = c.parameter;
  if ((id >= 100 && id <= 104) || id == 106 || id == 112) return kNo;
  if (id >= 107 && id <= 111) return kYes;
  return Font(Z(c), id).bitmap ? kNo : kYes;
}
PrnWord Class26OrFamily457Answer(const PrinterFunctionCall& c) { return Class26OrFamily457(O(c)) ? kYes : kNo; }
PrnWord MediaTypeList(const PrinterFunctionCall& c) {
  return Class26OrFamily457(O(c)) ? RingMediaList(Z(c), c.parameter) : kNo;
}
PrnWord PrintModeList(const PrinterFunctionCall& c) {
  return Class26OrFamily457(O(c)) ? RingPrintModeList(Z(c), c.parameter) : kNo;
}
PrnWord ServiceMenu(const PrinterFunctionCall& c) {
  if (O(c).headFamily == kRingServiceFamily) {
    if (c.subCode == subcode::RemoveMenu)
      RingRemoveServiceItem(c.parameter);
    else
      RingAddServiceItem(Z(c), c.parameter);
  }
  return kNo;
}
PrnWord FieldName(const PrinterFunctionCall& c) {
  Z(c).fieldName = ParameterChars(c.parameter);
  return kYes;
}
PrnWord ParameterWords(const PrinterFunctionCall& c) {
  RingState& z = Z(c);
  z.listTexts.clear();
  for (const RingModel& m : RingModels()) z.listTexts.push_back(std::string("__") + m.name);
  for (const char* word : RingOptionWords()) z.listTexts.emplace_back(word);
  z.listTexts.emplace_back();
  z.listAddresses.clear();
  for (const std::string& t : z.listTexts) z.listAddresses.push_back(t.c_str());
  if (auto* out = FromPrnWord<PrnWord>(c.parameter)) *out = ToPrnWord(z.listAddresses.data());
  return kYes;
}
PrnWord PositionSettings(const PrinterFunctionCall& c) { return Class26OrFamily457(O(c)) ? kPositionSettings : kNo; }
PrnWord HasTubeSettings(const PrinterFunctionCall& c) {
  if (O(c).headFamily != kRingSpecialFamily) return kNo;
  if (auto* out = FromPrnWord<PrnWord>(c.parameter)) std::copy(std::begin(kTubeSettings), std::end(kTubeSettings), out);
  return kYes;
}
PrnWord PaperMargins(const PrinterFunctionCall& c) {
  RingState& z = Z(c);
  if (z.opt.topMargin) z.topMargin = int((c.parameter >> 16) & 0xFFFF);
  if (z.opt.leftMargin) z.leftMargin = int(c.parameter & 0xFFFF);
  return kYes;
}
PrnWord NativeQrCode(const PrinterFunctionCall& c) { return O(c).qr; }
PrnWord FixedData(const PrinterFunctionCall& c) {
  Z(c).fieldMode = false;
  return kNo;
}
PrnWord ServerEntry(const PrinterFunctionCall& c) {
  if (prnfn::StoreServerEntry(c) && c.session->pServerEx) RingSetLanguage(Z(c));
  return kYes;
}
PrnWord TrueTypeAnswer(const PrinterFunctionCall& c) { return TrueTypeId(c.parameter) ? kYes : kNo; }
PrnWord InfoDialog(const PrinterFunctionCall& c) { return RingShowDriverInfo(Z(c)); }
PrnWord ParameterDialog(const PrinterFunctionCall& c) {
  return RingParamsRequest(Z(c), FromPrnWord<const PRNIO_DRIVERPARAMS>(c.parameter));
}
// The record's text keeps only the characters its printer font holds.
PrnWord TextRecord(const PrinterFunctionCall& c) {
  auto* record = FromPrnWord<PRNIO_TEXTRECORD>(c.parameter);
  char* text = record ? FromPrnWord<char>(record->word[PRNIO_TEXTRECORD::kTextWord]) : nullptr;
  if (!text) return kYes;
  const std::size_t length = strnlen(text, kTextRecordChars);
  const std::string kept = RingFilterFontChars(int(record->word[PRNIO_TEXTRECORD::kFontWord]), {text, length});
  std::memcpy(text, kept.c_str(), kept.size() + 1);
  return kYes;
}
// The screen preview of rectangles (high half 1) and lines: a pattern brush the engine
// returns with sub-code 54.
PrnWord PatternBrush(const PrinterFunctionCall& c) {
  if ((c.parameter & 0xFFFF) == 0) return kNo;
  return RingMakePatternBrush(Z(c), ((c.parameter >> 16) & 0xFFFF) == 1);
}
PrnWord ReturnBrush(const PrinterFunctionCall& c) {
  RingDeletePatternBrush(Z(c), c.parameter);
  return kNo;
}
PrnWord ServicePanel(const PrinterFunctionCall& c) {
  if (O(c).headFamily != kRingServiceFamily) return kNo;
  return RingServicePanel(Z(c), FromPrnWord<void>(c.parameter));
}
PrnWord CodePage(const PrinterFunctionCall& c) { return RingLanguageCodePage(Z(c).languageOffset); }
PrnWord KeepQrOption(const PrinterFunctionCall& c) {
  const RingOptions& o = O(c);
  if (!o.qr) return kNo;
  return o.fontSet == 2 || o.fontSet == 4 ? kNo : kYes;
}
const std::array<PrnWord, kTrueTypeSizes>& TrueTypeSizes() {
  static const auto sizes = [] {
    std::array<PrnWord, kTrueTypeSizes> s{};
    for (int i = 0; i < kTrueTypeSizes; ++i) s[std::size_t(i)] = kSmallestPointSize + i;
    return s;
  }();
  return sizes;
}
PrnWord PointSizeList(const PrinterFunctionCall& c) {
  auto* word = FromPrnWord<PrnWord>(c.parameter);
  if (!word || !TrueTypeId(*word & 0xFF)) return kNo;
  *word = ToPrnWord(TrueTypeSizes().data());
  return kTrueTypeSizes;
}
PrnWord FontSheetOpen(const PrinterFunctionCall& c) {
  Z(c).trueTypeListOff = c.parameter != 0;
  return kNo;
}
PrnWord CopyBitmaps(const PrinterFunctionCall& c) {
  const int mode = O(c).bitmapDrawMode;
  return mode != 1 && mode != kRingDrawModeDefault ? kYes : kNo;
}

constexpr PrinterFunctionRow kRingFunctions[] = {
    {subcode::PrinterName, PrinterName},
    {subcode::Capabilities, Capabilities},
    {subcode::SpeedSteps, SpeedSteps},
    {subcode::DarknessSteps, DarknessSteps},
    {subcode::DefaultFont, FixedAnswer<kDefaultFont>},
    {subcode::ServerFunction, ServerFunction},
    {subcode::NextBand, NextBand},
    {subcode::OcrFont, OcrFont},
    {subcode::ScalableFont, ScalableFont},
    {subcode::BarcodeMenu, BarcodeMenu},
    {subcode::CounterRecord, CounterRecord},
    {subcode::CounterDigits, CounterDigits},
    {subcode::LargestHeight, LargestHeight},
    {subcode::LargestWidth, LargestWidth},
    {subcode::WidthMenu, WidthMenu},
    {subcode::PaperSize, PaperSize},
    {subcode::DriverParameters, DriverParameters},
    {subcode::BarcodeRecord, BarcodeRecord},
    {subcode::FontStyleMenu, FontStyleMenu},
    {subcode::SetupPrinterInfo, SetupPrinterInfo},
    {subcode::JobDriverText, JobDriverText},
    {subcode::Query38, Query38},
    {subcode::Query39, Query39},
    {subcode::PausePrinter, PausePrinter},
    {subcode::InfoDialog, InfoDialog},
    {subcode::IncludeCheckDigit, IncludeCheckDigit},
    {subcode::ConvertUpcE, FixedAnswer<kYes>},
    {subcode::StyleMenu, StyleMenu},
    {subcode::DateTime, DateTime},
    {subcode::VectorLimits, VectorLimits},
    {subcode::FontMultipliers, FontMultipliers},
    {subcode::Rotation, Rotation},
    {subcode::TextRecord, TextRecord},
    {subcode::MaxLineWidth, FixedAnswer<kMaxLineWidth>},
    {subcode::PatternBrush, PatternBrush},
    {subcode::ReturnBrush, ReturnBrush},
    {subcode::LargestSpacing, LargestSpacing},
    {subcode::DriverAligns, FixedAnswer<kYes>},
    {subcode::AbortOutput, AbortOutput},
    {subcode::RibbonSaver, RibbonSaver},
    {subcode::RibbonSaverSwitch, RibbonSaverSwitch},
    {subcode::RibbonSaverMargin, RibbonSaverMargin},
    {subcode::RibbonSaverZones, RibbonSaverZones},
    {subcode::VariableField, VariableField},
    {subcode::SmallestSpacing, SmallestSpacing},
    {subcode::FieldMask, FieldMask},
    {subcode::PrinterFontText, PrinterFontText},
    {subcode::Capabilities2, Capabilities2},
    {subcode::Palette, Palette},
    {subcode::SelectColour, SelectColour},
    {subcode::MediaTypeCount, MediaTypeCount},
    {subcode::PrintModeCount, PrintModeCount},
    {subcode::MediaType, MediaType},
    {subcode::PrintMode, PrintMode},
    {subcode::ColourPrinter, ColourPrinter},
    {subcode::FieldPrints, FixedAnswer<kFieldPrints>},
    {subcode::BitmapPalette, BitmapPalette},
    {subcode::ColourBitmaps, ColourBitmaps},
    {subcode::FontNotForCounting, FontNotForCounting},
    {subcode::MediaTypeList, MediaTypeList},
    {subcode::OlderSeries, Class26OrFamily457Answer},
    {subcode::PrintModeList, PrintModeList},
    {subcode::OlderSeriesValue, Class26OrFamily457Answer},
    {subcode::FieldName, FieldName},
    {subcode::ParameterWords, ParameterWords},
    {subcode::HasPrintPosition, PositionSettings},
    {subcode::HasCutPosition, PositionSettings},
    {subcode::HasTubeSettings, HasTubeSettings},
    {subcode::NativePdf417, Class26OrFamily457Answer},
    {subcode::AddMenu, ServiceMenu},
    {subcode::AddServiceMenu, ServiceMenu},
    {subcode::RemoveMenu, ServiceMenu},
    {subcode::ServiceDialog, ServicePanel},
    {subcode::ParameterDialog, ParameterDialog},
    {subcode::KeepPortOpen, prnfn::KeepPortOpen},
    {subcode::ReleasePort, prnfn::ReleasePorts},
    {subcode::PaperMargins, PaperMargins},
    {subcode::Alarm, FixedAnswer<kNoAlarm>},
    {subcode::NativeQrCode, NativeQrCode},
    {subcode::FixedData, FixedData},
    {subcode::ServerEntry, ServerEntry},
    {subcode::Utf8Font, TrueTypeAnswer},
    {subcode::CodePage, CodePage},
    {subcode::KeepQrOption, KeepQrOption},
    {subcode::PointSizes, TrueTypeAnswer},
    {subcode::PointSizeList, PointSizeList},
    {subcode::FontSheetOpen, FontSheetOpen},
    {subcode::CopyBitmaps, CopyBitmaps},
    {subcode::StartUp, FixedAnswer<kYes>},
    {subcode::MarkLabels, prnfn::MarkLabels},
    {subcode::LabelsTaken, prnfn::LabelsTaken},
};
static_assert(InCodeOrder(kRingFunctions), "the RING function rows must stay in code order");

}  // namespace

void UseRingPrinterFunction(DriverOps& ops) { UseTablePrinterFunction<kRingFunctions>(ops); }
