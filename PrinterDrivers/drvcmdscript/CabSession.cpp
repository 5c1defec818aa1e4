// The session's settings, its units and its port: the job's bytes gathered and written to
// the port in one piece at the label's end.
#include <cstdio>
#include <cstdlib>

#include "PrinterDrivers/drvcmdscript/CabDriver.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "platform/WinMath.h"

void CabApply(CabState& z, PRNIO_SESSION* s) {
  ParseCabParams(z.parameterText, z.settings);
  if (s) s->factor = z.Factor();
}

int CabState::Dots(int units) const { return plat::MulDiv(units, Factor(), 100); }
int CabState::Units(int dots) const { return plat::MulDiv(dots, 100, Factor()); }

bool CabState::Raw(std::string_view bytes) {
  if (abort) return false;
  return GatherForPort(session, pending, &out, false, bytes);
}

// The reference ends every command with CR, LF optional: lines end CR LF.
bool CabState::Line(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  return Raw(line);
}

bool CabState::Flush() { return FlushGathered(session, pending, &out, abort); }

namespace {
std::string Decimal(int value, int divisor, const char* format) {
  char text[32];
  std::snprintf(text, sizeof text, format, value < 0 ? "-" : "", std::abs(value) / divisor, std::abs(value) % divisor);
  return text;
}
}  // namespace

std::string CabMillimetres(const CabState& z, int dots) { return Decimal(z.Units(dots), 10, "%s%d.%d"); }
std::string CabMillimetres2(const CabState& z, int dots) {
  return Decimal(plat::MulDiv(dots, 1000, z.Factor()), 100, "%s%d.%02d");
}

bool CabOpenPort(PRNIO_SESSION* s) {
  CabState& z = State(s);
  if (!z.definition && s->port) return true;
  if (s->port) CabClosePort(s);
  return SessionOpenJobPort(s, z.portName.c_str(), z.documentName.c_str()) != 0;
}

bool CabClosePort(PRNIO_SESSION* s) {
  const bool written = State(s).Flush();
  if (!s->port) return written;
  const bool finished = SessionEndPortJob(s) != 0;
  return written && finished;
}
