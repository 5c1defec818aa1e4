// The write-error questions and system texts of the older layer.
#include <cerrno>
#include <cstring>

#include "PrinterDrivers/framework/portrec/PortRec.h"
#include "platform/event/MessagePump.h"

// Returns 1 for Retry and 2 for Cancel. 0 means the record was refused and no question was shown,
// so a caller must not take it for an answer.
int ShowCriticalErrorDialog(const char* portName, PortRec* r) {
  if (!r || r->checkWord != kPortRecCheckWord || !r->port) return 0;
  return ShowCriticalError(portName, r->port) ? 1 : 2;
}

int PortRecAskRetry(const char*, PortRec* r) {
  if (!r || r->checkWord != kPortRecCheckWord || !r->port) return 0;
  return PortAskRetry(r->port);
}

void PortRecNotifyCancel(PortRec* r) {
  if (r && r->checkWord == kPortRecCheckWord) PortNotifyCancel(r->port);
}

std::string GetLastErrorText() {
  // Copied first, before a later call can overwrite errno.
  const int code = errno;
  char buffer[256];
  return strerror_r(code, buffer, sizeof buffer);
}

bool PortPumpMessages(volatile int* flag) {
  // Messages are dispatched while the flag is null or still zero; the result is false either way.
  if (!flag || !*flag) plat::DispatchPendingMessages();
  return false;
}
