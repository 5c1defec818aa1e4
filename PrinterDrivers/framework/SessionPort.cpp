#include "PrinterDrivers/framework/SessionPort.h"

#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/Ports.h"

int SessionOpenJobPort(PRNIO_SESSION* s, const char* name, const char* jobFile) {
  auto* kept = FromPrnWord<PORT_RECORD>(s->keptPort);
  // a word that names no port, device, queue or path would become a file in the current
  // folder: it is refused instead
  if (!kept && !IsKnownPortName(name)) {
    DriverTrace("the port \"%s\" is no device, queue, network address or file path: refused", name ? name : "");
    return 0;
  }
  // spooler queues print there as raw jobs
  PORT_RECORD* port = PortOpenDefault(name ? name : "", jobFile ? jobFile : "", 1, kept, 1);
  if (!port) return 0;
  if (!kept) s->labelsTaken = 0;
  if (s->pServerEx && s->serverObject) PortSetCallbackWithData(port, s->pServerEx, s->serverObject);
  if (s->pServer) PortSetCallback(port, s->pServer);
  if (s->hostRecord) PortSetHostRecord(s->hostRecord, port);
  s->port = ToPrnWord(port);
  return 1;
}

int SessionSetHostRecord(PRNIO_SESSION* s, PrnWord hostRecord) {
  s->hostRecord = hostRecord;
  if (PORT_RECORD* p = SessionPort(s)) PortSetHostRecord(hostRecord, p);
  // the port kept between jobs too: detached, it closes at the end of the job that uses it
  // next instead of staying open after the series
  if (s->keptPort && s->keptPort != s->port) PortSetHostRecord(hostRecord, FromPrnWord<PORT_RECORD>(s->keptPort));
  return 1;
}

int SessionReleasePorts(PRNIO_SESSION* s) {
  // the port kept for a series closes here when the series stops early: its count holds
  int taken = 0;
  if (s->port && PortReleaseCounted(SessionPort(s), &taken)) s->labelsTaken = taken;
  if (s->keptPort && s->keptPort != s->port && PortReleaseCounted(FromPrnWord<PORT_RECORD>(s->keptPort), &taken))
    s->labelsTaken = taken;
  s->port = s->keptPort = s->hostRecord = 0;
  return 1;
}

int SessionEndPortJob(PRNIO_SESSION* s) {
  PORT_RECORD* p = SessionPort(s);
  int ok = 1;
  if (p) {
    PortEndSpoolerPage(p);
    const bool attached = PortHostRecord(p) != 0;
    int taken = 0;
    PORT_RECORD* kept = PortFinishJobCounted(p, &ok, &taken);
    if (taken >= 0) s->labelsTaken = taken;
    if (attached && kept)
      s->keptPort = ToPrnWord(kept);
    else if (s->keptPort == s->port)
      s->keptPort = 0;
  }
  s->port = 0;
  return ok;
}

int SessionWritePort(const void* data, int length, PRNIO_SESSION* s) {
  PORT_RECORD* p = SessionPort(s);
  if (!p || length < 0) return 0;
  return PortBufferWrite(p, data, length) == length && !PortInError(p) ? length : 0;
}

PORT_RECORD* SessionStreamPort(const PRNIO_SESSION* s) {
  if (PORT_RECORD* p = SessionPort(s)) return p;
  return FromPrnWord<PORT_RECORD>(s->keptPort);
}

void SessionNoteLabelEnd(PRNIO_SESSION* s) { PortNoteLabelEnd(SessionStreamPort(s)); }

int SessionMarkLabels(PRNIO_SESSION* s, int labels) { return PortMarkLabels(SessionStreamPort(s), labels); }

int SessionLabelsTaken(const PRNIO_SESSION* s) { return s->labelsTaken; }
