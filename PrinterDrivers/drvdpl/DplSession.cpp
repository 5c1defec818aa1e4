#include <algorithm>
#include <cctype>

#include "PrinterDrivers/drvdpl/DplDriver.h"
#include "PrinterDrivers/framework/SessionPort.h"

int DplModuleNameAccepted(std::string_view name) {
  std::string base(name.substr(0, name.find('.')));
  for (char& c : base) c = char(std::toupper(static_cast<unsigned char>(c)));
  return base == "DRVDPL" || base == "DATAMAX" || base == "FARGO" || base == "RFARGO" ? 1 : 0;
}

void DplApply(DplState& z) {
  ParseDplParams(z.parameterText, z.settings);
  z.derived = ApplyDplModel(z.settings);
}

void DplReady(DplState& z) {
  if (!z.settings.model && z.derived.maxWidth == 0) z.derived = ApplyDplModel(z.settings);
}

bool DplState::Raw(std::string_view bytes) {
  if (Failed()) return false;
  if (bytes.empty()) return true;
  pending.append(bytes);
  return (jobOpen && pending.size() < kGatherBytes) || Flush();
}

bool DplState::Flush() {
  if (!Failed() && !pending.empty()) {
    startBytes = 0;
    labelBytesOut = true;
  }
  return FlushGathered(session, pending, &out, Failed());
}

bool DplState::FlushJobStart() {
  // the job's start is no byte of a label
  const bool labelOut = labelBytesOut;
  const bool written = FlushLeadingBytes(pending, startBytes, &out, [this] { return Flush(); });
  labelBytesOut = labelOut;
  return written;
}

bool DplState::Format(std::string_view command) {
  std::string line(command);
  line += "\r\n";
  return Raw(line);
}

bool DplState::Control(std::string_view command) {
  std::string line(1, '\x02');
  line += command;
  line += "\r\n";
  return Raw(line);
}

bool DplOpenPort(PRNIO_SESSION* s, const char* name, const char* jobFile) {
  if (s->port) DplClosePort(s);
  return SessionOpenJobPort(s, name, jobFile) != 0;
}

bool DplClosePort(PRNIO_SESSION* s) {
  const bool written = State(s).Flush();
  const bool finished = SessionEndPortJob(s) != 0;
  return written && finished;
}
