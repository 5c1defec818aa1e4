// One call on the session's print port for the questions and commands that come between
// jobs (the engine's status questions, the service commands, the panel's buttons): a port
// open already (a job's, or the service port kept open) is used and left open; otherwise
// the port is opened for the call with the status time-out and closed after it.
#pragma once
#include <string>
#include <utility>

#include "PrinterDrivers/drvrs485/Rs485Driver.h"

// Opens the print side under `name` (empty: the print port's own name) and puts the print
// port's name back whatever happens, so a failed open never leaves the next job printing to
// the other port. 1 when opened.
inline int Rs485OpenPrintPortAs(Rs485State& z, const std::string& name) {
  z.savedPortName = z.portName;
  if (!name.empty()) z.portName = name;
  const int opened = Rs485OpenPort(z, rs485::ThisProcess(), unsigned(z.settings.ipStatusTimeout));
  z.portName = z.savedPortName;
  return opened;
}

// `call()` on the current side's port as above; `failed` when the port does not open.
template <class R, class F>
R Rs485OnPort(Rs485State& z, const std::string& name, R failed, F&& call) {
  if (Rs485PortRegistered(z)) return std::forward<F>(call)();
  if (Rs485OpenPrintPortAs(z, name) != 1) return failed;
  R result = std::forward<F>(call)();
  Rs485ClosePort(z);
  return result;
}
