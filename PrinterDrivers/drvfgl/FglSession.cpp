// The session's options, its gathered output and the job's port.
#include <cstdarg>
#include <cstdio>

#include "PrinterDrivers/drvfgl/FglDriver.h"
#include "platform/WinMath.h"

void FglApplyOptions(FglState& z, PRNIO_SESSION* s) {
  z.opt = ParseFglOptions(z.driverParams);
  z.jobByte2 = 0;
  if (s) s->factor = z.opt.model.dotsPer100;
}

std::string FglFmt(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return n < 0 ? std::string() : std::string(buffer, std::size_t(n) < sizeof buffer ? std::size_t(n) : sizeof buffer - 1);
}

int FglState::Dots(int units) const { return plat::MulDiv(units, opt.model.dotsPer100, 100); }

bool FglState::Write(std::string_view bytes) { return GatherForPort(session, pending, &out, false, bytes); }

bool FglState::Command(std::string_view name) { return Write("<" + std::string(name) + ">"); }

bool FglState::Flush() { return FlushGathered(session, pending, &out, false); }
