// The printer-function sub-codes the receipt printer driver answers: one row per sub-code,
// in code order.
#include <cstring>
#include <initializer_list>
#include <string>

#include "PrinterDrivers/drvreceipt/ReceiptDriver.h"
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

constexpr PrnWord kCapabilities =
    prncap::kOwnParameterDialog | prncap::kContinuousOption | prncap::kDriverBit10 | prncap::kCutter;
static_assert(kCapabilities == 0x81402);
constexpr PrnWord kCapabilities2 = prncap::k2ShapesAsBitmaps | prncap::k2Gap | prncap::k2FlipLabel;
static_assert(kCapabilities2 == 0x1030);
constexpr PrnWord kDefaultFont = 100;
constexpr PrnWord kPrinterCounters = 9999;
constexpr PrnWord kAlignments = 2;
constexpr int kLastCodePageMode = 3;
constexpr const char* kPrinterName = "DRVRECEIPT";
// The largest magnifications by font, vertical in the high byte, horizontal in the low.
constexpr PrnWord kEightByEight = 0x808, kEightHighFourWide = 0x804, kFourHighEightWide = 0x408, kFourByFour = 0x404;

ReceiptState& Z(const PrinterFunctionCall& c) { return State(c.session); }
const char* TextOr(PrnWord p, const char* fallback) { return p ? FromPrnWord<const char>(p) : fallback; }

PrnWord PrinterName(const PrinterFunctionCall& c) {
  ReceiptState& z = Z(c);
  if (!z.parametersGiven) {
    z.settings.paperWidth = ReceiptSettings{}.paperWidth;
    z.settings.maxLength = ReceiptSettings{}.maxLength;
  }
  if (c.parameter) std::strcpy(FromPrnWord<char>(c.parameter), kPrinterName);
  return PrnWord(std::strlen(kPrinterName));
}
constexpr int kGreyedBarcodeItems[] = {105, 106, 107, 111, 112, 116, 117, 118, 119, 120, 121, 122};
// Codabar, Code 39 and Interleaved 2 of 5 leave the middle one of these three items only.
constexpr int kCheckDigitOff = 200, kCheckDigitOn = 201, kCheckDigitShown = 202;
PrnWord BarcodeMenu(const PrinterFunctionCall& c) {
  for (int id : kGreyedBarcodeItems) EnableDriverMenuItem(c.parameter, id, false);
  const int type = Z(c).barcodeType;
  if (type >= bartype::Codabar && type <= bartype::Interleaved25) {
    for (int id : {kCheckDigitOff, kCheckDigitShown}) {
      CheckDriverMenuItem(c.parameter, id, false);
      EnableDriverMenuItem(c.parameter, id, false);
    }
    CheckDriverMenuItem(c.parameter, kCheckDigitOn, true);
  }
  return kNo;
}
PrnWord BarcodeRecord(const PrinterFunctionCall& c) {
  if (const auto* record = FromPrnWord<const tagOLD_LABEL_BARCODE>(c.parameter)) Z(c).barcodeType = record->barType;
  return kYes;
}
// The module widths the printer draws: 2 to 6 dots, for the types it has a command for.
constexpr int kFirstWidthItem = 301, kFirstAllowedWidth = 302, kLastAllowedWidth = 306, kLastWidthItem = 340;
bool HasWidths(int type) {
  if (type < bartype::Codabar || type > bartype::Itf14) return false;
  if (type >= bartype::Industrial25 && type <= bartype::Reserved) return false;
  return type < bartype::AddOn2 || type > bartype::Ean128;
}
PrnWord WidthMenu(const PrinterFunctionCall& c) {
  const auto* record = FromPrnWord<const PRNIO_MENUVALUE>(c.parameter);
  if (!record) return kNo;
  const bool widths = HasWidths(int(record->value & 0xFFFF));
  for (int id = kFirstWidthItem; id <= kLastWidthItem; ++id)
    EnableDriverMenuItem(record->menu, id, widths && id >= kFirstAllowedWidth && id <= kLastAllowedWidth);
  return kNo;
}
PrnWord CounterRecord(const PrinterFunctionCall& c) {
  Z(c).nextSerial = true;
  return kYes;
}
PrnWord CharStep(const PrinterFunctionCall& c) {
  const auto* value = FromPrnWord<const PrnWord>(c.parameter);
  return value ? PrnWord(int(*value) - kReceiptGapCode) : kNo;
}
constexpr int kRatioControl = 1603;
PrnWord RatioMenu(const PrinterFunctionCall& c) {
  EnableDriverControl(c.parameter, kRatioControl, false);
  return kNo;
}
PrnWord PaperSize(const PrinterFunctionCall& c) {
  Z(c).labelLength = int(c.parameter & 0xFFFF);
  Z(c).labelWidth = int((c.parameter >> 16) & 0xFFFF);
  return kNo;
}
PrnWord DriverParameters(const PrinterFunctionCall& c) {
  ReceiptState& z = Z(c);
  z.parameterText = TextOr(c.parameter, "");
  z.parametersGiven = true;
  ReceiptApply(z, c.session);
  return kNo;
}
PrnWord PortText(const PrinterFunctionCall& c) {
  Z(c).portName = TextOr(c.parameter, "");
  return kNo;
}
PrnWord JobDriverText(const PrinterFunctionCall& c) {
  ReceiptState& z = Z(c);
  z.formatMode = z.jobMode;
  if (z.formatMode) z.items.clear();
  return kNo;
}
constexpr int kStyleItems[] = {4100, 4352, 4354};
constexpr int kEnabledStyleItems[] = {4096, 4098, 4104};
PrnWord InfoDialog(const PrinterFunctionCall&) { return ReceiptInfoRequest(nullptr); }
PrnWord StyleMenu(const PrinterFunctionCall& c) {
  if (const auto* record = FromPrnWord<const PRNIO_MENUVALUE>(c.parameter)) {
    for (int id : kEnabledStyleItems) EnableDriverMenuItem(record->menu, id, true);
    for (int id : kStyleItems) {
      CheckDriverMenuItem(record->menu, id, false);
      EnableDriverMenuItem(record->menu, id, false);
    }
  }
  Z(c).nextSerial = false;
  return kYes;
}
PrnWord FontMultipliers(const PrinterFunctionCall& c) {
  switch (Z(c).fontForMagnification) {
    case 100: case 101: return kEightByEight;
    case 102: case 103: return kEightHighFourWide;
    case 104: case 106: return kFourHighEightWide;
    case 107: case 108: return kFourByFour;
    default: return kNo;
  }
}
PrnWord Abort(const PrinterFunctionCall& c) {
  ReceiptState& z = Z(c);
  z.cancelled = true;
  z.out.cancelled = 1;
  z.quantity = 0;
  return kNo;
}
PrnWord VariableField(const PrinterFunctionCall& c) {
  Z(c).nextVariable = true;
  return kYes;
}
PrnWord MagnificationFont(const PrinterFunctionCall& c) {
  Z(c).fontForMagnification = int(c.parameter);
  return kNo;
}
PrnWord Palette(const PrinterFunctionCall& c) {
  Z(c).palette = c.parameter;
  return kNo;
}
PrnWord PagesPerJob(const PrinterFunctionCall& c) { return Z(c).settings.countLabels ? kNo : kYes; }
PrnWord UpsideDown(const PrinterFunctionCall& c) {
  Z(c).upsideDown = (c.parameter & 0xFF) != 0;
  return kYes;
}
PrnWord CountryCode(const PrinterFunctionCall& c) {
  const int code = int(c.parameter & 0xFF);
  Z(c).countryCode = code <= kLastCodePageMode ? code : 0;
  return kNo;
}
PrnWord JobMode(const PrinterFunctionCall& c) {
  Z(c).jobMode = (c.parameter & 0xFFFF) != 0;
  return kYes;
}
PrnWord FeedLength(const PrinterFunctionCall& c) {
  Z(c).feedLength = ActualToDots(int(c.parameter), c.session);
  return kYes;
}
PrnWord ParameterWords(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<PrnWord>(c.parameter)) *record = ToPrnWord(ReceiptOptionWords());
  return kYes;
}
PrnWord ParameterDialog(const PrinterFunctionCall& c) {
  return ReceiptParamsRequest(c.session, FromPrnWord<const PRNIO_DRIVERPARAMS>(c.parameter));
}
PrnWord ReleasePort(const PrinterFunctionCall& c) {
  Z(c).Flush();
  return SessionReleasePorts(c.session);
}

constexpr PrinterFunctionRow kReceiptFunctions[] = {
    {subcode::PrinterName, PrinterName},
    {subcode::Capabilities, FixedAnswer<kCapabilities>},
    {subcode::DefaultFont, FixedAnswer<kDefaultFont>},
    {subcode::ServerFunction, prnfn::Server<kNo>},
    {subcode::BarcodeMenu, BarcodeMenu},
    {subcode::CounterRecord, CounterRecord},
    {subcode::Query20, FixedAnswer<kYes>},
    {subcode::PrinterCounters, FixedAnswer<kPrinterCounters>},
    {subcode::WidthMenu, WidthMenu},
    {subcode::CharStep, CharStep},
    {subcode::RatioMenu, RatioMenu},
    {subcode::PaperSize, PaperSize},
    {subcode::DriverParameters, DriverParameters},
    {subcode::PortText, PortText},
    {subcode::BarcodeRecord, BarcodeRecord},
    {subcode::JobDriverText, JobDriverText},
    {subcode::Query39, FixedAnswer<kYes>},
    {subcode::InfoDialog, InfoDialog},
    {subcode::IncludeCheckDigit, FixedAnswer<kYes>},
    {subcode::StyleMenu, StyleMenu},
    {subcode::FontMultipliers, FontMultipliers},
    {subcode::TextRecord, FixedAnswer<kYes>},
    {subcode::DriverAligns, FixedAnswer<kAlignments>},
    {subcode::AbortOutput, Abort},
    {subcode::VariableField, VariableField},
    {subcode::SmallestSpacing, MagnificationFont},
    {subcode::AddonData, FixedAnswer<kYes>},
    {subcode::Capabilities2, FixedAnswer<kCapabilities2>},
    {subcode::FieldPrints, FixedAnswer<kYes>},
    {subcode::BitmapPalette, Palette},
    {subcode::PagesPerJob, PagesPerJob},
    {subcode::PrintUpsideDown, UpsideDown},
    {subcode::FieldName, FixedAnswer<kYes>},
    {subcode::CountryCode, CountryCode},
    {subcode::FirstPass, JobMode},
    {subcode::Adjust1, FeedLength},
    {subcode::ParameterWords, ParameterWords},
    {subcode::DateField, FixedAnswer<kRefused>},
    {subcode::ParameterDialog, ParameterDialog},
    {subcode::KeepPortOpen, prnfn::KeepPortOpen},
    {subcode::ReleasePort, ReleasePort},
    {subcode::Alarm, FixedAnswer<kRefused>},
    {subcode::ServerEntry, prnfn::ServerEntry<kYes>},
    {subcode::StartUp, FixedAnswer<kYes>},
};
static_assert(InCodeOrder(kReceiptFunctions), "the receipt function rows must stay in code order");

}  // namespace

void UseReceiptPrinterFunction(DriverOps& ops) { UseTablePrinterFunction<kReceiptFunctions>(ops); }
