// The printer-function sub-codes the card driver answers: one row per sub-code, in code order.
#include <cstring>
#include <string>

#include "PrinterDrivers/drvcardprint/CardDriver.h"
#include "PrinterDrivers/drvcardprint/CardTextIds.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/PrinterFunctionTable.h"
#include "PrinterDrivers/framework/SessionFunctions.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/dialogs/DriverMenu.h"
#include "platform/WinMath.h"

namespace {

using prnanswer::kNo;
using prnanswer::kRefused;
using prnanswer::kYes;

constexpr PrnWord kCapabilities = prncap::kOwnParameterDialog | prncap::kDriverBit10;
static_assert(kCapabilities == 0x80400);
constexpr PrnWord kColourCapabilities = kCapabilities | prncap::kRgbColours;
static_assert(kColourCapabilities == 0x180400);
constexpr PrnWord kCapabilities2 =
    prncap::k2Backgrounds | prncap::k2ShapesAsBitmaps | prncap::k2NoLinearBarcodes | prncap::k2NoExtraDataFile;
static_assert(kCapabilities2 == 0x41A00);
constexpr PrnWord kDarknessSteps = 0x1501;
constexpr PrnWord kDefaultDarkness = 10;
constexpr PrnWord kMagStripeTracks = 7;
constexpr PrnWord kCardTypes = 2;
constexpr PrnWord kMifare1k = 1, kMifare4k = 4;
constexpr int kCardCapacityPercent = 130;
constexpr int kMifare1kBytes = 2048, kMifare4kBytes = 8192;
constexpr int kStyleItems[] = {4100, 4354, 4352};
constexpr const char* kPrinterName = "DrvCardPrint";
// sub-code 214 by function
constexpr int kServiceVersion = 1, kServiceFeatures = 3, kServiceReady = 6, kServiceTest = 7;
constexpr PrnWord kServiceVersionAnswer = 5, kServiceFeaturesAnswer = 324;

CardState& Z(const PrinterFunctionCall& c) { return State(c.session); }
const char* TextOr(PrnWord p, const char* fallback) { return p ? FromPrnWord<const char>(p) : fallback; }

PrnWord PrinterName(const PrinterFunctionCall& c) {
  CardState& z = Z(c);
  if (z.driverParams.empty()) z.options.widthDots = kCardWidthDots, z.options.heightDots = kCardHeightDots;
  if (c.parameter) std::strcpy(FromPrnWord<char>(c.parameter), kPrinterName);
  z.documentName = kPrinterName;
  return PrnWord(std::strlen(kPrinterName));
}
PrnWord Capabilities(const PrinterFunctionCall& c) {
  return Z(c).options.colorPrinter ? kColourCapabilities : kCapabilities;
}
PrnWord PaperSize(const PrinterFunctionCall& c) {
  Z(c).labelHeight = int(c.parameter & 0xFFFF);
  Z(c).labelWidth = int((c.parameter >> 16) & 0xFFFF);
  return kNo;
}
PrnWord DriverParameters(const PrinterFunctionCall& c) {
  Z(c).driverParams = TextOr(c.parameter, "");
  CardApplyOptions(Z(c));
  return kNo;
}
PrnWord PortText(const PrinterFunctionCall& c) {
  Z(c).portName = TextOr(c.parameter, "");
  return kNo;
}
PrnWord JobDriverText(const PrinterFunctionCall& c) {
  CardState& z = Z(c);
  z.newJob = z.reuseItems != 0;
  if (z.newJob) z.items.clear();
  return kNo;
}
PrnWord StyleMenu(const PrinterFunctionCall& c) {
  const auto* record = FromPrnWord<const PRNIO_MENUVALUE>(c.parameter);
  if (!record) return kYes;
  for (int item : kStyleItems) {
    CheckDriverMenuItem(record->menu, item, false);
    EnableDriverMenuItem(record->menu, item, false);
  }
  return kYes;
}
PrnWord AbortOutput(const PrinterFunctionCall& c) {
  CardState& z = Z(c);
  if (PORT_RECORD* port = SessionPort(c.session)) PortSetAbortFlag(port, 1);
  z.aborted = true;
  z.quantity = 0;
  return kNo;
}
PrnWord Palette(const PrinterFunctionCall& c) {
  const CardState& z = Z(c);
  const CardOptions& o = z.options;
  auto* table = FromPrnWord<PrnWord>(c.parameter);
  const int backStart = std::max(o.paletteTotal - o.backColours, 0);
  int first = 0, count = 0;
  if (!z.backSide) {
    count = z.bitmapColors && o.colorPrinter ? o.paletteCount : backStart;
  } else if (o.sixPanel) {
    first = backStart;
  } else {
    count = o.paletteCount;
  }
  // a monochrome printer offers its ribbon's colours, one a side
  if (!o.colorPrinter && count == 0 && !o.sixPanel) count = o.paletteTotal;
  if (table) *table = ToPrnWord(&o.palette[std::size_t(first)]);
  return PrnWord(count);
}
PrnWord SelectColour(const PrinterFunctionCall& c) {
  CardState& z = Z(c);
  const int index = int(c.parameter);
  z.colorIndex = z.backSide ? z.options.paletteTotal - z.options.backColours + index : index;
  z.useRgbColor = false;
  return kYes;
}
PrnWord ColourPrinter(const PrinterFunctionCall& c) { return Z(c).options.colorPrinter ? kYes : kNo; }
PrnWord ColourBitmaps(const PrinterFunctionCall& c) {
  Z(c).bitmapColors = int(c.parameter);
  return kNo;
}
PrnWord FirstPass(const PrinterFunctionCall& c) {
  Z(c).reuseItems = int(c.parameter & 0xFFFF);
  return kYes;
}
PrnWord ParameterWords(const PrinterFunctionCall& c) {
  if (auto* out = FromPrnWord<PrnWord>(c.parameter)) *out = ToPrnWord(kCardOptionWords);
  return kYes;
}
PrnWord AddServiceMenu(const PrinterFunctionCall& c) {
  if (!HasDriverMenuItem(c.parameter, kDriverServiceItem))
    AppendDriverMenuItem(c.parameter, kDriverServiceItem, CardMessageText(IDS_CARD_SERVICE_MENU));
  return kNo;
}
PrnWord RemoveServiceMenu(const PrinterFunctionCall& c) {
  RemoveDriverMenuItem(c.parameter, kDriverServiceItem);
  return kNo;
}
PrnWord ServiceDialog(const PrinterFunctionCall& c) {
  CardServiceRequest(c.session, c.parameter);
  return kNo;
}
PrnWord ParameterDialog(const PrinterFunctionCall& c) {
  return CardParamsRequest(c.session, FromPrnWord<const PRNIO_DRIVERPARAMS>(c.parameter));
}
PrnWord ReleasePort(const PrinterFunctionCall& c) {
  Z(c).Flush();
  return prnfn::ReleasePorts(c);
}
PrnWord PageSide(const PrinterFunctionCall& c) {
  CardState& z = Z(c);
  if (z.options.backColours == 0) {
    z.backSide = false;
    return kNo;
  }
  z.backSide = c.parameter != 0;
  return kYes;
}
PrnWord ServiceOperation(const PrinterFunctionCall& c) {
  return CardRfidOperation(Z(c), FromPrnWord<const PrnWord>(c.parameter));
}
PrnWord RfidSupport(const PrinterFunctionCall& c) { return Z(c).options.rfidEnabled ? kYes : kNo; }
PrnWord MagStripeEncode(const PrinterFunctionCall& c) {
  const auto* record = FromPrnWord<const PRNIO_MAGSTRIPE>(c.parameter);
  if (record) CardAddMagStripe(Z(c), *record);
  return kYes;
}
PrnWord RfidEncode(const PrinterFunctionCall& c) {
  CardState& z = Z(c);
  const auto* record = FromPrnWord<const PRNIO_RFIDENCODE>(c.parameter);
  if (!z.options.rfidEnabled || !record) return kNo;
  return CardRfidEncode(z, record->tagType, record->antennaCentre, FromPrnWord<const char>(record->data));
}
PrnWord CardTypeList(const PrinterFunctionCall& c) {
  if (!Z(c).options.rfidEnabled) return kNo;
  ClearDriverList(c.parameter);
  AddDriverListEntry(c.parameter, "Mifare 1K", kMifare1k);
  AddDriverListEntry(c.parameter, "Mifare 4K", kMifare4k);
  return kCardTypes;
}
PrnWord RfidBlockSize(const PrinterFunctionCall& c) {
  if (!Z(c).options.rfidEnabled) return kNo;
  if (c.parameter == kMifare1k) return PrnWord(plat::MulDiv(kMifare1kBytes, kCardCapacityPercent, 100));
  if (c.parameter == kMifare4k) return PrnWord(plat::MulDiv(kMifare4kBytes, kCardCapacityPercent, 100));
  return kNo;
}
PrnWord RfidWindow(const PrinterFunctionCall& c) { return Z(c).options.rfidEnabled ? kYes : kNo; }
PrnWord TransparentColour(const PrinterFunctionCall& c) {
  Z(c).transparentColor = long(std::uint32_t(c.parameter));
  return kYes;
}
// The reader service: its fixed answers, and the reader-test dialog.
PrnWord RfidService(const PrinterFunctionCall& c) {
  auto* record = FromPrnWord<PrnWord>(c.parameter);
  if (!record) return kNo;
  switch (int(record[1] & 0xFF)) {
    case kServiceVersion:
      return kServiceVersionAnswer;
    case kServiceFeatures:
      return kServiceFeaturesAnswer;
    case kServiceReady:
      return kYes;
    case kServiceTest:
      record[3] = ToPrnWord(c.session);
      if (const auto* field = FromPrnWord<const PRNIO_RFIDENCODE>(record[0])) Z(c).feedPosition = field->antennaCentre;
      CardReaderTestRequest(c.session, record[2]);
      return kNo;
    default:
      return kNo;
  }
}
PrnWord RgbColour(const PrinterFunctionCall& c) {
  CardState& z = Z(c);
  const auto rgb = std::uint32_t(c.parameter);
  z.rgbColor = qRgb(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
  z.useRgbColor = true;
  return kYes;
}

constexpr PrinterFunctionRow kCardFunctions[] = {
    {subcode::PrinterName, PrinterName},
    {subcode::Capabilities, Capabilities},
    {subcode::DarknessSteps, FixedAnswer<kDarknessSteps>},
    {subcode::ServerFunction, prnfn::Server<kNo>},
    {subcode::Query20, FixedAnswer<kYes>},
    {subcode::PaperSize, PaperSize},
    {subcode::DriverParameters, DriverParameters},
    {subcode::PortText, PortText},
    {subcode::BarcodeRecord, FixedAnswer<kYes>},
    {subcode::JobDriverText, JobDriverText},
    {subcode::Query39, FixedAnswer<kYes>},
    {subcode::IncludeCheckDigit, FixedAnswer<kYes>},
    {subcode::StyleMenu, StyleMenu},
    {subcode::TextRecord, FixedAnswer<kYes>},
    {subcode::AbortOutput, AbortOutput},
    {subcode::Sensor, FixedAnswer<kYes>},
    {subcode::DefaultDarkness, FixedAnswer<kDefaultDarkness>},
    {subcode::FixedSizeFont, FixedAnswer<kYes>},
    {subcode::PrinterFontText, FixedAnswer<kYes>},
    {subcode::Capabilities2, FixedAnswer<kCapabilities2>},
    {subcode::Palette, Palette},
    {subcode::SelectColour, SelectColour},
    {subcode::ColourPrinter, ColourPrinter},
    {subcode::DriverWorks, FixedAnswer<kYes>},
    {subcode::FieldPrints, FixedAnswer<kYes>},
    {subcode::ColourBitmaps, ColourBitmaps},
    {subcode::PrintUpsideDown, FixedAnswer<kYes>},
    {subcode::Query127, FixedAnswer<kYes>},
    {subcode::FieldName, FixedAnswer<kYes>},
    {subcode::FirstPass, FirstPass},
    {subcode::Adjust1, FixedAnswer<kYes>},
    {subcode::ParameterWords, ParameterWords},
    {subcode::DateField, FixedAnswer<kRefused>},
    {subcode::AddMenu, AddServiceMenu},
    {subcode::AddServiceMenu, AddServiceMenu},
    {subcode::RemoveMenu, RemoveServiceMenu},
    {subcode::ServiceDialog, ServiceDialog},
    {subcode::ParameterDialog, ParameterDialog},
    {subcode::KeepPortOpen, prnfn::KeepPortOpen},
    {subcode::ReleasePort, ReleasePort},
    {subcode::PageSide, PageSide},
    {subcode::Alarm, FixedAnswer<kRefused>},
    {subcode::ServiceOperation, ServiceOperation},
    {subcode::MagStripeSupport, FixedAnswer<kMagStripeTracks>},
    {subcode::RfidSupport, RfidSupport},
    {subcode::MagStripeEncode, MagStripeEncode},
    {subcode::RfidEncode, RfidEncode},
    {subcode::CardTypeList, CardTypeList},
    {subcode::RfidBlockSize, RfidBlockSize},
    {subcode::RfidWindow, RfidWindow},
    {subcode::TransparentColour, TransparentColour},
    {subcode::RfidPrePass, RfidService},
    {subcode::ServerEntry, prnfn::ServerEntry<kYes>},
    {subcode::RgbColour, RgbColour},
    {subcode::BackRgb, FixedAnswer<kYes>},
    {subcode::StartUp, FixedAnswer<kYes>},
};
static_assert(InCodeOrder(kCardFunctions), "the card function rows must stay in code order");

}  // namespace

void UseCardPrinterFunction(DriverOps& ops) { UseTablePrinterFunction<kCardFunctions>(ops); }
