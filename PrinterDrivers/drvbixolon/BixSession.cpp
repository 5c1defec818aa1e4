// The session's settings and its port: the latched, gathered writes of a job.
#include "PrinterDrivers/drvbixolon/BixDriver.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "platform/WinMath.h"

void BixApply(BixState& z, PRNIO_SESSION* s) {
  ParseBixolonParameters(z.parameterText, z.settings);
  if (s) s->factor = z.settings.factor;
}

int BixState::Dots(int units) const { return plat::MulDiv(units, settings.factor, 100); }
int BixState::Units(int dots) const { return plat::MulDiv(dots, 100, settings.factor); }

bool BixState::Raw(std::string_view bytes) { return GatherForPort(session, pending, &out, aborted, bytes); }

bool BixState::Line(std::string_view command) {
  std::string line(command);
  line += "\r\n";
  return Raw(line);
}

bool BixState::Flush() { return FlushGathered(session, pending, &out, aborted); }

bool BixClosePort(PRNIO_SESSION* s) {
  const bool written = State(s).Flush();
  if (!s->port) return written;
  const bool finished = SessionEndPortJob(s) != 0;
  return written && finished;
}
