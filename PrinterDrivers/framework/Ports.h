// Output ports of a driver: a name turned into an open device (file, serial port, numbered
// device, remote device, TCP/IP client), output buffered per job, written in pieces with
// a retry-or-cancel question on failure, answers read back, the device closed again.
#pragma once
#include <cstddef>
#include <cstdint>

#include "PrinterDrivers/framework/ServerCodes.h"
#include "modules/comm/SockHub.h"
#include "platform/memory/GlobalMem.h"

struct ComPort;
struct PORT_RECORD;

enum PortType : int {
  PORT_File = 0,
  PORT_Serial = 1,
  PORT_Numbered = 2,
  PORT_Spooler = 3,
  PORT_Tcp = 5,
  PORT_Remote = 6,
  PORT_Usb = 7,
};

inline constexpr std::uint32_t kPortCheck = 0x55AAF0F0;
inline constexpr int kPortPieceBytes = 32767;
inline constexpr int kRingBytes = 16384;
inline constexpr unsigned kDefaultPortTimeoutMs = 4000;
// The critical-error box closes itself as Cancel after this many seconds.
inline constexpr int kCriticalErrorSeconds = 10;

// The write-error question: non-zero to retry. `message` names the port.
using PortErrorCallback = int (*)(const char* message, PORT_RECORD* port);
// A prompt in place of the ports' own Retry/Cancel boxes (a host's or a test's): non-zero
// for Retry. Without one the ports ask with their boxes where there is a screen, and take
// Cancel where there is none.
using CriticalErrorPrompt = int (*)(const char* text, const char* message);
void SetCriticalErrorPrompt(CriticalErrorPrompt prompt);
// The driver's own data callback of TCP/IP ports: user value and byte count.
using PortDataCallback = void (*)(std::intptr_t user, int count);

struct ReceiveRing {
  std::uint16_t count = 0, write = 0, read = 0;
  std::uint8_t* data = nullptr;
};
// The new count, or -1 (nothing stored) when the block does not fit.
int RingBufferPut(ReceiveRing* ring, const void* data, int length);
int RingBufferGetByte(ReceiveRing* ring);
void RingBufferClear(ReceiveRing* ring);

PORT_RECORD* PortOpenByName(const char* name, const char* jobName, int createFile, PORT_RECORD* port, int allowSpooler,
                            unsigned timeoutMs, int vendorId, int productId, int index);
PORT_RECORD* OpenOutputPort(const char* name, const char* jobName, int createFile, PORT_RECORD* port, int allowSpooler,
                            unsigned timeoutMs);
PORT_RECORD* PortOpenDefault(const char* name, const char* jobName, int createFile, PORT_RECORD* port,
                             int allowSpooler);

int PortWriteRaw(PORT_RECORD* port, const void* data, int length);
int PortBufferWrite(PORT_RECORD* port, const void* data, int length);
int PortCreateOutputBuffer(PORT_RECORD* port, int size);
int PortFlushOutputBuffer(PORT_RECORD* port);
int PortStartPage(PORT_RECORD* port);
int PortEndSpoolerPage(PORT_RECORD* port);
int PortEndSpoolerDoc(PORT_RECORD* port);
PORT_RECORD* PortFinishJob(PORT_RECORD* port);
// PortFinishJob, and `*ok` tells whether all of the job's bytes went out: 0 after a failed
// write, a failed spooler document end or a failed close (reset, or no close by the peer
// within its time).
PORT_RECORD* PortFinishJobChecked(PORT_RECORD* port, int* ok);
// As PortFinishJobChecked, and `*labelsTaken` is the count of marked labels whose bytes
// the device took (a TCP printer: acknowledged) when the port closed; -1 while it stays open.
PORT_RECORD* PortFinishJobCounted(PORT_RECORD* port, int* ok, int* labelsTaken);
int PortRelease(PORT_RECORD* port);
// PortRelease, and `*labelsTaken` is the count of marked labels whose bytes the device took.
int PortReleaseCounted(PORT_RECORD* port, int* labelsTaken);
// Labels in the stream: a driver notes where a label's bytes end (before it writes the
// start of the next), and the engine marks how many labels end there (at the present
// end of the stream when none was noted); a failed close then counts the labels the
// device took. 1, or 0 for no port.
int PortNoteLabelEnd(PORT_RECORD* port);
int PortMarkLabels(PORT_RECORD* port, int labels);
int PortReadData(PORT_RECORD* port, void* buffer, int count);
int PortBytesWaiting(PORT_RECORD* port);
int PortSetErrorHandler(PORT_RECORD* port, PortErrorCallback callback, volatile int* abortFlag);
int PortSetHostRecord(PrnWord record, PORT_RECORD* port);
// USB read time-outs in ms (-1: no limit).
int PortSetParams(PORT_RECORD* port, int readTimeoutMs, int shortTimeoutMs);
int PortSetDriverValues(PORT_RECORD* port, std::intptr_t a, std::intptr_t b);
int PortSetCallback(PORT_RECORD* port, PrnServerProc pServer);
int PortSetCallbackWithData(PORT_RECORD* port, PrnServerExProc pServerEx, PrnWord object);
int PortSetDataCallback(PORT_RECORD* port, PortDataCallback callback, std::intptr_t user);
int PortSetAbortFlag(PORT_RECORD* port, int value);
int PortGetType(const PORT_RECORD* port);
int PortInError(const PORT_RECORD* port);
PrnWord PortHostRecord(const PORT_RECORD* port);
// The name the job's spooler document gets: the job file's name without folder and
// extension, every "." made "_".
const char* PortJobName(const PORT_RECORD* port);

// The standard write-error callback: Retry clears the caller's abort flag, Cancel sets it.
int ShowCriticalError(const char* message, PORT_RECORD* port);
// The question after a failed write (the port's error callback, else the host's Retry/
// Cancel box): 1 retry; 0 cancelled, and the host has been told (PortNotifyCancel).
int PortAskRetry(PORT_RECORD* port);
// Tells the host that the user cancelled a write (server code 12, value 0).
void PortNotifyCancel(PORT_RECORD* port);
// How long a serial piece may wait for the line before the write counts as failed.
int PortSetSerialStallLimit(PORT_RECORD* port, unsigned limitMs);
// The receive ring of an open TCP/IP port; null for other ports.
ReceiveRing* PortReceiveRing(PORT_RECORD* port);
// The transport callback of TCP/IP ports.
int IpLinkDataCallback(int event, const char* data, int length, std::intptr_t port);
