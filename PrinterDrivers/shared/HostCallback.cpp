#include "PrinterDrivers/shared/HostCallback.h"

int CallDriverHostCallback(int code, PrnWord parameter, const PRNIO_SESSION* s) {
  if (!s) return 0;
  if (s->pServerEx && s->serverObject) return s->pServerEx(code, parameter, s->serverObject);
  if (s->pServer) return s->pServer(code, parameter);
  return 0;
}

bool HasDriverHostCallback(const PRNIO_SESSION* s) { return s && (s->pServer || (s->pServerEx && s->serverObject)); }
