// The serial table of the older layer: the platform's table of 64 ports, with its codes.
#include <cstring>
#include <string>

#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/portrec/PortRec.h"
#include "platform/event/MessagePump.h"

namespace {

constexpr int kInQueue = 512;
constexpr int kOutQueue = 65536;

// The index counts from 0 while the names count from 1, so index 5 gives COM6.
std::string ComDevice(int index) { return PortDevicePath(("COM" + std::to_string(index + 1)).c_str()); }

}  // namespace

SerialHandle CreateSerialPortRecord() { return ComPortCreate(kInQueue, kOutQueue); }

SerialHandle FindSerialPortRecord(SerialHandle h) { return ComPortInTable(h) ? h : nullptr; }

int FreeSerialPortRecord(SerialHandle h) {
  // Membership is tested before the handle is used, so a handle no longer in the table gets a code
  // instead of a second close.
  if (!ComPortInTable(h)) return COMPORT_NotInTable;
  ComPortClose(h);
  return 0;
}

int OpenSerialPortRecord(SerialHandle h, int index, unsigned settings, int flow) {
  // Indexes 0 to 98 stand for COM1 to COM99. Outside them no device is tried, and a handle missing
  // from the table is reported in preference to the bad index.
  if (index < 0 || index > 98) return ComPortInTable(h) ? COMPORT_Failed : COMPORT_NotInTable;
  return OpenComPort(h, ComDevice(index).c_str(), settings, flow);
}

int SetSerialPortRecordParams(SerialHandle h, int index, unsigned settings, int flow) {
  if (!ComPortInTable(h)) return COMPORT_NotInTable;
  // Closed first because opening a record that is already open fails. If the new open fails too,
  // the record stays in the table with its line closed.
  ComPortCloseHandle(h);
  return OpenSerialPortRecord(h, index, settings, flow);
}

int CloseSerialPortRecord(SerialHandle h) {
  if (!ComPortInTable(h)) return COMPORT_NotInTable;
  if (ComPortFd(h) < 0) return COMPORT_NotOpen;
  ComPortCloseHandle(h);
  return 0;
}

// Returns 0 once the whole length is written, or the first negative code. How much went out before
// a failure is not reported, and errors stays 0 for codes other than COMPORT_Failed.
int WriteSerialPortRecord(SerialHandle h, const void* data, std::size_t length, int* errors) {
  if (errors) *errors = 0;
  const auto* bytes = static_cast<const char*>(data);
  for (std::size_t done = 0; done < length;) {
    const int piece = static_cast<int>(std::min<std::size_t>(length - done, kPortPieceBytes));
    const int result = ComPortWrite(h, bytes + done, piece, kPortRecSerialStallMs);
    if (result < 0) {
      // every line error (not only a full queue) fails the write and is reported
      if (result == COMPORT_Failed && errors) *errors = ComPortLineError(h);
      return result;
    }
    // A result that is not negative counts as the whole piece written.
    done += static_cast<std::size_t>(piece);
    // Runs between pieces so that a long write still handles pending messages.
    plat::DispatchPendingMessages();
  }
  return 0;
}

int ReadSerialPortRecord(SerialHandle h, void* buffer, int count, int* errors) {
  if (errors) *errors = 0;
  const int n = ComPortRead(h, buffer, count);
  if (n == COMPORT_Failed && errors) *errors = ComPortLineError(h);
  return n;
}

int GetSerialPortRecordInQueue(SerialHandle h, int* errors) {
  if (errors) *errors = 0;
  return ComPortGetInQueue(h);
}

int DrainSerialPortRecord(SerialHandle h) {
  if (!ComPortInTable(h)) return COMPORT_NotInTable;
  if (ComPortFd(h) < 0) return COMPORT_NotOpen;
  ComPortFlush(h);
  return 0;
}

int SetSerialPortRecordAbortFlag(SerialHandle h, volatile int* flag) {
  if (!ComPortInTable(h)) return COMPORT_NotInTable;
  ComPortSetAbortFlag(h, flag);
  return 0;
}
