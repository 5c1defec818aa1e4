// The older port layer of the ticket, coder, labeller and card drivers: a port record of
// its own (check word, kind, result codes) over the framework's port library, which does
// the work of every kind (termios through the configured COM map, CUPS raw jobs for the
// spooler kind, SockHub for "IP:" names, DevLink for USB). Results follow the older
// layer: 1/0 for the record operations, 0 or the small negative codes of SerialPort.h for
// the serial table. The spooler kind has no back channel: reads on it give 0.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "PrinterDrivers/framework/Ports.h"
#include "platform/serial/SerialPort.h"

enum PortRecKind : int {
  PORTREC_File = PORT_File,
  PORTREC_Serial = PORT_Serial,
  PORTREC_Device = PORT_Numbered,
  PORTREC_Spooler = PORT_Spooler,
  PORTREC_IpClient = PORT_Tcp,
  PORTREC_Remote = PORT_Remote,
  PORTREC_UsbPrinter = PORT_Usb,
};

inline constexpr std::uint32_t kPortRecCheckWord = 0x55AAF0F0;
inline constexpr unsigned kPortRecDefaultTimeoutMs = 4000;
// A serial piece the line does not take within this time goes to the Retry/Cancel
// question (rather than waiting half an hour).
inline constexpr unsigned kPortRecSerialStallMs = 60000;

struct PortRec {
  std::uint32_t checkWord;
  plat::HGLOBAL hSelf;
  int created[2];  // both 4096, stored only
  int kind;
  PORT_RECORD* port;  // the framework's port of the kind; null until opened
  // USB search values: a caller sets them between PortRecCreate and the open
  int usbVendorId;
  int usbProductCount;
  const int* usbProductIds;
};

// Opening and records. `existing` given: returned unchanged.
PortRec* PortRecOpen(const char* name, const char* jobName, int createNew, PortRec* existing, int spoolerAllowed,
                     unsigned timeoutMs);
PortRec* PortRecOpenDefault(const char* name, const char* jobName, int createNew, PortRec* existing);
PortRec* PortRecOpenFlags(const char* name, const char* jobName, int createNew, PortRec* existing,
                          int spoolerAllowed);
PortRec* PortRecOpenEx(const char* name, const char* jobName, int createNew, PortRec* existing, int spoolerAllowed,
                       unsigned timeoutMs);
PortRec* PortRecCreate();
int PortRecFree(PortRec* record);  // 0, or -1 for an invalid record
PortRec* PortRecCheck(PortRec* record);
int PortRecGetKind(const PortRec* record);  // 0 when invalid
int PortRecCloseDevice(PortRec* record);   // 1
int PortRecClose(PortRec* record);         // 1, 0 when invalid
// Flushes; the record when it stays open (a host record attached and no error), else null.
PortRec* PortRecFinish(PortRec* record);

void PortRecAttachHostRecord(PortRec* record, PrnWord hostRecord);
void PortRecSetHostCallback(PortRec* record, PrnServerProc callback);
void PortRecSetHostCallbackEx(PortRec* record, PrnServerExProc callback, PrnWord user);
void PortRecSetDataCallback(PortRec* record, std::intptr_t user, PortDataCallback callback);
void PortRecSetUsbTimeouts(PortRec* record, int readTimeoutMs, int pollTimeoutMs);
// The "Critical Error!" question answers write failures; a Cancel sets *abortFlag.
void PortRecInstallErrorDialog(PortRec* record, volatile int* abortFlag);

// Output. Lengths of any size; longer data goes to the port in pieces.
int PortRecCreateOutputBuffer(PortRec* record, int size);
std::size_t PortRecWrite(PortRec* record, const void* data, std::size_t length);
std::size_t PortRecWriteDirect(PortRec* record, const void* data, std::size_t length);
bool PortFlushAndFreeBuffer(PortRec* record);
int PortRecStartPage(PortRec* record);
int PortRecEndPage(PortRec* record);
int PortRecEndDoc(PortRec* record);
void PortRecSetAbortFlag(PortRec* record, int value);
// The record's own IP client or serial port in pieces with Retry/Cancel: 0 when all went
// out; the serial form gives -1 when cancelled, the IP form 1.
int PortRecSendIp(PortRec* record, const void* data, std::size_t length);
int PortRecSendSerial(PortRec* record, const void* data, std::size_t length);

// Input. Never more than `count` bytes are written to the buffer.
int PortRecRead(PortRec* record, void* buffer, int count);
int PortRecBytesWaiting(PortRec* record);
// The receive ring of an IP client record.
void PortRingReset(ReceiveRing* ring);
int PortRingPut(ReceiveRing* ring, const void* data, int length);  // new count, -1 when it does not fit
int PortRingGetByte(ReceiveRing* ring);                             // -1 when empty
int PortRingCount(const ReceiveRing* ring);
ReceiveRing* PortRecRing(PortRec* record);  // null unless an open IP client
// SockHub's receive callback of the record's connection (installed by the open).
int SockHubReceiveCallback(int event, const char* data, int length, std::intptr_t record);

// Names (the framework's tests and parsers, with the older layer's few differences).
// "IP:" host ":" decimal digits; an empty number gives port 0.
bool SplitIpPortName(const char* name, std::string* host, int* port);
bool IsSerialPortName(const char* name);
bool IsUsbOrLptName(const char* name);
bool IsRemoteUsbOrLptName(const char* name);
bool IsNetworkOrRemoteName(const char* name);
bool ContainsUsb(const char* name);
// COM1-COM99 whose row in the COM map's [ports] section parses; index n - 1.
bool ParseComPortFromProfile(const char* name, int* index, unsigned* settings, int* flow);
bool ParsePortSettings(const char* text, unsigned* settings, int* flow);
bool FindSpoolerPrinterForPort(const char* name, std::string* printer);
// The spooler queue that prints to the port (and whose name holds `required`, case
// ignored, when given): its name and its device URI.
bool FindDeviceForPort(const char* port, const char* required, std::string* device, std::string* driver);
// Behind an upper-case drive letter with ":" and the last separator; the same without the
// extension.
std::string SkipDriveAndFolder(const char* path);
std::string BaseNameWithoutExtension(const char* path);

// The serial table (at most 64 ports); the handle is the table's entry.
using SerialHandle = ComPort*;
SerialHandle CreateSerialPortRecord();
int FreeSerialPortRecord(SerialHandle handle);
int OpenSerialPortRecord(SerialHandle handle, int index, unsigned settings, int flow);
int SetSerialPortRecordParams(SerialHandle handle, int index, unsigned settings, int flow);
int CloseSerialPortRecord(SerialHandle handle);
// 0, -1 line error or time-out (*errors the line's error code), -2, -4, -5 aborted.
int WriteSerialPortRecord(SerialHandle handle, const void* data, std::size_t length, int* errors);
int ReadSerialPortRecord(SerialHandle handle, void* buffer, int count, int* errors);
int GetSerialPortRecordInQueue(SerialHandle handle, int* errors);
int DrainSerialPortRecord(SerialHandle handle);
int SetSerialPortRecordAbortFlag(SerialHandle handle, volatile int* flag);
SerialHandle FindSerialPortRecord(SerialHandle handle);

// The write-error questions. 1 Retry, 2 Cancel (0 for an invalid record).
int ShowCriticalErrorDialog(const char* portName, PortRec* record);
// 1 retry, 0 cancelled (the host told with event 12, value 0).
int PortRecAskRetry(const char* portName, PortRec* record);
void PortRecNotifyCancel(PortRec* record);
// The text of the calling thread's last system error.
std::string GetLastErrorText();
// Dispatches waiting messages until the flag is set; true while messages remained.
bool PortPumpMessages(volatile int* flag);
