// The printer-function sub-codes the spooler driver answers: one row per sub-code, in code
// order.
#include <cstring>
#include <limits>

#include "PrinterDrivers/drvwindows/WinDriver.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/PrinterFunctionTable.h"
#include "PrinterDrivers/framework/SessionFunctions.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/dialogs/DriverMenu.h"
#include "platform/WinMath.h"

namespace {

using prnanswer::kNo;
using prnanswer::kRefused;
using prnanswer::kYes;

constexpr char kPrinterName[] = "DRVWINDOWS";
constexpr PrnWord kCapabilities = prncap::kWindowsPrinter | prncap::kOwnParameterDialog | prncap::kRgbColours;
static_assert(kCapabilities == 0x188000);
// sub-code 91; in single-image mode lines and boxes come as bitmaps too, into the page image
constexpr PrnWord kCapabilities2 = prncap::k2NoExtraDataFile | prncap::k2NoLinearBarcodes | prncap::k2Backgrounds;
static_assert(kCapabilities2 == 0x40A00);
constexpr PrnWord kSingleImageBit = prncap::k2ShapesAsBitmaps;
constexpr PrnWord kLargestSpacing = 100;
// the bar types and bar widths of the barcode menu that this printer adds to what it greys
constexpr int kBarcodeMenuItems[] = {bartype::Code32, bartype::Msi, 307, 308};
constexpr int kFirstWidthItem = 304, kLastWidthItem = 340;
constexpr int kHostRecordBytes = 128;

WinState& Z(const PrinterFunctionCall& c) { return State(c.session); }

PrnWord PrinterName(const PrinterFunctionCall& c) {
  if (c.parameter) std::memcpy(FromPrnWord<char>(c.parameter), kPrinterName, sizeof kPrinterName);
  return PrnWord(sizeof kPrinterName - 1);
}
PrnWord Capabilities(const PrinterFunctionCall& c) {
  Z(c).owner = c.parameter;
  return kCapabilities;
}
// The context does not print in bands: the whole page is the one band.
PrnWord NextBand(const PrinterFunctionCall& c) {
  WinState& z = Z(c);
  if (!z.dc) return kNo;
  return z.pageOpen ? kYes : kNo;
}
PrnWord RotationCorrection(const PrinterFunctionCall& c) {
  const int type = int((c.parameter >> 16) & 0xFFFF), rotation = int(c.parameter & 0xFFFF);
  // the drawing layer turns text by any angle, but that is known only once the printer's
  // fonts were read; unknown counts as cannot
  if ((type == 1 || type == 3) && !Z(c).fontsRead && rotation >= 0 && rotation <= 3) return -rotation;
  return kNo;
}
PrnWord BarcodeMenu(const PrinterFunctionCall& c) {
  for (int id : kBarcodeMenuItems) EnableDriverMenuItem(c.parameter, id, true);
  return kYes;
}
PrnWord BitmapRect(const PrinterFunctionCall& c) {
  WinState& z = Z(c);
  if (auto* r = FromPrnWord<RECT>(c.parameter)) {
    r->right = r->left + WinToDotsX(z, r->right - r->left);
    r->bottom = r->top + WinToDotsY(z, r->bottom - r->top);
  }
  return kYes;
}
PrnWord WidthMenu(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<const PrnWord>(c.parameter))
    for (int id = kFirstWidthItem; id <= kLastWidthItem; ++id) EnableDriverMenuItem(record[0], id, true);
  return kYes;
}
PrnWord PaperSize(const PrinterFunctionCall& c) {
  WinState& z = Z(c);
  z.labelWidth = int((c.parameter >> 16) & 0xFFFF);
  z.labelHeight = int(c.parameter & 0xFFFF);
  return kNo;
}
PrnWord DriverParameters(const PrinterFunctionCall& c) {
  return WinApplyParams(Z(c), c.parameter ? FromPrnWord<const char>(c.parameter) : "") ? kYes : kNo;
}
PrnWord PortText(const PrinterFunctionCall& c) {
  return WinSetPortText(Z(c), c.parameter ? FromPrnWord<const char>(c.parameter) : "") ? kYes : kNo;
}
PrnWord BarcodeRecord(const PrinterFunctionCall& c) {
  Z(c).barcodeRecord = c.parameter;
  return kYes;
}
PrnWord ArmPrintDialog(const PrinterFunctionCall& c) {
  Z(c).printDialogArmed = true;
  return kYes;
}
PrnWord InfoDialog(const PrinterFunctionCall& c) {
  WinShowInfo(Z(c));
  return kYes;
}
PrnWord DropWhenIdle(const PrinterFunctionCall& c) {
  WinState& z = Z(c);
  while (z.drawing > 0) DelayWithMessages(10);
  WinDropLabel(c.session);
  return kYes;
}
PrnWord HostRecord(const PrinterFunctionCall& c) {
  WinState& z = Z(c);
  if (auto* record = FromPrnWord<const PrnWord>(c.parameter); record && record[0] == kHostRecordBytes)
    z.hostRecord = record[1];
  return z.settings.singleImage ? kCapabilities2 | kSingleImageBit : kCapabilities2;
}
PrnWord Palette(const PrinterFunctionCall& c) {
  WinState& z = Z(c);
  if (auto* record = FromPrnWord<PrnWord>(c.parameter)) record[0] = ToPrnWord(z.colours.data());
  return PrnWord(z.colours.size());
}
PrnWord SelectColour(const PrinterFunctionCall& c) {
  Z(c).colourIndex = int(c.parameter);
  return kYes;
}
PrnWord ColourPrinter(const PrinterFunctionCall& c) { return Z(c).settings.colour ? kYes : kNo; }
PrnWord BitmapPalette(const PrinterFunctionCall& c) {
  Z(c).palette = c.parameter;
  return kNo;
}
PrnWord ColourBitmaps(const PrinterFunctionCall& c) {
  Z(c).colourBitmaps = c.parameter;
  return kNo;
}
PrnWord PrintDialogValue(const PrinterFunctionCall& c) {
  Z(c).printDialogValue = c.parameter;
  return kYes;
}
PrnWord Keywords(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<PrnWord>(c.parameter)) record[0] = ToPrnWord(WinKeywords());
  return kYes;
}
PrnWord ParameterDialog(const PrinterFunctionCall& c) {
  return WinParamsRequest(c.session, FromPrnWord<const PRNIO_DRIVERPARAMS>(c.parameter));
}
PrnWord KeepOpen(const PrinterFunctionCall& c) {
  if (c.parameter) Z(c).keepOpen = true;
  return kYes;
}
PrnWord ReleaseDc(const PrinterFunctionCall& c) {
  WinEndJob(Z(c));
  return kYes;
}
PrnWord TransparentColour(const PrinterFunctionCall& c) {
  Z(c).transparent = COLORREF(c.parameter);
  return kYes;
}
PrnWord FixedColour(const PrinterFunctionCall& c) {
  WinState& z = Z(c);
  z.fixed = COLORREF(c.parameter);
  z.fixedColour = true;
  return kYes;
}
PrnWord FillColour(const PrinterFunctionCall& c) {
  Z(c).fill = COLORREF(c.parameter);
  return kYes;
}

constexpr PrinterFunctionRow kWinFunctions[] = {
    {subcode::PrinterName, PrinterName},
    {subcode::Capabilities, Capabilities},
    {subcode::ServerFunction, prnfn::Server<kYes>},
    {subcode::NextBand, NextBand},
    {subcode::RotationCorrection, RotationCorrection},
    {subcode::BarcodeMenu, BarcodeMenu},
    {subcode::BitmapRect, BitmapRect},
    {subcode::Query20, FixedAnswer<kYes>},
    {subcode::WidthMenu, WidthMenu},
    {subcode::PaperSize, PaperSize},
    {subcode::DriverParameters, DriverParameters},
    {subcode::PortText, PortText},
    {subcode::BarcodeRecord, BarcodeRecord},
    {subcode::JobDriverText, ArmPrintDialog},
    {subcode::InfoDialog, InfoDialog},
    {subcode::StyleMenu, FixedAnswer<kNo>},
    {subcode::LargestSpacing, FixedAnswer<kLargestSpacing>},
    {subcode::AbortOutput, DropWhenIdle},
    {subcode::Capabilities2, HostRecord},
    {subcode::Palette, Palette},
    {subcode::SelectColour, SelectColour},
    {subcode::ColourPrinter, ColourPrinter},
    {subcode::FieldPrints, FixedAnswer<kYes>},
    {subcode::BitmapPalette, BitmapPalette},
    {subcode::ColourBitmaps, ColourBitmaps},
    {subcode::FirstPass, PrintDialogValue},
    {subcode::ParameterWords, Keywords},
    {subcode::ParameterDialog, ParameterDialog},
    {subcode::KeepPortOpen, KeepOpen},
    {subcode::ReleasePort, ReleaseDc},
    {subcode::DateSupportRule, FixedAnswer<kYes>},
    {subcode::Alarm, FixedAnswer<kRefused>},
    // magnetic stripes need the card printer's pass-through escape, which a spooler queue
    // does not carry: the driver offers none and encodes none
    {subcode::MagStripeSupport, FixedAnswer<kNo>},
    {subcode::MagStripeEncode, FixedAnswer<kNo>},
    {subcode::TransparentColour, TransparentColour},
    {subcode::ServerEntry, prnfn::ServerEntry<kYes>},
    {subcode::RgbColour, FixedColour},
    {subcode::BackRgb, FillColour},
    {subcode::StartUp, FixedAnswer<kYes>},
};
static_assert(InCodeOrder(kWinFunctions), "the spooler driver's function rows must stay in code order");

}  // namespace

void UseWinPrinterFunction(DriverOps& ops) { UseTablePrinterFunction<kWinFunctions>(ops); }
