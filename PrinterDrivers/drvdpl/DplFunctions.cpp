// The printer-function sub-codes the DPL driver answers: one row per sub-code, in code order.
#include <cctype>
#include <cstring>
#include <limits>

#include "PrinterDrivers/drvdpl/DplDriver.h"
#include "PrinterDrivers/framework/DriverEscapes.h"
#include "PrinterDrivers/framework/OldBarcodeRecord.h"
#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/PrinterFunctionTable.h"
#include "PrinterDrivers/framework/SessionFunctions.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/dialogs/DriverMenu.h"
#include "platform/WinMath.h"

namespace {

using prnanswer::kNo;
using prnanswer::kRefused;
using prnanswer::kYes;

// Capability words of sub-code 1 by the model's variant, with banding: the label's first pass
// over its fields downloads its images before the second recalls them. The engine keeps the
// first answer, asked before any job, so banding is answered at all times.
constexpr PrnWord kCapabilitiesPlain = prncap::kCutter | prncap::kInverse | prncap::kPrinterSerial |
                                       prncap::kDriverBit10 | prncap::kContinuousOption | prncap::kOwnParameterDialog;
static_assert(kCapabilitiesPlain == 0x8144A);
constexpr PrnWord kCapabilitiesVariant = kCapabilitiesPlain | prncap::kDateFields | prncap::kDateFieldsWithDateSettings;
static_assert(kCapabilitiesVariant == 0x8154E);
constexpr PrnWord kLowestStep = 1;  // steps: the highest in bits 8-15, the lowest in bits 0-7
constexpr PrnWord kCounterDigits = 255;
constexpr PrnWord kDateItemsPrinted = 2;
constexpr PrnWord kFontMultipliers = 6168;
constexpr PrnWord kDefaultDarkness = 10;
constexpr PrnWord kTwo = 2;  // the answer of sub-codes 59 and 113
constexpr std::int32_t kVectorLimits = 0x3E8000F;
constexpr PrnWord kSmoothSizeCount = 10;
constexpr int kUpperCaseFonts[] = {103, 104, 106, 107};
constexpr int kGreyedBarcodeItems[] = {bartype::Matrix25, bartype::Industrial25};
constexpr int kEnabledWidthItems[] = {301, 304, 305, 306, 307, 308};
constexpr int kGreyedWidthItem = 124;
constexpr int kGreyedStyleItems[] = {4096, 4098, 4100, 4104};
constexpr int kMaxDateItems = 40;
// The sensor list of the host's set-up page (sub-code 126).
constexpr const char* kSensorTexts[] = {" ", "Edge", "Reflective"};

DplState& Z(const PrinterFunctionCall& c) { return State(c.session); }
const char* TextOr(PrnWord p, const char* fallback) { return p ? FromPrnWord<const char>(p) : fallback; }

PrnWord PrinterName(const PrinterFunctionCall& c) {
  std::string name = DriverModuleName();
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto ch = static_cast<unsigned char>(name[i]);
    name[i] = char(i == 0 ? std::toupper(ch) : std::tolower(ch));
  }
  if (c.parameter) std::memcpy(FromPrnWord<char>(c.parameter), name.c_str(), name.size() + 1);
  return PrnWord(name.size());
}
PrnWord Capabilities(const PrinterFunctionCall& c) {
  DplState& z = Z(c);
  DplReady(z);
  return (z.derived.variant ? kCapabilitiesVariant : kCapabilitiesPlain) | prncap::kBanding;
}
PrnWord SpeedSteps(const PrinterFunctionCall& c) {
  DplState& z = Z(c);
  DplReady(z);
  return z.derived.speedSteps ? (PrnWord(z.derived.speedSteps) << 8) + kLowestStep : kNo;
}
PrnWord DarknessSteps(const PrinterFunctionCall& c) {
  DplState& z = Z(c);
  DplReady(z);
  return (PrnWord(z.derived.heatSteps) << 8) + kLowestStep;
}
PrnWord NextBand(const PrinterFunctionCall& c) { return DplPassControl(Z(c)); }
PrnWord BarcodeMenu(const PrinterFunctionCall& c) {
  for (int id : kGreyedBarcodeItems) EnableDriverMenuItem(c.parameter, id, false);
  return kNo;
}
PrnWord CounterRecord(const PrinterFunctionCall& c) {
  DplState& z = Z(c);
  if (auto* record = FromPrnWord<const PrnWord>(c.parameter)) {
    std::memcpy(&z.numbering, record, sizeof z.numbering);
    z.numberingPending = true;
  }
  return kYes;
}
PrnWord BitmapRect(const PrinterFunctionCall& c) {
  DplState& z = Z(c);
  DplReady(z);
  if (auto* r = FromPrnWord<PrnRect>(c.parameter)) {
    r->right = r->left + plat::MulDiv(r->right - r->left, z.derived.horizontal, 100);
    r->bottom = r->top + plat::MulDiv(r->bottom - r->top, z.derived.vertical, 100);
  }
  return kYes;
}
PrnWord WidthMenu(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<const PRNIO_MENUVALUE>(c.parameter)) {
    for (int id : kEnabledWidthItems) EnableDriverMenuItem(record->menu, id, true);
    EnableDriverMenuItem(record->menu, kGreyedWidthItem, false);
  }
  return kYes;
}
PrnWord PaperSize(const PrinterFunctionCall& c) {
  DplState& z = Z(c);
  z.labelLength = int(c.parameter & 0xFFFF);
  z.labelWidth = int((c.parameter >> 16) & 0xFFFF);
  return kNo;
}
PrnWord DriverParameters(const PrinterFunctionCall& c) {
  DplState& z = Z(c);
  z.parameterText = TextOr(c.parameter, "");
  DplApply(z);
  return kNo;
}
PrnWord UpperCaseFont(const PrinterFunctionCall& c) {
  for (int font : kUpperCaseFonts)
    if (c.parameter == font) return kYes;
  return kNo;
}
PrnWord BarcodeRecord(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<const tagOLD_LABEL_BARCODE>(c.parameter)) Z(c).barcodeType = record->barType;
  return kYes;
}
PrnWord SetupPrinterInfo(const PrinterFunctionCall& c) {
  DplState& z = Z(c);
  if (auto* info = FromPrnWord<const tagPRINTERINFO>(c.parameter)) {
    z.labelFormat = *info;
    z.haveLabelFormat = true;
  }
  return kNo;
}
PrnWord JobDriverText(const PrinterFunctionCall& c) {
  DplState& z = Z(c);
  z.extraDataFile = TextOr(c.parameter, "");
  z.fullFormat = true;
  ResetDriverOutput(&z.out);
  return kNo;
}
PrnWord StyleMenu(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<const PRNIO_MENUVALUE>(c.parameter))
    for (int id : kGreyedStyleItems) EnableDriverMenuItem(record->menu, id, false);
  Z(c).numberingPending = false;
  return kNo;
}
PrnWord DateTime(const PrinterFunctionCall& c) {
  DplState& z = Z(c);
  if (auto* date = FromPrnWord<const TIMEDATE_struc>(c.parameter)) {
    z.date = *date;
    z.haveDate = true;
  }
  return kYes;
}
PrnWord VectorLimits(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<std::int32_t>(c.parameter)) *record = kVectorLimits;
  return kYes;
}
PrnWord FontSizeList(const PrinterFunctionCall& c) {
  auto* record = FromPrnWord<PrnWord>(c.parameter);
  if (!record || *record != kDplSmoothFont) return kNo;
  *record = ToPrnWord(kDplSmoothSizes);
  return kSmoothSizeCount;
}
PrnWord Rotation(const PrinterFunctionCall& c) {
  Z(c).rotation = int(c.parameter) & 3;
  return kYes;
}
PrnWord DriverAligns(const PrinterFunctionCall& c) { return c.parameter == kDplSmoothFont ? kNo : kYes; }
PrnWord AbortOutput(const PrinterFunctionCall& c) {
  // nothing more of this job is written; the job's start, still waiting for its first label,
  // goes first as it would have gone at once. A label held back before any of its bytes
  // left: the whole labels before it are the printer's, and the port closes as after a
  // finished job. Else the port stops at its next write.
  Z(c).FlushJobStart();
  const bool whole = c.parameter == subcode::kAbortHoldsBackLabel && !Z(c).labelBytesOut;
  if (PORT_RECORD* port = SessionPort(c.session); port && !whole) PortSetAbortFlag(port, 1);
  Z(c).out.cancelled = 1;
  return kYes;
}
PrnWord Sensor(const PrinterFunctionCall& c) {
  Z(c).hostSensing = int(c.parameter);
  return kYes;
}
PrnWord DefaultSpeed(const PrinterFunctionCall& c) {
  DplState& z = Z(c);
  DplReady(z);
  return z.derived.defaultSpeed;
}
PrnWord AdjustBoth(const PrinterFunctionCall& c) {
  Z(c).printOffset = int(std::int16_t(c.parameter & 0xFFFF));
  return kNo;
}
PrnWord ColourPrinter(const PrinterFunctionCall& c) { return Z(c).settings.monochrome ? kYes : kNo; }
PrnWord SkipSpeedSteps(const PrinterFunctionCall& c) {
  DplState& z = Z(c);
  DplReady(z);
  return z.derived.speedSteps;
}
PrnWord SkipSpeed(const PrinterFunctionCall& c) {
  Z(c).slewStep = int(c.parameter);
  return kYes;
}
PrnWord BitmapPalette(const PrinterFunctionCall& c) {
  Z(c).palette = c.parameter;
  return kNo;
}
PrnWord SensorList(const PrinterFunctionCall& c) {
  for (const char* text : kSensorTexts)
    if (!AddDriverListEntry(c.parameter, text)) return kNo;
  return kYes;
}
PrnWord ParameterWords(const PrinterFunctionCall& c) {
  if (auto* record = FromPrnWord<PrnWord>(c.parameter)) *record = ToPrnWord(DplOptionWords());
  return kYes;
}
PrnWord DateField(const PrinterFunctionCall& c) { return DplDateCheck(TextOr(c.parameter, "")); }
PrnWord ParameterDialog(const PrinterFunctionCall& c) {
  return DplParamsRequest(c.session, FromPrnWord<const PRNIO_DRIVERPARAMS>(c.parameter));
}
PrnWord ReleasePort(const PrinterFunctionCall& c) {
  Z(c).Flush();
  return SessionReleasePorts(c.session);
}

constexpr PrinterFunctionRow kDplFunctions[] = {
    {subcode::PrinterName, PrinterName},
    {subcode::Capabilities, Capabilities},
    {subcode::SpeedSteps, SpeedSteps},
    {subcode::DarknessSteps, DarknessSteps},
    {subcode::DefaultFont, FixedAnswer<kDplSmoothFont>},
    {subcode::ServerFunction, prnfn::Server<kNo>},
    {subcode::NextBand, NextBand},
    {subcode::ScalableFont, FixedAnswer<kNo>},
    {subcode::BarcodeMenu, BarcodeMenu},
    {subcode::CounterRecord, CounterRecord},
    {subcode::CounterDigits, FixedAnswer<kCounterDigits>},
    {subcode::BitmapRect, BitmapRect},
    {subcode::Query20, FixedAnswer<kYes>},
    {subcode::WidthMenu, WidthMenu},
    {subcode::PaperSize, PaperSize},
    {subcode::DriverParameters, DriverParameters},
    {subcode::UpperCaseFont, UpperCaseFont},
    {subcode::BarcodeRecord, BarcodeRecord},
    {subcode::SetupPrinterInfo, SetupPrinterInfo},
    {subcode::JobDriverText, JobDriverText},
    {subcode::Query38, FixedAnswer<kNo>},
    {subcode::IncludeCheckDigit, FixedAnswer<kYes>},
    {subcode::ConvertUpcE, FixedAnswer<kYes>},
    {subcode::StyleMenu, StyleMenu},
    {subcode::DateTime, DateTime},
    {subcode::VectorLimits, VectorLimits},
    {subcode::FontMultipliers, FixedAnswer<kFontMultipliers>},
    {subcode::FontSizeList, FontSizeList},
    {subcode::Rotation, Rotation},
    {subcode::TextRecord, FixedAnswer<kYes>},
    {subcode::DriverAligns, DriverAligns},
    {subcode::AbortOutput, AbortOutput},
    {subcode::Query59, FixedAnswer<kTwo>},
    {subcode::Sensor, Sensor},
    {subcode::Query62, FixedAnswer<kYes>},
    {subcode::DefaultSpeed, DefaultSpeed},
    {subcode::DefaultDarkness, FixedAnswer<kDefaultDarkness>},
    {subcode::NegativeOffsets, FixedAnswer<kYes>},
    {subcode::AdjustBoth, AdjustBoth},
    {subcode::HasSpacing, FixedAnswer<kYes>},
    {subcode::Palette, BlackPalette},
    {subcode::ColourPrinter, ColourPrinter},
    {subcode::LargestGroup, FixedAnswer<kYes>},
    {subcode::SkipSpeedSteps, SkipSpeedSteps},
    {subcode::SkipSpeed, SkipSpeed},
    {subcode::FieldPrints, FixedAnswer<kTwo>},
    {subcode::BitmapPalette, BitmapPalette},
    {subcode::SensorList, SensorList},
    {subcode::ParameterWords, ParameterWords},
    {subcode::DateField, DateField},
    {subcode::ParameterDialog, ParameterDialog},
    {subcode::KeepPortOpen, prnfn::KeepPortOpen},
    {subcode::ReleasePort, ReleasePort},
    {subcode::Alarm, FixedAnswer<kRefused>},
    {subcode::ServerEntry, prnfn::ServerEntry<kYes>},
    {subcode::StartUp, FixedAnswer<kYes>},
    {subcode::MarkLabels, prnfn::MarkLabels},
    {subcode::LabelsTaken, prnfn::LabelsTaken},
};
static_assert(InCodeOrder(kDplFunctions), "the DPL function rows must stay in code order");

}  // namespace

int DplDateCheck(const char* text) {
  DriverEscapeItem items[kMaxDateItems];
  int dates = 0, offsetFlag = 0;
  const int count = ParseDriverEscapes(text, items, kMaxDateItems, &dates, &offsetFlag);
  if (count <= 0) return int(kRefused);
  for (int i = 0; i < count; ++i) {
    const DriverEscapeItem& item = items[i];
    switch (item.kind) {
      case -1:
      case 3:
      case 4:
      case 5:
        break;
      case 0:
      case 1:
      case 2:
      case 6:
      case 7:
      case 14:
      case 18:
      case 20:
      case 21:
      case 22:
        if (item.offset) return int(kRefused);
        break;
      default:
        return int(kRefused);
    }
  }
  return int(kDateItemsPrinted);
}

void UseDplPrinterFunction(DriverOps& ops) { UseTablePrinterFunction<kDplFunctions>(ops); }
