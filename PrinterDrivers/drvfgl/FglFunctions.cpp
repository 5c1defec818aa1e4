// The printer-function sub-codes the FGL driver answers: one row per sub-code, in code order.
#include <cstring>
#include <string>

#include "PrinterDrivers/drvfgl/FglDriver.h"
#include "PrinterDrivers/drvfgl/FglRfid.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/OldBarcodeRecord.h"
#include "PrinterDrivers/framework/PrinterFunctionTable.h"
#include "PrinterDrivers/framework/SessionFunctions.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/dialogs/DriverMenu.h"

namespace {

using prnanswer::kNo;
using prnanswer::kRefused;
using prnanswer::kYes;

constexpr PrnWord kCapabilities = prncap::kOwnParameterDialog | prncap::kDriverBit10;
static_assert(kCapabilities == 0x80400);
constexpr PrnWord kCapabilities2 = 512;
constexpr PrnWord kSpeedSteps = 0x201, kDarknessSteps = 0xB01;
constexpr PrnWord kDefaultFont = 111;
constexpr PrnWord kDriverAligns = 2;
constexpr PrnWord kMagTracks = 7, kMagTracksAscii = 63;
constexpr const char* kPrinterName = "DrvFgl";

// What the host's texts may be at most; a longer one is refused rather than cut.
constexpr std::size_t kOptionChars = 99, kPortChars = 299, kFieldTextChars = 259;

constexpr int kGrayedBarcodeItems[] = {100, 104, 114, 113, 120, 110, 105, 106, 107, 111,
                                       112, 116, 117, 118, 119, 120, 121, 122, 201, 124};
constexpr int kWidthItemsOn = 301, kWidthItemsOnLast = 309, kWidthItemsOff = 310, kWidthItemsOffLast = 340;
constexpr int kStyleItems[] = {0x1002, 0x1008, 0x1004, 0x1102, 0x1100};
constexpr int kOcrFonts[] = {111, 112, 113, 114, 116};

FglState& Z(const PrinterFunctionCall& c) { return State(c.session); }
PrnWord Bool(bool b) { return b ? kYes : kNo; }

// The host's text, when given and within `limit` characters.
bool BoundedText(PrnWord word, std::size_t limit, std::string& out) {
  const char* text = word ? FromPrnWord<const char>(word) : "";
  const std::size_t n = strnlen(text, limit + 1);
  if (n > limit) {
    DriverTrace("a host text of more than %zu characters is refused", limit);
    return false;
  }
  out.assign(text, n);
  return true;
}

PrnWord PrinterName(const PrinterFunctionCall& c) {
  FglState& z = Z(c);
  if (z.driverParams.empty()) {
    z.opt.model = FglModelRecordOf(*FindFglModel(kFglDefaultModel), 0);
    c.session->factor = z.opt.model.dotsPer100;
  }
  if (c.parameter) std::strcpy(FromPrnWord<char>(c.parameter), kPrinterName);
  z.docName = kPrinterName;
  return PrnWord(std::strlen(kPrinterName));
}
PrnWord OcrFont(const PrinterFunctionCall& c) {
  for (int font : kOcrFonts)
    if (c.parameter == PrnWord(font)) return kYes;
  return kNo;
}
PrnWord BarcodeMenu(const PrinterFunctionCall& c) {
  for (int id : kGrayedBarcodeItems) EnableDriverMenuItem(c.parameter, id, false);
  return kNo;
}
PrnWord CounterRecord(const PrinterFunctionCall& c) {
  FglState& z = Z(c);
  z.counterMark = true;
  if (const auto* values = FromPrnWord<const PrnWord>(c.parameter))
    for (std::size_t i = 0; i < z.counterInfo.size(); ++i) z.counterInfo[i] = values[i];
  return kYes;
}
// The printer draws bars of one to nine dots: a wider width chosen gives way to one dot,
// chosen in the host's window once this returns.
PrnWord WidthMenu(const PrinterFunctionCall& c) {
  const auto* record = FromPrnWord<const PRNIO_WIDTHMENU>(c.parameter);
  if (!record) return kNo;
  for (int id = kWidthItemsOn; id <= kWidthItemsOnLast; ++id) EnableDriverMenuItem(record->menu, id, true);
  bool dropped = false;
  for (int id = kWidthItemsOff; id <= kWidthItemsOffLast; ++id) {
    EnableDriverMenuItem(record->menu, id, false);
    if (IsDriverMenuItemChecked(record->menu, id)) {
      CheckDriverMenuItem(record->menu, id, false);
      dropped = true;
    }
  }
  if (dropped) PostDriverCommand(record->window, kWidthItemsOn);
  return kNo;
}
// The ratio control of the host's barcode page: the printer's ratio is fixed.
constexpr int kRatioControl = 1603;
PrnWord RatioMenu(const PrinterFunctionCall& c) {
  EnableDriverControl(c.parameter, kRatioControl, false);
  return kNo;
}
PrnWord PaperSize(const PrinterFunctionCall& c) {
  Z(c).labelHeight = int(c.parameter & 0xFFFF);
  Z(c).labelWidth = int((c.parameter >> 16) & 0xFFFF);
  return kNo;
}
PrnWord DriverParameters(const PrinterFunctionCall& c) {
  FglState& z = Z(c);
  if (!BoundedText(c.parameter, kOptionChars, z.driverParams)) return kNo;
  FglApplyOptions(z, c.session);
  return kNo;
}
PrnWord PortText(const PrinterFunctionCall& c) {
  BoundedText(c.parameter, kPortChars, Z(c).portName);
  return kNo;
}
PrnWord BarcodeRecord(const PrinterFunctionCall& c) {
  FglState& z = Z(c);
  const auto* record = FromPrnWord<const tagOLD_LABEL_BARCODE>(c.parameter);
  z.barcodeNoticed = record != nullptr;
  z.noticedBarType = record ? int(record->barType) : 0;
  return kYes;
}
PrnWord SetupPrinterInfo(const PrinterFunctionCall& c) {
  if (const auto* values = FromPrnWord<const std::int32_t>(c.parameter))
    for (std::size_t i = 0; i < Z(c).printerInfo.size(); ++i) Z(c).printerInfo[i] = PrnWord(values[i]);
  return kNo;
}
PrnWord JobDriverText(const PrinterFunctionCall& c) {
  FglState& z = Z(c);
  BoundedText(c.parameter, kPortChars, z.text37);
  z.collecting = z.collectMode;
  if (z.collecting) {
    z.items.clear();
    z.itemIndex = z.counterCount = z.variableCount = z.bitmapSeq = 0;
  }
  return kNo;
}
PrnWord InfoDialog(const PrinterFunctionCall& c) { return FglDriverInfo(c.session, nullptr); }
PrnWord IncludeCheckDigit(const PrinterFunctionCall& c) {
  Z(c).value42 = c.parameter;
  return kYes;
}
PrnWord StyleMenu(const PrinterFunctionCall& c) {
  if (const auto* record = FromPrnWord<const PRNIO_MENUVALUE>(c.parameter))
    for (int id : kStyleItems) {
      EnableDriverMenuItem(record->menu, id, false);
      CheckDriverMenuItem(record->menu, id, false);
    }
  Z(c).counterMark = false;
  return kYes;
}
PrnWord AbortOutput(const PrinterFunctionCall& c) {
  FglStopJob(Z(c));
  return kNo;
}
PrnWord Sensor(const PrinterFunctionCall& c) {
  Z(c).value60 = c.parameter;
  return kYes;
}
PrnWord VariableField(const PrinterFunctionCall& c) {
  FglState& z = Z(c);
  z.variableMark = true;
  if (!BoundedText(c.parameter, kFieldTextChars, z.text76)) z.text76.clear();
  return kYes;
}
PrnWord AddonData(const PrinterFunctionCall& c) {
  BoundedText(c.parameter, kFieldTextChars, Z(c).text82);
  return kNo;
}
PrnWord FieldMask(const PrinterFunctionCall& c) {
  BoundedText(c.parameter, kFieldTextChars, Z(c).text85);
  return kNo;
}
PrnWord FieldName(const PrinterFunctionCall& c) {
  BoundedText(c.parameter, kFieldTextChars, Z(c).text128);
  return kYes;
}
PrnWord CountryCode(const PrinterFunctionCall& c) {
  FglState& z = Z(c);
  z.jobByte = z.jobByte2 = int(c.parameter & 0xFF);
  z.jobByteLimited = c.parameter > 3 ? 0 : int(c.parameter);
  return kNo;
}
PrnWord FirstPass(const PrinterFunctionCall& c) {
  Z(c).collectMode = (c.parameter & 0xFFFF) != 0;
  return kYes;
}
PrnWord ParameterWords(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<PrnWord>(c.parameter)) *record = ToPrnWord(FglOptionWords());
  return kYes;
}
PrnWord ReleasePort(const PrinterFunctionCall& c) {
  Z(c).Flush();
  return SessionReleasePorts(c.session);
}
PrnWord MagStripeSupport(const PrinterFunctionCall& c) {
  const FglOptions& o = Z(c).opt;
  if (!o.magEncoder) return kNo;
  return o.magAsciiOnly ? kMagTracksAscii : kMagTracks;
}
PrnWord RfidSupport(const PrinterFunctionCall& c) { return Bool(Z(c).opt.rfidEncoder); }
PrnWord ParameterDialog(const PrinterFunctionCall& c) {
  return FglParamsRequest(c.session, FromPrnWord<const PRNIO_DRIVERPARAMS>(c.parameter));
}
PrnWord ServiceOperation(const PrinterFunctionCall& c) {
  return FglServiceOperation(Z(c), FromPrnWord<const std::intptr_t>(c.parameter));
}
PrnWord RfidService(const PrinterFunctionCall& c) { return FglRfidService(c.session, FromPrnWord<PrnWord>(c.parameter)); }
PrnWord RfidEncode(const PrinterFunctionCall& c) { return FglRfidEncode(c.session, FromPrnWord<const PrnWord>(c.parameter)); }
PrnWord MagStripeEncode(const PrinterFunctionCall& c) {
  const auto* record = FromPrnWord<const PRNIO_MAGSTRIPE>(c.parameter);
  if (!record) return kNo;
  return FglMagneticField(Z(c), *record);
}

constexpr PrinterFunctionRow kFglFunctions[] = {
    {subcode::PrinterName, PrinterName},
    {subcode::Capabilities, FixedAnswer<kCapabilities>},
    {subcode::SpeedSteps, FixedAnswer<kSpeedSteps>},
    {subcode::DarknessSteps, FixedAnswer<kDarknessSteps>},
    {subcode::DefaultFont, FixedAnswer<kDefaultFont>},
    {subcode::ServerFunction, prnfn::Server<kNo>},
    {subcode::OcrFont, OcrFont},
    {subcode::BarcodeMenu, BarcodeMenu},
    {subcode::CounterRecord, CounterRecord},
    {subcode::Query20, FixedAnswer<kYes>},
    {subcode::WidthMenu, WidthMenu},
    {subcode::RatioMenu, RatioMenu},
    {subcode::PaperSize, PaperSize},
    {subcode::DriverParameters, DriverParameters},
    {subcode::PortText, PortText},
    {subcode::BarcodeRecord, BarcodeRecord},
    {subcode::SetupPrinterInfo, SetupPrinterInfo},
    {subcode::JobDriverText, JobDriverText},
    {subcode::Query39, FixedAnswer<kYes>},
    {subcode::InfoDialog, InfoDialog},
    {subcode::IncludeCheckDigit, IncludeCheckDigit},
    {subcode::StyleMenu, StyleMenu},
    {subcode::TextRecord, FixedAnswer<kYes>},
    {subcode::DriverAligns, FixedAnswer<kDriverAligns>},
    {subcode::AbortOutput, AbortOutput},
    {subcode::Sensor, Sensor},
    {subcode::VariableField, VariableField},
    {subcode::HasSpacing, FixedAnswer<kYes>},
    {subcode::AddonData, AddonData},
    {subcode::FieldMask, FieldMask},
    {subcode::PrinterFontText, FixedAnswer<kYes>},
    {subcode::Capabilities2, FixedAnswer<kCapabilities2>},
    {subcode::SelectColour, FixedAnswer<kYes>},
    {subcode::FieldPrints, FixedAnswer<kYes>},
    {subcode::PagesPerJob, FixedAnswer<kYes>},
    {subcode::Query127, FixedAnswer<kYes>},
    {subcode::FieldName, FieldName},
    {subcode::CountryCode, CountryCode},
    {subcode::FirstPass, FirstPass},
    {subcode::ParameterWords, ParameterWords},
    {subcode::DateField, FixedAnswer<kRefused>},
    // the driver adds no service item: the host's label menu stays as it is
    {subcode::AddMenu, FixedAnswer<kNo>},
    {subcode::AddServiceMenu, FixedAnswer<kNo>},
    {subcode::RemoveMenu, FixedAnswer<kNo>},
    {subcode::ParameterDialog, ParameterDialog},
    {subcode::KeepPortOpen, prnfn::KeepPortOpen},
    {subcode::ReleasePort, ReleasePort},
    {subcode::Alarm, FixedAnswer<kRefused>},
    {subcode::ServiceOperation, ServiceOperation},
    {subcode::MagStripeSupport, MagStripeSupport},
    {subcode::RfidSupport, RfidSupport},
    {subcode::MagStripeEncode, MagStripeEncode},
    {subcode::RfidEncode, RfidEncode},
    {subcode::RfidPrePass, RfidService},
    {subcode::ServerEntry, prnfn::ServerEntry<kYes>},
    {subcode::StartUp, FixedAnswer<kYes>},
};
static_assert(InCodeOrder(kFglFunctions), "the FGL function rows must stay in code order");

}  // namespace

void UseFglPrinterFunction(DriverOps& ops) { UseTablePrinterFunction<kFglFunctions>(ops); }
