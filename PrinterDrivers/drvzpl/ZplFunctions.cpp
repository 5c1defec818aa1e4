// The printer-function sub-codes the ZPL driver answers: one row per sub-code, in code order.
#include <cstring>
#include <limits>

#include "PrinterDrivers/drvzpl/ZplDriver.h"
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
using prnanswer::kYes;

// Capability words (sub-codes 1 and 91). The printer draws linear barcodes itself: a
// new barcode field goes out as the printer's own symbol, not as a picture.
constexpr PrnWord kCapabilities = prncap::kCutter | prncap::kDateFields | prncap::kInverse | prncap::kBanding |
                                  prncap::kMultiLineText | prncap::kPrinterSerial | prncap::kDriverBit10 |
                                  prncap::kDriverBit11 | prncap::kContinuousOption | prncap::kBarcodeEditCheck |
                                  prncap::kOwnParameterDialog;
static_assert(kCapabilities == 0xA1C7E);
// the printer's clock fills the date fields of texts and barcodes whatever the date settings
constexpr PrnWord kCapabilitiesWithClock =
    kCapabilities | prncap::kBarcodeDateFields | prncap::kDateFieldsWithDateSettings;
static_assert(kCapabilitiesWithClock == 0xA1DFE);
constexpr PrnWord kCapabilities2 =
    prncap::k2SerialCheck | prncap::k2FlipLabel | prncap::k2XorLines | prncap::k2DriverBit19;
static_assert(kCapabilities2 == 0x90018);
constexpr PrnWord kCapabilities2SingleImage = kCapabilities2 | prncap::k2ShapesAsBitmaps;
static_assert(kCapabilities2SingleImage == 0x91018);
constexpr PrnWord kCapabilities2Inkjet = prncap::k2SerialCheck | prncap::k2ShapesAsBitmaps;
static_assert(kCapabilities2Inkjet == 0x1008);
// Speed and darkness steps: the highest in bits 8-15, the lowest in bits 0-7.
constexpr PrnWord kLowestStep = 1;
// Printer fonts the answers name.
constexpr PrnWord kUpperCaseFont = 101;  // "B - Uppercase"
constexpr PrnWord kOcrBFont = 104;
constexpr PrnWord kOcrAFont = 108;
// Fixed answers.
constexpr PrnWord kCounterDigits = 12;
constexpr PrnWord kQuery59Answer = 2;
constexpr PrnWord kMediaTypes = 2;  // thermal transfer, direct thermal
constexpr PrnWord kPrintModes = 6;
constexpr PrnWord kFieldPrints = 2;
constexpr PrnWord kOlderSeriesFlag = 1;
constexpr PrnWord kOlderSeriesValue = 2;
constexpr PrnWord kNoAlarmStatus = -1;
// Code pages by the job's character set number.
constexpr int kCharSetLatin1 = 0;
constexpr int kCharSetDos850 = 12;
constexpr PrnWord kCodePageWindows1252 = 1252;
constexpr PrnWord kCodePageDos850 = 850;
// The two characters written into the buffer of sub-code 43.
constexpr char kConvertUpcEByte0 = '0';
constexpr char kConvertUpcEByte6 = '3';
// Menu items of the designer's barcode, bar-width and style menus.
constexpr int kGreyedBarcodeItems[] = {bartype::Matrix25, bartype::Industrial25, bartype::TwoOfFive5Bar};
constexpr int kFirstWidthItem = 304;
constexpr int kLastWidthItem = 320;
constexpr int kGreyedStyleItems[] = {4096, 4098, 4100, 4104};

int Col(const ZplState& z, int column) { return z.settings.model->col[column]; }
ZplState& Z(const PrinterFunctionCall& c) { return State(c.session); }
const char* TextOr(PrnWord p, const char* fallback) { return p ? FromPrnWord<const char>(p) : fallback; }
bool IsScalable(PrnWord font) { return ZplInkjetMode() || font == kZplScalableFont; }

PrnWord PrinterName(const PrinterFunctionCall& c) {
  const std::string& name = DriverModuleName();
  if (c.parameter) std::memcpy(FromPrnWord<char>(c.parameter), name.c_str(), name.size() + 1);
  return PrnWord(name.size());
}
PrnWord Capabilities(const PrinterFunctionCall& c) {
  return Z(c).settings.realTimeClock ? kCapabilitiesWithClock : kCapabilities;
}
PrnWord SpeedSteps(const PrinterFunctionCall& c) { return (PrnWord(Col(Z(c), ZPL_SpeedSteps)) << 8) + kLowestStep; }
PrnWord DarknessSteps(const PrinterFunctionCall& c) {
  const ZplState& z = Z(c);
  return z.darknessSteps ? (PrnWord(z.darknessSteps) << 8) + kLowestStep : kNo;
}
PrnWord NextBand(const PrinterFunctionCall& c) { return ZplPassControl(Z(c)); }
PrnWord OcrFont(const PrinterFunctionCall& c) {
  return c.parameter == kOcrBFont || c.parameter == kOcrAFont ? kYes : kNo;
}
PrnWord ScalableFont(const PrinterFunctionCall& c) { return IsScalable(c.parameter) ? kYes : kNo; }
PrnWord BarcodeMenu(const PrinterFunctionCall& c) {
  for (int id : kGreyedBarcodeItems) EnableDriverMenuItem(c.parameter, id, false);
  return kNo;
}
PrnWord CounterRecord(const PrinterFunctionCall& c) {
  ZplState& z = Z(c);
  if (auto* record = FromPrnWord<const PrnWord>(c.parameter)) {
    std::memcpy(&z.numbering, record, sizeof z.numbering);
    // a cleared record (no step) numbers nothing: the next text field prints its data
    z.numberingPending = z.numbering.step != 0;
  }
  return kYes;
}
PrnWord PrintOffset(const PrinterFunctionCall& c) {
  const ZplState& z = Z(c);
  const int width = int(c.parameter);
  int offset = 0;
  if (Col(z, ZPL_Desktop))
    offset = Col(z, ZPL_CentreOffset) + (z.maxWidth - width) / 2;
  else if (z.settings.rightJustified)
    offset = z.maxWidth - width;
  return std::max(offset, 0);
}
PrnWord WidthMenu(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<const PRNIO_MENUVALUE>(c.parameter))
    for (int id = kFirstWidthItem; id <= kLastWidthItem; ++id) EnableDriverMenuItem(record->menu, id, true);
  return kYes;
}
PrnWord PaperSize(const PrinterFunctionCall& c) {
  ZplState& z = Z(c);
  z.labelLength = int(c.parameter & 0xFFFF);
  z.labelWidth = int((c.parameter >> 16) & 0xFFFF);
  return kNo;
}
PrnWord DriverParameters(const PrinterFunctionCall& c) {
  ZplState& z = Z(c);
  z.parameterText = TextOr(c.parameter, "");
  ParseZplParams(z.parameterText, z.settings);
  ApplyZplModel(z, c.session);
  return kNo;
}
PrnWord PortText(const PrinterFunctionCall& c) {
  Z(c).clockPort = TextOr(c.parameter, "");
  return kNo;
}
PrnWord UpperCaseFont(const PrinterFunctionCall& c) {
  return c.parameter == kUpperCaseFont || c.parameter == kOcrAFont ? kYes : kNo;
}
PrnWord BarcodeRecord(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<const tagOLD_LABEL_BARCODE>(c.parameter)) Z(c).barcodeType = record->barType;
  return kYes;
}
PrnWord SetupPrinterInfo(const PrinterFunctionCall& c) {
  ZplState& z = Z(c);
  if (auto* info = FromPrnWord<const tagPRINTERINFO>(c.parameter)) {
    z.labelFormat = *info;
    z.haveLabelFormat = true;
  }
  ApplyZplModel(z, c.session);
  return kNo;
}
PrnWord JobDriverText(const PrinterFunctionCall& c) {
  ZplState& z = Z(c);
  z.extraDataFile = TextOr(c.parameter, "");
  z.fullFormat = z.fullFormatNext != 0;
  ResetDriverOutput(&z.out);
  return kNo;
}
PrnWord IncludeCheckDigit(const PrinterFunctionCall& c) {
  Z(c).checkDigit = std::int32_t(c.parameter);
  return kYes;
}
PrnWord ConvertUpcE(const PrinterFunctionCall& c) {
  if (char* buffer = FromPrnWord<char>(c.parameter)) {
    buffer[0] = kConvertUpcEByte0;
    buffer[6] = kConvertUpcEByte6;
  }
  return kYes;
}
PrnWord StyleMenu(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<const PRNIO_MENUVALUE>(c.parameter))
    for (int id : kGreyedStyleItems) EnableDriverMenuItem(record->menu, id, false);
  Z(c).numberingPending = false;
  return kNo;
}
PrnWord DriverAligns(const PrinterFunctionCall& c) { return IsScalable(c.parameter) ? kNo : kYes; }
PrnWord AbortOutput(const PrinterFunctionCall& c) {
  // nothing more of this job is written; the job's start, still waiting for its first label,
  // goes first as it would have gone at once. A label held back before any of its bytes
  // left: the whole labels before it are the printer's, and the port closes as after a
  // finished job (an abort would drop what it has not taken yet). Else the port stops at
  // its next write.
  Z(c).FlushJobStart();
  const bool whole = c.parameter == subcode::kAbortHoldsBackLabel && !Z(c).labelBytesOut;
  if (PORT_RECORD* port = SessionPort(c.session); port && !whole) PortSetAbortFlag(port, 1);
  Z(c).out.cancelled = 1;
  Z(c).stopped = true;
  return kYes;
}
PrnWord Sensor(const PrinterFunctionCall& c) {
  Z(c).mediaSensing = int(c.parameter);
  return kYes;
}
PrnWord RepeatsBitmaps(const PrinterFunctionCall& c) { return Z(c).settings.noOptimisation ? kNo : kYes; }
PrnWord VariableField(const PrinterFunctionCall& c) {
  Z(c).variableNext = true;
  return kYes;
}
PrnWord Capabilities2(const PrinterFunctionCall& c) {
  if (ZplInkjetMode()) return kCapabilities2Inkjet;
  return Z(c).settings.singleImage ? kCapabilities2SingleImage : kCapabilities2;
}
PrnWord MediaType(const PrinterFunctionCall& c) {
  Z(c).hostMediaType = int(c.parameter);
  return kYes;
}
PrnWord PrintMode(const PrinterFunctionCall& c) {
  Z(c).hostPrintMode = int(c.parameter);
  return kYes;
}
PrnWord ColourPrinter(const PrinterFunctionCall& c) { return Z(c).settings.monochrome ? kYes : kNo; }
PrnWord TrueTypeFont(const PrinterFunctionCall& c) {
  return ZplTrueTypeCheck(Z(c), FromPrnWord<const char>(c.parameter));
}
PrnWord BitmapPalette(const PrinterFunctionCall& c) {
  Z(c).palette = c.parameter;
  return kNo;
}
PrnWord PrintUpsideDown(const PrinterFunctionCall& c) {
  // each pass's set-up sends the label's flip byte: 0 upright, anything else upside down
  Z(c).upsideDown = c.parameter != 0;
  return kYes;
}
PrnWord SetupList(const PrinterFunctionCall& c) { return ZplSetupList(c.subCode, c.parameter); }
PrnWord OlderSeries(const PrinterFunctionCall& c) { return Col(Z(c), ZPL_OlderSeries) ? kOlderSeriesFlag : kNo; }
PrnWord OlderSeriesValue(const PrinterFunctionCall& c) { return Col(Z(c), ZPL_OlderSeries) ? kOlderSeriesValue : kNo; }
PrnWord FirstPass(const PrinterFunctionCall& c) {
  Z(c).fullFormatNext = int(c.parameter);
  return kNo;
}
PrnWord ParameterWords(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<PrnWord>(c.parameter)) *record = ToPrnWord(kZplOptionWords);
  return kYes;
}
PrnWord DateField(const PrinterFunctionCall& c) {
  return PrnWord(ZplClockCheck(TextOr(c.parameter, ""), Z(c).settings.realTimeClock));
}
PrnWord ParameterDialog(const PrinterFunctionCall& c) {
  return ZplParamsRequest(c.session, FromPrnWord<const PRNIO_DRIVERPARAMS>(c.parameter));
}
PrnWord ReleasePort(const PrinterFunctionCall& c) {
  Z(c).Flush();
  return SessionReleasePorts(c.session);
}
PrnWord ServiceOperation(const PrinterFunctionCall& c) {
  return ZplServiceOperation(c.session, FromPrnWord<const PrnWord>(c.parameter));
}
PrnWord RfidSupport(const PrinterFunctionCall& c) { return Col(Z(c), ZPL_Rfid) ? kYes : kNo; }
PrnWord Rfid(const PrinterFunctionCall& c) { return ZplRfidFunction(c.session, c.subCode, c.parameter); }
// Outside the scan pass a picture is recalled at its place (or sent within the label
// image the scan pass made): its pixels are not read, and the requests of a text field
// only set the marks that the picture's call clears.
PrnWord BandPicturePlaces(const PrinterFunctionCall& c) { return Z(c).ScanPass() ? kNo : kYes; }
// The scan pass writes nothing for a printer barcode; the field would only clear the marks
// left pending before it (so not while one is) and read the printer's clock.
PrnWord BandPrinterBarcode(const PrinterFunctionCall& c) {
  const ZplState& z = Z(c);
  return z.ScanPass() && !z.settings.realTimeClock && !z.numberingPending && !z.variableNext ? kYes : kNo;
}
PrnWord CodePage(const PrinterFunctionCall& c) {
  const int charSet = Z(c).charSet;
  return charSet == kCharSetLatin1 ? kCodePageWindows1252 : charSet == kCharSetDos850 ? kCodePageDos850 : kNo;
}

constexpr PrinterFunctionRow kZplFunctions[] = {
    {subcode::PrinterName, PrinterName},
    {subcode::Capabilities, Capabilities},
    {subcode::SpeedSteps, SpeedSteps},
    {subcode::DarknessSteps, DarknessSteps},
    {subcode::DefaultFont, FixedAnswer<kZplScalableFont>},
    {subcode::ServerFunction, prnfn::Server<kNo>},
    {subcode::NextBand, NextBand},
    {subcode::OcrFont, OcrFont},
    {subcode::ScalableFont, ScalableFont},
    {subcode::BarcodeMenu, BarcodeMenu},
    {subcode::CounterRecord, CounterRecord},
    {subcode::CounterDigits, FixedAnswer<kCounterDigits>},
    {subcode::Query20, FixedAnswer<kYes>},
    {subcode::PrintOffset, PrintOffset},
    {subcode::WidthMenu, WidthMenu},
    {subcode::PaperSize, PaperSize},
    {subcode::DriverParameters, DriverParameters},
    {subcode::PortText, PortText},
    {subcode::UpperCaseFont, UpperCaseFont},
    {subcode::BarcodeRecord, BarcodeRecord},
    {subcode::SetupPrinterInfo, SetupPrinterInfo},
    {subcode::JobDriverText, JobDriverText},
    {subcode::IncludeCheckDigit, IncludeCheckDigit},
    {subcode::ConvertUpcE, ConvertUpcE},
    {subcode::StyleMenu, StyleMenu},
    {subcode::TextRecord, FixedAnswer<kYes>},
    {subcode::DriverAligns, DriverAligns},
    {subcode::AbortOutput, AbortOutput},
    {subcode::Query59, FixedAnswer<kQuery59Answer>},
    {subcode::Sensor, Sensor},
    {subcode::RepeatsBitmaps, RepeatsBitmaps},
    {subcode::VariableField, VariableField},
    {subcode::HasSpacing, FixedAnswer<kYes>},
    {subcode::Capabilities2, Capabilities2},
    {subcode::Palette, BlackPalette},
    {subcode::MediaTypeCount, FixedAnswer<kMediaTypes>},
    {subcode::PrintModeCount, FixedAnswer<kPrintModes>},
    {subcode::MediaType, MediaType},
    {subcode::PrintMode, PrintMode},
    {subcode::ColourPrinter, ColourPrinter},
    {subcode::TrueTypeFont, TrueTypeFont},
    {subcode::FieldPrints, FixedAnswer<kFieldPrints>},
    {subcode::BitmapPalette, BitmapPalette},
    {subcode::PrintUpsideDown, PrintUpsideDown},
    {subcode::MediaTypeList, SetupList},
    {subcode::OlderSeries, OlderSeries},
    {subcode::PrintModeList, SetupList},
    {subcode::OlderSeriesValue, OlderSeriesValue},
    {subcode::SensorList, SetupList},
    {subcode::FirstPass, FirstPass},
    {subcode::ParameterWords, ParameterWords},
    {subcode::DateField, DateField},
    {subcode::NativePdf417, FixedAnswer<kYes>},
    {subcode::NativeDataMatrix, FixedAnswer<kYes>},
    {subcode::ParameterDialog, ParameterDialog},
    {subcode::KeepPortOpen, prnfn::KeepPortOpen},
    {subcode::ReleasePort, ReleasePort},
    {subcode::Alarm, FixedAnswer<kNoAlarmStatus>},
    {subcode::ServiceOperation, ServiceOperation},
    {subcode::NativeQrCode, FixedAnswer<kYes>},
    {subcode::NativeMaxiCode, FixedAnswer<kYes>},
    {subcode::RfidSupport, RfidSupport},
    {subcode::RfidEncode, Rfid},
    {subcode::CardTypeList, Rfid},
    {subcode::RfidBlockSize, Rfid},
    {subcode::RfidLimits, Rfid},
    {subcode::RfidWindow, Rfid},
    {subcode::RfidRecord, Rfid},
    {subcode::RfidPrePass, Rfid},
    {subcode::ServerEntry, prnfn::ServerEntry<kYes>},
    {subcode::CodePage, CodePage},
    {subcode::StartUp, FixedAnswer<kYes>},
    {subcode::BandPicturePlaces, BandPicturePlaces},
    {subcode::BandPrinterBarcode, BandPrinterBarcode},
    {subcode::MarkLabels, prnfn::MarkLabels},
    {subcode::LabelsTaken, prnfn::LabelsTaken},
};
static_assert(InCodeOrder(kZplFunctions), "the ZPL function rows must stay in code order");

}  // namespace

void UseZplPrinterFunction(DriverOps& ops) { UseTablePrinterFunction<kZplFunctions>(ops); }
