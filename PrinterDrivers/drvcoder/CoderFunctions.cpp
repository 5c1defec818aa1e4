// The printer-function sub-codes the coder driver answers: one row per sub-code, in code
// order. The settings the print path reads come in here; the rest of the dispatcher builds on it.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "PrinterDrivers/drvcoder/CoderDriver.h"
#include "PrinterDrivers/framework/PrinterFunctionTable.h"
#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/SessionFunctions.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "platform/WinMath.h"
#include "platform/serial/SerialPort.h"

namespace {

using prnanswer::kNo;
using prnanswer::kYes;

constexpr const char* kFallbackName = "DRVCODER";
constexpr PrnWord kBatchCapacity = kCoderBatchFormats;
enum BatchOperation : PrnWord { kBatchCapacityAsked = 0, kBatchBegin = 1, kBatchSend = 2, kBatchDiscard = 3 };
constexpr int kStatusNoPort = -1, kStatusNoAnswer = -2, kStatusNone = -3;

CoderState& Z(const PrinterFunctionCall& c) { return State(c.session); }
std::string TextOf(PrnWord p) { return p ? FromPrnWord<const char>(p) : ""; }
PrnWord Bool(bool b) { return b ? kYes : kNo; }

// A text of the engine kept for the next field, and a number kept (its low byte where a byte).
template <std::string CoderState::*kText, PrnWord kAnswer>
PrnWord KeepText(const PrinterFunctionCall& c) {
  Z(c).*kText = TextOf(c.parameter);
  return kAnswer;
}
template <int CoderState::*kValue, PrnWord kMask, PrnWord kAnswer>
PrnWord KeepValue(const PrinterFunctionCall& c) {
  Z(c).*kValue = int(c.parameter & kMask);
  return kAnswer;
}
constexpr PrnWord kWholeWord = ~PrnWord{0}, kLowByte = 0xFF;

PrnWord PrinterName(const PrinterFunctionCall& c) {
  std::string name = DriverModuleName();
  for (char& ch : name) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  if (name.empty()) name = kFallbackName;
  if (c.parameter) std::strcpy(FromPrnWord<char>(c.parameter), name.c_str());
  return PrnWord(name.size());
}
PrnWord CounterRecord(const PrinterFunctionCall& c) {
  const auto* block = FromPrnWord<const PrnWord>(c.parameter);
  if (!block || block[1] == 0) return kNo;
  CoderState& z = Z(c);
  z.counterGiven = true;
  z.counterRepeat = int(block[0] & 0xFFFF);
  z.counterStep = int(block[1]);
  return kYes;
}
// A picture's rectangle in tenths of a millimetre made its size in dots.
PrnWord BitmapRect(const PrinterFunctionCall& c) {
  const CoderSettings& s = Z(c).settings;
  if (auto* r = FromPrnWord<PrnRect>(c.parameter)) {
    r->right = r->left + plat::MulDiv(r->right - r->left, s.dotsPerCmX, 100);
    r->bottom = r->top + plat::MulDiv(r->bottom - r->top, s.dotsPerCmY, 100);
  }
  return kYes;
}
PrnWord Parameters(const PrinterFunctionCall& c) {
  CoderState& z = Z(c);
  z.parameterText = TextOf(c.parameter).substr(0, 259);
  CoderApplyParams(z);
  c.session->factor = z.settings.dotsPerCmX;
  return kNo;
}
PrnWord BarcodeRecord(const PrinterFunctionCall& c) {
  Z(c).printerConfig = c.parameter;
  return kYes;
}
PrnWord HeaderFile(const PrinterFunctionCall& c) {
  CoderState& z = Z(c);
  z.headerFile = TextOf(c.parameter);
  z.link.writeFailed = false;
  z.replaceOutputFile = true;
  return kNo;
}
PrnWord AbortOutput(const PrinterFunctionCall& c) {
  CoderState& z = Z(c);
  if (!z.port.serial)
    if (PORT_RECORD* p = SessionPort(c.session)) PortSetAbortFlag(p, 1);
  z.link.cancelled = 1;
  return kYes;
}
PrnWord Palette(const PrinterFunctionCall& c) {
  CoderState& z = Z(c);
  z.hostDc = c.parameter;
  z.colourBitmaps = c.parameter != 0;
  return kNo;
}
PrnWord Status(const PrinterFunctionCall& c) {
  CoderState& z = Z(c);
  if (z.settings.noRibbonCheck) return PrnWord(kStatusNoPort);
  int result = 0;
  z.serviceSession = true;
  const int read = CoderReadStatus(z, c.parameter ? FromPrnWord<const char>(c.parameter) : nullptr, &result);
  z.serviceSession = false;
  return read ? kYes : PrnWord(result);
}
PrnWord Batch(const PrinterFunctionCall& c) {
  CoderState& z = Z(c);
  const auto* block = FromPrnWord<const PrnWord>(c.parameter);
  if (!block) return kNo;
  switch (block[0]) {
    case kBatchCapacityAsked:
      return z.settings.modelClass == kClassNg && z.settings.multipleFormats ? kBatchCapacity : kNo;
    case kBatchBegin:
      z.link.BeginBatch(TextOf(block[1]));
      return kYes;
    case kBatchSend:
      return Bool(z.link.SendStored());
    case kBatchDiscard:
      return Bool(z.link.DiscardStored());
    default:
      return kNo;
  }
}
PrnWord UnicodeFont(const PrinterFunctionCall& c) { return Bool(CoderFontIsUnicode(Z(c).settings, int(c.parameter))); }

constexpr PrinterFunctionRow kCoderFunctions[] = {
    {subcode::PrinterName, PrinterName},
    {subcode::ServerFunction, prnfn::Server<kNo>},
    {subcode::CounterRecord, CounterRecord},
    {subcode::BitmapRect, BitmapRect},
    {subcode::DriverParameters, Parameters},
    {subcode::BarcodeRecord, BarcodeRecord},
    {subcode::JobDriverText, HeaderFile},
    {subcode::Rotation, KeepValue<&CoderState::orientation, kWholeWord, kYes>},
    {subcode::AbortOutput, AbortOutput},
    {subcode::AddonData, KeepText<&CoderState::addOnText, kYes>},
    {subcode::HeadPressure, KeepValue<&CoderState::pressure, kLowByte, kNo>},
    {subcode::FieldMask, KeepText<&CoderState::variableSpec, kNo>},
    {subcode::BitmapPalette, Palette},
    {subcode::FieldName, KeepText<&CoderState::fieldDataName, kYes>},
    {subcode::KeepPortOpen, prnfn::KeepPortOpen},
    {subcode::ReleasePort, prnfn::ReleasePorts},
    {subcode::Alarm, Status},
    {subcode::Group, Batch},
    {subcode::ServerEntry, prnfn::ServerEntry<kYes>},
    {subcode::Utf8Font, UnicodeFont},
};
static_assert(InCodeOrder(kCoderFunctions));

}  // namespace

void UseCoderPrinterFunction(DriverOps& ops) { UseTablePrinterFunction<kCoderFunctions>(ops); }
