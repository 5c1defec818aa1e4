// The job information of "JI": a host record given while the job's port is not the
// driver's own serial line asks for the start line before the next job's header, and
// releasing the kept port writes the end line to it first.
#include "PrinterDrivers/drvrs485/Rs485Driver.h"
#include "PrinterDrivers/drvrs485/Rs485JobFunctions.h"
#include "PrinterDrivers/drvrs485/Rs485PortKind.h"
#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/SessionFunctions.h"

namespace {
constexpr char kJobInfoStart[] = "!R29";
constexpr char kJobInfoEnd[] = "\x1b!R30\r\n";
}  // namespace

bool Rs485StartJobInfo(Rs485State& z) {
  const bool due = z.jobInfoStartPending && z.settings.jobInfo;
  z.jobInfoStartPending = false;
  if (!due) return true;
  rs485::LineLink link = Rs485LineOf(z);
  if (!rs485::SendCommandLine(link, kJobInfoStart)) return false;
  z.jobInfoStarted = true;
  return true;
}

PrnWord Rs485KeepPortOpen(const PrinterFunctionCall& c) {
  Rs485State& z = State(c.session);
  if (c.parameter && z.settings.jobInfo && !ClassifyRs485Port(z.portName).directCom) {
    z.jobInfoStartPending = true;
    z.jobInfoStarted = false;
  }
  return prnfn::KeepPortOpen(c);
}

PrnWord Rs485ReleasePorts(const PrinterFunctionCall& c) {
  Rs485State& z = State(c.session);
  auto* kept = FromPrnWord<PORT_RECORD>(c.session->keptPort);
  if (kept && z.settings.jobInfo && z.jobInfoStarted) {
    z.jobInfoStarted = false;
    if (PortStartPage(kept)) {
      PortWriteRaw(kept, kJobInfoEnd, int(sizeof kJobInfoEnd - 1));
      PortEndSpoolerPage(kept);
    }
  }
  return prnfn::ReleasePorts(c);
}
