#include "PrinterDrivers/shared/HostCallback.h"

int CallDriverHostCallback(int code, PrnWord parameter, const PRNIO_SESSION* s) {
  if (!s) return 0;
  if (s->pServerEx) return s->pServerEx(code, parameter, s->serverObject);
  if (s->pServer) return s->pServer(code, parameter);
  return 0;
}
