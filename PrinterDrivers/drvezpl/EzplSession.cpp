// The session's settings and its port: the latched, buffered writes of a job.
#include "PrinterDrivers/drvezpl/EzplDriver.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "platform/WinMath.h"

void EzplApply(EzplState& z, PRNIO_SESSION* s) {
  z.settings = ParseEzplParams(z.parameterText);
  if (s) s->factor = z.settings.factor;
}

int EzplState::Dots(int units) const { return plat::MulDiv(units, settings.factor, 100); }
int EzplState::Units(int dots) const { return plat::MulDiv(dots, 100, settings.factor); }

bool EzplState::Raw(std::string_view data) { return GatherForPort(session, bytes, &out, aborted || itemsOverflowed, data); }

bool EzplState::Line(std::string_view command) {
  std::string line(command);
  line += "\r\n";
  return Raw(line);
}

bool EzplState::Flush() { return FlushGathered(session, bytes, &out, aborted || itemsOverflowed); }

bool EzplLineSafe(std::string_view data) { return data.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos; }

bool EzplClosePort(PRNIO_SESSION* s) {
  const bool written = State(s).Flush();
  if (!s->port) return written;
  const bool finished = SessionEndPortJob(s) != 0;
  return written && finished;
}
