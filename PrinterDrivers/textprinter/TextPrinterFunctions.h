// The generic handlers of the text-printer layer's printer functions, for the drivers'
// tables in the table form of PrinterFunctionTable.h. A handler's argument (the session
// word it stores into, the constant it answers, the slot of the driver words) is its
// template argument:
//
//   constexpr PrinterFunctionRow kFunctions[] = {
//       {subcode::ServerFunction, tpfn::StoreServer},
//       {subcode::RotationCorrection, FixedAnswer<0>},
//       {subcode::PaperSize, tpfn::PaperSize},
//       {subcode::Query38, tpfn::StoreDriverByte<0>},
//       ...
//   };
#pragma once
#include "PrinterDrivers/framework/SessionFunctions.h"
#include "PrinterDrivers/textprinter/TextPrinter.h"

namespace tpfn {

// The parameter into a word of the layer's state; 0.
template <auto Member>
PrnWord StoreWord(const PrinterFunctionCall& c) {
  using Word = std::remove_reference_t<decltype(TP(c.session).*Member)>;
  TP(c.session).*Member = Word(c.parameter);
  return prnanswer::kNo;
}
// Sub-code 6: the older host callback; 0.
inline constexpr auto StoreServer = &prnfn::Server<prnanswer::kNo>;
// Sub-code 221: the parameter points to the callback and the user value; 1 (0 without it).
PrnWord StoreServerWithUser(const PrinterFunctionCall& c);
// The argument written into the word the parameter points to; 1 (0 without a word).
template <PrnWord (*Value)()>
PrnWord HandOut(const PrinterFunctionCall& c) {
  auto* out = FromPrnWord<PrnWord>(c.parameter);
  if (!out) return prnanswer::kNo;
  *out = Value();
  return prnanswer::kYes;
}
// Sub-code 139: the driver's keyword table.
PrnWord KeywordTableWord();
inline constexpr auto HandOutKeywords = &HandOut<&KeywordTableWord>;
// Sub-code 30: the parameter text kept and parsed as the printer's parameter words; 0.
PrnWord StoreParameterString(const PrinterFunctionCall& c);
// Sub-code 36: 92 bytes of the engine's printer information record; 0.
PrnWord StorePrinterInfo(const PrinterFunctionCall& c);
// Sub-codes 38, 71, 176: a byte, half-word or word of the driver words; 0 on the built-in
// session, which has no driver state.
template <int Slot, std::int32_t Mask>
PrnWord StoreDriverValue(const PrinterFunctionCall& c) {
  static_assert(Slot >= 0 && Slot < 16);
  if (!AsTextPrinter(c.session)->driver) return prnanswer::kNo;
  TP(c.session).driverWords[Slot] = std::int32_t(c.parameter) & Mask;
  return prnanswer::kNo;
}
template <int Slot>
inline constexpr auto StoreDriverByte = &StoreDriverValue<Slot, 0xFF>;
template <int Slot>
inline constexpr auto StoreDriverHalf = &StoreDriverValue<Slot, 0xFFFF>;
template <int Slot>
inline constexpr auto StoreDriverWord = &StoreDriverValue<Slot, -1>;
// Sub-code 29: label height in the low half, width in the high half; 0.
PrnWord PaperSize(const PrinterFunctionCall& c);
// Sub-code 13: four words (attributes, step, limit, format); the next field is serial unless
// step and limit are both 0; 1.
PrnWord CounterAttributes(const PrinterFunctionCall& c);
// Sub-code 76: the next field is variable, with the name given (or none); 1.
PrnWord VariableName(const PrinterFunctionCall& c);
// Sub-code 85: the format mask of the next field; 1.
PrnWord FormatMask(const PrinterFunctionCall& c);
// Sub-code 37: the pre-file; a new job: latch and cancel cleared, format mode as the job
// mode, item counts cleared in format mode; 0.
PrnWord PreFile(const PrinterFunctionCall& c);
// Sub-code 133: the job mode; a non-zero one starts a new job and (unless the format lock
// holds) a new format; 0.
PrnWord JobMode(const PrinterFunctionCall& c);
// Sub-code 170: the host record to the port; 1.
inline constexpr auto HostRecord = &prnfn::KeepPortOpen;
// Sub-code 171: the ports released; 1.
PrnWord ReleasePort(const PrinterFunctionCall& c);
// The job cancelled: the port aborts and the output is silenced; 1.
PrnWord Cancel(const PrinterFunctionCall& c);

}  // namespace tpfn
