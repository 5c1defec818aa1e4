// The port record's layout, shared by the port layer's files (one per kind of device); the
// drivers see only the opaque PORT_RECORD of Ports.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "PrinterDrivers/framework/Ports.h"
#include "modules/comm/DevLink.h"

namespace plat::gdi {
class RawJob;
}

inline constexpr int kUsbReadAheadBytes = 2048;

// The engine's labels in the port's stream: `labels` of them (counted from the port's
// opening) end at byte `end`.
struct PortLabelMark {
  long long end;
  int labels;
};

struct PORT_RECORD {
  std::intptr_t device;  // file descriptor or ComPort* by type; -1 none
  std::uint32_t check;
  int creation[2];
  PrnServerProc pServer;
  PrnServerExProc pServerEx;
  PrnWord serverObject;
  int error;
  PrnWord hostRecord;
  int pageEnded;
  std::uint8_t* buffer;
  std::size_t bufferStep, bufferCapacity, bufferUsed;
  char name[260];
  char jobName[260];
  PortErrorCallback errorCallback;
  volatile int* callerAbort;
  volatile int abort;
  char message[300];
  std::intptr_t driverValue[2];
  PortDataCallback dataCallback;
  std::intptr_t dataUser;
  HSOCKHUB link;
  ReceiveRing ring;
  plat::gdi::RawJob* spool;
  int docEnded;
  // USB printers through DevLink
  HDEVLINK usb;
  int usbVendor, usbProduct, usbIndex;
  int usbReadEvent, usbWriteEvent;  // DevLink's wait words: non-zero ends a transfer
  int readTimeoutMs, shortTimeoutMs;
  int readAhead;
  std::uint8_t readAheadBuffer[kUsbReadAheadBytes];
  int type;
  unsigned serialStallMs;  // 0: the serial table's own limit
  // A job's file keeps its old bytes until the job's first write, which covers them or
  // cuts them off; rewriting a file of the same size then frees and takes no pages. Until
  // that write (the first label's end) the file still holds the job before; a process
  // killed then leaves that one whole.
  long long oldBytes;
  // The port's stream, counted from its opening: the bytes the device took (a TCP
  // connection: handed to it; what the printer took is known at the close), a label's end
  // the driver noted for the next mark, the marks, and the labels the device took.
  long long sentBytes;
  long long labelEndAt;
  bool labelEndNoted;
  std::vector<PortLabelMark> marks;
  int labelsTaken;
  bool notReading;  // the engine was told that the printer takes no bytes
};

// Spooler ports: a raw job on the queue, titled with the port's job name; false when the
// spooler refuses it.
bool SpoolerPortOpen(PORT_RECORD* p, const char* queue);
int SpoolerPortWrite(PORT_RECORD* p, const void* data, int length);
// Ends the document: true when the spooler took the job.
bool SpoolerPortEndDoc(PORT_RECORD* p);
void SpoolerPortClose(PORT_RECORD* p);

// USB printers found through DevLink: false when no device matches.
bool UsbPortOpen(PORT_RECORD* p, const char* name);
int UsbPortWrite(PORT_RECORD* p, const void* data, int length);
int UsbPortRead(PORT_RECORD* p, void* buffer, int count);
int UsbPortBytesWaiting(PORT_RECORD* p);
void UsbPortClose(PORT_RECORD* p);
// Ends a USB read or write in progress (from any thread): both wait words are set.
void UsbPortSignalAbort(PORT_RECORD* p);
