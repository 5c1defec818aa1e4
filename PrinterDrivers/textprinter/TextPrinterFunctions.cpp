/*
 * Keeps what the engine announces between label operations in the session's TextPrinterState,
 * where the field and job operations pick it up later. Counter, variable name and format mask wait
 * there for the next field that is stored. PreFile and JobMode also restart the output and decide
 * whether the coming fields build a new item list or refresh the stored one.
 */
#include "PrinterDrivers/textprinter/TextPrinterFunctions.h"

#include <cstring>

#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/textprinter/TextPrinterPort.h"

namespace tpfn {

namespace {

std::string Text(PrnWord parameter) {
  const char* t = FromPrnWord<const char>(parameter);
  return t ? t : "";
}

void StartNewJob(TextPrinterSession* s) {
  ResetDriverOutput(&s->out);
  s->tp->extra.clear();
  s->tp->formatName.clear();
}

// Emptying the list makes the next fields append items instead of looking up stored ones.
void StartNewFormat(TextPrinterState& tp) {
  tp.formatMode = 1;
  tp.items.clear();
  tp.serialCount = tp.variableCount = 0;
}

}  // namespace

PrnWord StoreServerWithUser(const PrinterFunctionCall& c) {
  return prnfn::StoreServerEntry(c) ? prnanswer::kYes : prnanswer::kNo;
}

PrnWord KeywordTableWord() { return ToPrnWord(CurrentTextPrinterDriver().keywords); }

PrnWord StoreParameterString(const PrinterFunctionCall& c) {
  auto* s = AsTextPrinter(c.session);
  s->tp->parameterString = Text(c.parameter);
  // The parser is given the session's own copy of the text, not the engine's buffer.
  RunDriverScript(s->tp->parameterString.c_str(), s);
  return prnanswer::kNo;
}

PrnWord StorePrinterInfo(const PrinterFunctionCall& c) {
  // A null record leaves the earlier one in place. Otherwise the full 92 bytes are read, so the
  // engine's record must be at least that long.
  if (const auto* record = FromPrnWord<const std::uint8_t>(c.parameter))
    std::memcpy(TP(c.session).printerInfo.data(), record, TP(c.session).printerInfo.size());
  return prnanswer::kNo;
}

PrnWord PaperSize(const PrinterFunctionCall& c) {
  // For example 0x03200190 stores height 400 and width 800.
  TP(c.session).labelHeight = int(c.parameter & 0xFFFF);
  TP(c.session).labelWidth = int((c.parameter >> 16) & 0xFFFF);
  return prnanswer::kNo;
}

PrnWord CounterAttributes(const PrinterFunctionCall& c) {
  const auto* words = FromPrnWord<const std::int32_t>(c.parameter);
  if (!words) return prnanswer::kNo;
  TextPrinterState& tp = TP(c.session);
  for (int i = 0; i < 4; ++i) tp.counter[std::size_t(i)] = words[i];
  // The flag is only raised here; TakeFieldFlags lowers it when the next field arrives.
  if (words[1] != 0 || words[2] != 0) tp.nextSerial = 1;
  return prnanswer::kYes;
}

PrnWord VariableName(const PrinterFunctionCall& c) {
  TP(c.session).nextVariable = 1;
  TP(c.session).variableName = Text(c.parameter);
  return prnanswer::kYes;
}

PrnWord FormatMask(const PrinterFunctionCall& c) {
  TP(c.session).formatMask = Text(c.parameter);
  return prnanswer::kYes;
}

PrnWord PreFile(const PrinterFunctionCall& c) {
  auto* s = AsTextPrinter(c.session);
  TextPrinterState& tp = *s->tp;
  tp.preFile = Text(c.parameter);
  StartNewJob(s);
  // Without a job mode the items stay, and the next fields can only update the serial and variable
  // ones among them.
  tp.formatMode = tp.jobMode != 0;
  if (tp.formatMode) StartNewFormat(tp);
  return prnanswer::kNo;
}

PrnWord JobMode(const PrinterFunctionCall& c) {
  auto* s = AsTextPrinter(c.session);
  TextPrinterState& tp = *s->tp;
  tp.jobMode = int(c.parameter);
  if (tp.jobMode != 0) {
    StartNewJob(s);
    if (!tp.formatLock) StartNewFormat(tp);
  }
  return prnanswer::kNo;
}

PrnWord ReleasePort(const PrinterFunctionCall& c) { return CloseDriverPortHandles(AsTextPrinter(c.session)); }

PrnWord Cancel(const PrinterFunctionCall& c) {
  auto* s = AsTextPrinter(c.session);
  // A session may have no port yet, so the output is marked as cancelled in either case.
  if (PORT_RECORD* p = SessionPort(c.session)) PortSetAbortFlag(p, 1);
  s->out.cancelled = 1;
  return prnanswer::kYes;
}

}  // namespace tpfn
