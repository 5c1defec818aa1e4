#include "PrinterDrivers/framework/SessionFunctions.h"

#include "PrinterDrivers/framework/DriverFrame.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/SessionPort.h"

namespace prnfn {

void StoreServer(const PrinterFunctionCall& c) { c.session->pServer = reinterpret_cast<PrnServerProc>(c.parameter); }

bool StoreServerEntry(const PrinterFunctionCall& c) {
  const auto* entry = FromPrnWord<const PRNIO_SERVERENTRY>(c.parameter);
  if (!entry) return false;
  c.session->pServerEx = entry->serverEx;
  c.session->serverObject = entry->object;
  return true;
}

PrnWord KeepPortOpen(const PrinterFunctionCall& c) { return SessionSetHostRecord(c.session, c.parameter); }

PrnWord ReleasePorts(const PrinterFunctionCall& c) { return SessionReleasePorts(c.session); }

PrnWord MarkLabels(const PrinterFunctionCall& c) { return SessionMarkLabels(c.session, static_cast<int>(c.parameter)); }

PrnWord LabelsTaken(const PrinterFunctionCall& c) { return SessionLabelsTaken(c.session); }

}  // namespace prnfn
