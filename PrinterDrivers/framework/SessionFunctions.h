// The printer functions every driver answers alike from the frame's session words: the
// engine's entries (sub-codes 6 and 221) and the port kept for a host (170, 171). Rows of
// a driver's table name them; a driver that does more on the same sub-code calls the
// Store step from its own handler. The answer is each driver's, given as the argument.
//
//   {subcode::ServerFunction, prnfn::Server<prnanswer::kNo>},
//   {subcode::KeepPortOpen, prnfn::KeepPortOpen},
//   {subcode::ServerEntry, prnfn::ServerEntry<prnanswer::kYes>},
//   {subcode::MarkLabels, prnfn::MarkLabels}, {subcode::LabelsTaken, prnfn::LabelsTaken},
#pragma once
#include "PrinterDrivers/framework/PrinterFunctionTable.h"

namespace prnfn {

// Sub-code 6: the engine's older entry into the session.
void StoreServer(const PrinterFunctionCall& c);
// Sub-code 221: the entry with its engine object (a PRNIO_SERVERENTRY); false without one.
bool StoreServerEntry(const PrinterFunctionCall& c);

template <PrnWord kAnswer>
PrnWord Server(const PrinterFunctionCall& c) {
  StoreServer(c);
  return kAnswer;
}
template <PrnWord kAnswer>
PrnWord ServerEntry(const PrinterFunctionCall& c) {
  StoreServerEntry(c);
  return kAnswer;
}

// Sub-code 170: the host record into the session and its open port; 1.
PrnWord KeepPortOpen(const PrinterFunctionCall& c);
// Sub-code 171: the open and the kept port released; 1.
PrnWord ReleasePorts(const PrinterFunctionCall& c);
// The engine's labels in the port's stream: MarkLabels (the parameter: labels that end
// here; 1) and LabelsTaken (those of the port closed last that its device took).
PrnWord MarkLabels(const PrinterFunctionCall& c);
PrnWord LabelsTaken(const PrinterFunctionCall& c);

}  // namespace prnfn
