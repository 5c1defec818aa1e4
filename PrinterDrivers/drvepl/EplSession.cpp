// The session's settings and its port: the latched, buffered writes of a job.
#include "PrinterDrivers/drvepl/EplDriver.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "platform/WinMath.h"

// The session may be null, in which case only the settings are filled. With one, it also gets the
// model's horizontal resolution, which End has just set from the model row.
void EplApply(EplState& z, PRNIO_SESSION* s) {
  ParseEplParams(z.parameterText, z.settings);
  if (s) s->factor = z.settings.horizontal;
}

// Units are tenths of a millimetre: at 80 dots per 10 mm, a length of 1016 gives 813 dots, as
// 812.8 is rounded.
int EplToDotsX(const EplState& z, int units) { return plat::MulDiv(units, z.settings.horizontal, 100); }
int EplToDotsY(const EplState& z, int units) { return plat::MulDiv(units, z.settings.vertical, 100); }

bool EplState::Raw(std::string_view bytes) { return GatherForPort(session, pending, &out, aborted, bytes); }

bool EplState::Line(std::string_view command) {
  // The line end joins the command before Raw, so both travel as one write.
  std::string line(command);
  line += "\r\n";
  return Raw(line);
}

bool EplState::Flush() { return FlushGathered(session, pending, &out, aborted); }

bool EplOpenPort(PRNIO_SESSION* s, const char* name, const char* job) {
  // A port still open from an earlier job is closed first, which also flushes what that job left
  // pending.
  if (s->port) EplClosePort(s);
  // as given: a file path keeps its case
  return SessionOpenJobPort(s, name ? name : "", job) != 0;
}

bool EplClosePort(PRNIO_SESSION* s) {
  // The flush has to come before the port job ends. Its result is kept instead of returned at
  // once, so that the port is ended even after a failed write.
  const bool written = State(s).Flush();
  if (!s->port) return written;
  const bool finished = SessionEndPortJob(s) != 0;
  return written && finished;
}
