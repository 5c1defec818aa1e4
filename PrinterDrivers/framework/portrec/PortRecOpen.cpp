// Records of the older port layer: each holds the framework's port of its kind.
#include <cstdio>
#include <string>

#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/PortRecord.h"
#include "PrinterDrivers/framework/portrec/PortRec.h"

namespace {

// Tests the check word but not the port, so a record whose device is already closed still passes
// and can be freed.
bool PortRecOpenValid(const PortRec* r) { return r && r->checkWord == kPortRecCheckWord; }

}  // namespace

PortRec* PortRecCreate() {
  // GHND asks for zero-filled memory, so the fields not set below start as zero and the port as
  // null.
  plat::HGLOBAL h = plat::GlobalAlloc(plat::GHND, sizeof(PortRec));
  if (!h) return nullptr;
  auto* r = static_cast<PortRec*>(plat::GlobalLock(h));
  r->hSelf = h;
  r->checkWord = kPortRecCheckWord;
  r->created[0] = r->created[1] = 4096;
  return r;
}

// Gives back the record's memory only. A port still held is not released here, so
// PortRecCloseDevice has to come first.
int PortRecFree(PortRec* r) {
  if (!PortRecOpenValid(r)) return -1;
  r->checkWord = 0;
  // The handle lies inside the block it names, so it is copied out before the unlock and the free.
  plat::HGLOBAL h = r->hSelf;
  plat::GlobalUnlock(h);
  plat::GlobalFree(h);
  return 0;
}

PortRec* PortRecCheck(PortRec* r) { return PortRecOpenValid(r) ? r : nullptr; }

int PortRecGetKind(const PortRec* r) { return PortRecOpenValid(r) ? r->kind : 0; }

PortRec* PortRecOpen(const char* name, const char* jobName, int createNew, PortRec* existing, int spoolerAllowed,
                     unsigned timeoutMs) {
  // An existing record comes back unchanged, and the other arguments are ignored, even a null
  // name.
  if (existing) return existing;
  if (!name) return nullptr;
  PortRec* r = PortRecCreate();
  if (!r) return nullptr;
  // "IP:host:" names an IP client on port 0, which no connection reaches
  std::string host;
  int tcpPort = 0;
  // Refused before PortOpenByName is called. The record holds no port yet, so PortRecFree alone
  // undoes the creation.
  if (SplitIpPortName(name, &host, &tcpPort) && tcpPort == 0) {
    PortRecFree(r);
    return nullptr;
  }
  const int product = r->usbProductCount > 0 && r->usbProductIds ? r->usbProductIds[0] : 0;
  r->port = PortOpenByName(name, jobName, createNew, nullptr, spoolerAllowed, timeoutMs, r->usbVendorId, product, 0);
  r->usbVendorId = r->usbProductCount = 0;
  r->usbProductIds = nullptr;
  // an output file that cannot be made fails the open, so the job never "prints"
  if (r->port && PortGetType(r->port) == PORT_File && r->port->device < 0) {
    PortRelease(r->port);
    r->port = nullptr;
  }
  if (!r->port) {
    PortRecFree(r);
    return nullptr;
  }
  // Kept in the record because the spooler, IP and serial calls in PortRecIo.cpp compare it before
  // they touch the port.
  r->kind = PortGetType(r->port);
  PortSetSerialStallLimit(r->port, kPortRecSerialStallMs);
  return r;
}

PortRec* PortRecOpenDefault(const char* name, const char* jobName, int createNew, PortRec* existing) {
  return PortRecOpen(name, jobName, createNew, existing, 1, kPortRecDefaultTimeoutMs);
}

PortRec* PortRecOpenFlags(const char* name, const char* jobName, int createNew, PortRec* existing,
                          int spoolerAllowed) {
  return PortRecOpen(name, jobName, createNew, existing, spoolerAllowed, kPortRecDefaultTimeoutMs);
}

PortRec* PortRecOpenEx(const char* name, const char* jobName, int createNew, PortRec* existing, int spoolerAllowed,
                       unsigned timeoutMs) {
  return PortRecOpen(name, jobName, createNew, existing, spoolerAllowed, timeoutMs);
}

// Releases the port but leaves the record valid: a second call finds no port and still returns 1.
int PortRecCloseDevice(PortRec* r) {
  if (!PortRecOpenValid(r)) return 0;
  if (r->port) PortRelease(r->port);
  r->port = nullptr;
  return 1;
}

int PortRecClose(PortRec* r) {
  if (!PortRecOpenValid(r)) return 0;
  PortRecCloseDevice(r);
  PortRecFree(r);
  return 1;
}

// When PortFinishJob returns nonzero, record and port stay alive and r comes back, so the caller
// still owns it. Otherwise, or when there is no port, the record is freed and null is returned;
// the caller must then drop its old pointer.
PortRec* PortRecFinish(PortRec* r) {
  if (!PortRecOpenValid(r)) return nullptr;
  if (r->port && PortFinishJob(r->port)) return r;
  r->port = nullptr;
  PortRecFree(r);
  return nullptr;
}

void PortRecAttachHostRecord(PortRec* r, PrnWord hostRecord) {
  if (PortRecOpenValid(r)) PortSetHostRecord(hostRecord, r->port);
}
void PortRecSetHostCallback(PortRec* r, PrnServerProc callback) {
  if (PortRecOpenValid(r)) PortSetCallback(r->port, callback);
}
void PortRecSetHostCallbackEx(PortRec* r, PrnServerExProc callback, PrnWord user) {
  if (PortRecOpenValid(r)) PortSetCallbackWithData(r->port, callback, user);
}
// The user value comes before the callback here and after it in the framework's call.
void PortRecSetDataCallback(PortRec* r, std::intptr_t user, PortDataCallback callback) {
  if (PortRecOpenValid(r)) PortSetDataCallback(r->port, callback, user);
}
void PortRecSetUsbTimeouts(PortRec* r, int readTimeoutMs, int pollTimeoutMs) {
  if (PortRecOpenValid(r)) PortSetParams(r->port, readTimeoutMs, pollTimeoutMs);
}
void PortRecInstallErrorDialog(PortRec* r, volatile int* abortFlag) {
  if (PortRecOpenValid(r)) PortSetErrorHandler(r->port, &ShowCriticalError, abortFlag);
}
