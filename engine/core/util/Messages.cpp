#include "engine/core/util/Messages.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "platform/event/MessagePump.h"
#include "platform/trace/Clock.h"
#include "platform/trace/Trace.h"

namespace ovn {

void WaitWithMessages(unsigned ms) {
  const std::uint32_t start = plat::TickCount();
  for (;;) {
    const std::uint32_t elapsed = plat::TickCount() - start;
    if (elapsed >= ms) return;
    plat::WaitForMessages(ms - elapsed);
  }
}

void PumpMessages() { plat::DispatchPendingMessages(); }

void DebugTrace(const char* format, ...) {
  if (!plat::TraceEnabled() || !format) return;
  const std::uint32_t tick = plat::TickCount();
  char line[1000];
  int n = std::snprintf(line, sizeof line, "T(%u.%u): ", tick / 1000, tick % 1000);
  if (n < 0 || n >= static_cast<int>(sizeof line)) return;
  va_list args;
  va_start(args, format);
  std::vsnprintf(line + n, sizeof line - static_cast<std::size_t>(n), format, args);
  va_end(args);
  plat::Trace("ovn", line);
}

}  // namespace ovn
