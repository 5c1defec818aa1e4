// The session's settings and its port: framed commands, the latched writes of a job.
#include "PrinterDrivers/drvtoshiba/TecDriver.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "platform/WinMath.h"
#include "PrinterDrivers/drvtoshiba/TecDialect.h"
#include "platform/event/MessagePump.h"

void TecApply(TecState& z, PRNIO_SESSION* s) {
  ParseTecParams(z.parameterText, z.settings);
  if (s) s->factor = z.Model().factor;
}

int TecState::Dots(int units) const { return plat::MulDiv(units, Model().factor, 100); }

std::string TecState::Start() const { return TecCommandStart(settings.brace); }
std::string TecState::End() const { return TecCommandEnd(settings.brace); }

bool TecState::Raw(std::string_view bytes) { return GatherForPort(session, pending, &out, false, bytes); }

bool TecState::Command(std::string_view text) { return Raw(TecFramed(settings.brace, text)); }

bool TecState::Flush() { return FlushGathered(session, pending, &out, false); }

bool TecFramingSafe(const TecState& z, std::string_view data) {
  if (data.find('\n') != std::string_view::npos || data.find('\0') != std::string_view::npos) return false;
  return !z.settings.brace || data.find("|}") == std::string_view::npos;
}

bool TecOpenPort(PRNIO_SESSION* s, const char* name, const char* job) {
  if (s->port) TecClosePort(s);
  return SessionOpenJobPort(s, name ? name : "", job) != 0;
}

bool TecClosePort(PRNIO_SESSION* s) {
  const bool written = State(s).Flush();
  if (!s->port) return written;
  const bool finished = SessionEndPortJob(s) != 0;
  return written && finished;
}

// Through the host's wait, which pumps its messages (and which tests replace).
void TecWait(TecState&, unsigned ms) { plat::WaitForMessages(ms); }
