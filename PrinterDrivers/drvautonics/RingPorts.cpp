// The job's port: the framework's ports for every kind of port name, and the RING printers'
// direct serial line (a COM port the driver drives itself, reading back what the printer
// answers before each write and waiting for the line to empty before it closes).
#include <algorithm>
#include <string>

#include "PrinterDrivers/drvautonics/RingDriver.h"
#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "platform/event/MessagePump.h"
#include "platform/serial/SerialPort.h"

namespace {

constexpr int kSerialInQueue = 512;
constexpr int kSerialOutQueue = 0x10000;
constexpr int kAnswerBytes = 29;  // what one read of the printer's answers takes
constexpr unsigned kCloseSettleMs = 10;
constexpr unsigned kCloseLingerMs = 500;

bool OpenDirectSerial(RingState& z) {
  ComPort* c = ComPortCreate(kSerialInQueue, kSerialOutQueue);
  if (!c) return false;
  const std::string device = PortDevicePath(("COM" + std::to_string(z.serialIndex + 1)).c_str());
  if (OpenComPort(c, device.c_str(), z.lineSettings, z.flow) != 0) {
    ComPortClose(c);
    return false;
  }
  z.serialStop = 0;
  ComPortSetAbortFlag(c, &z.serialStop);
  z.serial = c;
  return true;
}

// What the printer sent is read and dropped, so that its answers never fill the line.
void DrainAnswers(RingState& z) {
  char answer[kAnswerBytes + 1];
  for (;;) {
    const int n = ComPortRead(z.serial, answer, kAnswerBytes);
    if (n <= 0) break;
    plat::DispatchPendingMessages();
  }
}

int WriteDirectSerial(RingState& z, const void* bytes, int count) {
  DrainAnswers(z);
  const auto* p = static_cast<const char*>(bytes);
  for (int done = 0; done < count;) {
    const int piece = std::min(count - done, kPortPieceBytes);
    if (ComPortWrite(z.serial, p + done, piece) != piece) return 0;
    done += piece;
    plat::DispatchPendingMessages();
  }
  return count;
}

}  // namespace

bool RingOpenJobPort(RingState& z, const char* name, const char* documentName) {
  PRNIO_SESSION* s = z.session;
  if (z.directSerial) {
    if (!OpenDirectSerial(z)) return false;
    z.portOpen = true;
    return true;
  }
  auto* kept = FromPrnWord<PORT_RECORD>(s->keptPort);
  // a word that names no port, device, queue or path would become a file in the current
  // folder: it is refused
  if (!kept && !IsKnownPortName(name)) {
    DriverTrace("the port \"%s\" is no device, queue, network address or file path: refused", name ? name : "");
    return false;
  }
  PORT_RECORD* port = PortOpenDefault(name ? name : "", documentName ? documentName : "", z.newFormat ? 1 : 0, kept, 1);
  if (!port) return false;
  PortSetErrorHandler(port, &ShowCriticalError, &z.out.cancelled);
  if (s->pServerEx && s->serverObject) PortSetCallbackWithData(port, s->pServerEx, s->serverObject);
  if (s->pServer) PortSetCallback(port, s->pServer);
  if (s->hostRecord) PortSetHostRecord(s->hostRecord, port);
  if (PortInError(port)) {
    PortRelease(port);
    if (port == kept) s->keptPort = 0;
    return false;
  }
  s->port = ToPrnWord(port);
  PortStartPage(port);
  z.portOpen = true;
  return true;
}

int RingCloseJobPort(RingState& z) {
  if (!z.portOpen) return 0;
  z.portOpen = false;
  if (z.serial) {
    // the printer gets every byte before the line closes
    ComPortFlush(z.serial);
    DelayWithMessages(kCloseSettleMs);
    DelayWithMessages(kCloseLingerMs);
    ComPortClose(z.serial);
    z.serial = nullptr;
    return 1;
  }
  PORT_RECORD* p = SessionPort(z.session);
  if (!p) return 1;
  if (!PortInError(p)) PortEndSpoolerPage(p);
  // 0 when a byte of the job may not have reached the printer
  return SessionEndPortJob(z.session);
}

void RingStopJob(RingState& z) {
  if (PORT_RECORD* p = SessionPort(z.session)) PortSetAbortFlag(p, 1);
  if (z.serial) {
    z.serialStop = 1;
    ComPortSetAbortFlag(z.serial, &z.serialStop);
  }
  z.out.cancelled = 1;
}

int RingPortWrite(const void* bytes, int count, PRNIO_SESSION* s) {
  RingState& z = State(s);
  if (z.serial) return WriteDirectSerial(z, bytes, count);
  return s->port ? SessionWritePort(bytes, count, s) : 0;
}

int RingWriteBytes(RingState& z, const void* bytes, int count) {
  if (count <= 0 || !z.portOpen) return 0;
  return SessionWritePortLatched(bytes, count, &z.out);
}

void RingWaitSerial(RingState& z, unsigned ms) {
  if (z.directSerial && !z.opt.noDelay) DelayWithMessages(ms);
}

void RingWaitSerialAlways(RingState& z, unsigned ms) {
  if (z.directSerial) DelayWithMessages(ms);
}
