// USB printers found by the printer interface class, the driver's vendor id and the number
// that ends the port name, through the USB device module.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "PrinterDrivers/framework/DevLinkEntries.h"
#include "PrinterDrivers/framework/PortRecord.h"

bool UsbPortOpen(PORT_RECORD* p, const char* name) {
  const DevLinkEntries& d = BoundDevLink();
  if (!DevLinkBound() || !d.openDeviceEx) return false;
  HDEVLINK session = d.initSession(0);
  if (!session) return false;
  const std::uint32_t products[1] = {static_cast<std::uint32_t>(p->usbProduct)};
  if (d.openDeviceEx(session, name, kUsbPrinterClass, p->usbVendor, p->usbProduct ? 1 : 0, products) != DEVLINK_OK) {
    d.exitSession(session);
    return false;
  }
  p->usb = session;
  p->readTimeoutMs = 500;
  p->shortTimeoutMs = 100;
  p->type = PORT_Usb;
  return true;
}

namespace {
void SetWord(int& word, int value) { std::atomic_ref<int>(word).store(value); }

// A transfer starts with its wait word clear; an abort already set stops it before it starts
// (the abort sets the flag before the words, so one of the two is seen).
bool StartTransfer(PORT_RECORD* p, int& word) {
  SetWord(word, 0);
  return !p->abort;
}
}  // namespace

void UsbPortSignalAbort(PORT_RECORD* p) {
  SetWord(p->usbWriteEvent, 1);
  SetWord(p->usbReadEvent, 1);
}

int UsbPortWrite(PORT_RECORD* p, const void* data, int length) {
  int count = 0;
  if (!p->usb || !StartTransfer(p, p->usbWriteEvent) || BoundDevLink().writeData(p->usb, &p->usbWriteEvent, data, length, &count) != DEVLINK_OK) return 0;
  return count;
}

int UsbPortRead(PORT_RECORD* p, void* buffer, int count) {
  if (!p->usb || count <= 0) return 0;
  if (p->readAhead > 0) {
    const int n = std::min(count, p->readAhead);
    std::memcpy(buffer, p->readAheadBuffer, static_cast<std::size_t>(n));
    std::memmove(p->readAheadBuffer, p->readAheadBuffer + n, static_cast<std::size_t>(p->readAhead - n));
    p->readAhead -= n;
    return n;
  }
  int got = 0;
  if (!StartTransfer(p, p->usbReadEvent)) return 0;
  if (BoundDevLink().readData(p->usb, &p->usbReadEvent, p->readTimeoutMs, buffer, count, &got) != DEVLINK_OK) return 0;
  return got;
}

int UsbPortBytesWaiting(PORT_RECORD* p) {
  if (!p->usb) return 0;
  if (p->readAhead > 0) return p->readAhead;
  int got = 0;
  if (!StartTransfer(p, p->usbReadEvent)) return 0;
  if (BoundDevLink().readData(p->usb, &p->usbReadEvent, p->shortTimeoutMs, p->readAheadBuffer, kUsbReadAheadBytes,
                              &got) != DEVLINK_OK)
    return 0;
  p->readAhead = got;
  return got;
}

void UsbPortClose(PORT_RECORD* p) {
  if (!p->usb) return;
  const DevLinkEntries& d = BoundDevLink();
  if (d.closeDevice) d.closeDevice(p->usb);
  if (d.exitSession) d.exitSession(p->usb);
  p->usb = nullptr;
  p->readAhead = 0;
}
