#include "PrinterDrivers/framework/Ports.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <new>
#include <string>

#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/PortRecord.h"
#include "platform/serial/SerialPort.h"
#include "PrinterDrivers/framework/SockHubEntries.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "platform/event/MessagePump.h"
#include "platform/runtime/ThreadStop.h"

namespace {

// The transport's thread fills a ring while the driver's thread empties it.
std::mutex gRingLock;

bool PortsValid(const PORT_RECORD* p) { return p && p->check == kPortCheck; }

bool HasDevice(const PORT_RECORD* p) {
  switch (p->type) {
    case PORT_Serial:
      return p->device != 0;
    case PORT_Tcp:
      return p->link != nullptr;
    case PORT_Spooler:
      return p->spool != nullptr;
    case PORT_Usb:
      return p->usb != nullptr;
    default:
      return p->device >= 0;
  }
}

int Fd(const PORT_RECORD* p) { return static_cast<int>(p->device); }
ComPort* Com(const PORT_RECORD* p) { return reinterpret_cast<ComPort*>(p->device); }

// A plain zeroed record: every job opens one, so it skips the movable-block bookkeeping.
PORT_RECORD* NewRecord() {
  auto* p = new (std::nothrow) PORT_RECORD();
  if (!p) return nullptr;
  p->check = kPortCheck;
  p->creation[0] = p->creation[1] = 4096;
  p->device = -1;
  return p;
}

void FreeRecord(PORT_RECORD* p) {
  std::free(p->buffer);
  std::free(p->ring.data);
  p->ring.data = nullptr;
  p->check = 0;
  delete p;
}

bool ContainsNoCase(std::string text, const char* part) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text.find(part) != std::string::npos;
}

// Cut to the field, always ended: a plain copy, as every job fills two of these.
void CopyText(char* out, std::size_t size, const char* text) {
  if (size == 0) return;
  const std::size_t n = text ? strnlen(text, size - 1) : 0;
  std::memcpy(out, text ? text : "", n);
  out[n] = '\0';
}

// The engine hears (on the job's thread) while the job's printer takes no bytes, so that
// a status request can say so.
void TellNotReading(PORT_RECORD* p, bool notReading) {
  if (p->notReading == notReading) return;
  p->notReading = notReading;
  if (p->pServerEx && p->serverObject)
    p->pServerEx(SRV_PrinterNotReading, notReading ? 1 : 0, p->serverObject);
  else if (p->pServer)
    p->pServer(SRV_PrinterNotReading, notReading ? 1 : 0);
}

bool AskRetryOnWriteError(PORT_RECORD* p) {
  if (plat::ThreadStopRaised()) {
    // the job is being stopped from another thread: nobody is asked, nothing is retried
    PortNotifyCancel(p);
    return false;
  }
  return PortAskRetry(p) != 0;
}

// Writes all bytes to a descriptor; the count written.
int WriteFd(int fd, const std::uint8_t* data, int length) {
  int done = 0;
  while (done < length) {
    const ssize_t n = ::write(fd, data + done, static_cast<std::size_t>(length - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<int>(n);
  }
  return done;
}

// A retry after a failed piece goes on at the first byte the device did not take, so
// nothing reaches the printer twice.
int WritePieces(PORT_RECORD* p, const std::uint8_t* data, int length) {
  int done = 0;
  while (done < length) {
    const int piece = std::min(length - done, kPortPieceBytes);
    int taken = 0;
    bool ok;
    if (p->type == PORT_Serial) {
      ok = ComPortWrite(Com(p), data + done, piece, p->serialStallMs ? p->serialStallMs : kComPortionLimitMs,
                        &taken) == piece;
    } else {
      ok = SafeSockHub_SendDataEx(p->link, reinterpret_cast<const char*>(data + done), piece, &taken) == 0;
    }
    plat::DispatchPendingMessages();
    if (ok) {
      done += piece;
      continue;
    }
    done += std::clamp(taken, 0, piece);
    if (!AskRetryOnWriteError(p)) break;
    p->abort = 0;
    if (p->type == PORT_Serial)
      ComPortSetAbortFlag(Com(p), &p->abort);
    else
      SafeSockHub_SetAbortFlag(p->link, 0);
  }
  return done;
}

// A close that loses bytes (a file the system could not finish, a connection reset or not
// closed by the printer in time, a spooler job not accepted) puts the port in error.
void CloseDevice(PORT_RECORD* p) {
  long long taken = p->sentBytes;
  switch (p->type) {
    case PORT_File:
    case PORT_Numbered:
    case PORT_Remote:
      // a job that wrote nothing leaves its file empty
      if (p->device >= 0 && p->oldBytes > 0 && ::ftruncate(Fd(p), 0) != 0) p->error = 1;
      if (p->device >= 0 && ::close(Fd(p)) != 0) p->error = 1;
      break;
    case PORT_Serial:
      if (p->device) ComPortClose(Com(p));
      break;
    case PORT_Tcp: {
      // a port whose write already failed does not wait for the printer again
      if (p->link && p->error) SafeSockHub_SetAbortFlag(p->link, 1);
      std::int64_t left = 0;
      if (p->link && SafeSockHub_ExitClientLeft(p->link, &left) != 0) p->error = 1;
      if (left > 0)
        taken = std::max(0LL, p->sentBytes - static_cast<long long>(left));
      else if (left < 0)
        taken = 0;
      p->link = nullptr;
      std::free(p->ring.data);
      p->ring = ReceiveRing{};
      break;
    }
    case PORT_Spooler:
      SpoolerPortClose(p);
      break;
    case PORT_Usb:
      UsbPortClose(p);
      break;
    default:
      break;
  }
  p->device = -1;
  TellNotReading(p, false);
  p->labelsTaken = 0;
  for (const PortLabelMark& m : p->marks)
    if (m.end <= taken) p->labelsTaken = m.labels;
}

long long StreamPosition(const PORT_RECORD* p) { return p->sentBytes + static_cast<long long>(p->bufferUsed); }

int OpenDevice(const std::string& path, int flags) {
  return path.empty() ? -1 : ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0644);
}

// A job's file, to be emptied: a regular file keeps its bytes for the first write to cover
// (PortWriteRaw), anything else is emptied as the open would.
int OpenJobFile(PORT_RECORD* p, const std::string& path) {
  const int fd = OpenDevice(path, O_WRONLY | O_CREAT);
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
    p->oldBytes = st.st_size;
  else if (fd >= 0 && ::ftruncate(fd, 0) != 0 && errno != EINVAL)
    p->error = 1;
  return fd;
}

// Before the first write of a job's file: old bytes the write will not cover are cut off
// first, so the file never holds the job's bytes followed by an older job's.
bool CutOldBytesBefore(PORT_RECORD* p, int length) {
  if (p->oldBytes <= length) return true;
  p->oldBytes = 0;
  return ::ftruncate(Fd(p), 0) == 0;
}

// After it: old bytes beyond what it put (a write that broke off) are cut off.
bool CutOldBytesAfter(PORT_RECORD* p, long long put) {
  const long long old = p->oldBytes;
  p->oldBytes = 0;
  return old <= put || ::ftruncate(Fd(p), off_t(put)) == 0;
}

}  // namespace

void SetCriticalErrorPrompt(CriticalErrorPrompt prompt) {
  if (!prompt) return SetHostResponder({});
  SetHostResponder([prompt](const HostQuestion& q) {
    const std::string text(q.text), detail(q.detail);
    return prompt(text.c_str(), detail.c_str());
  });
}

void PortNotifyCancel(PORT_RECORD* p) {
  if (!PortsValid(p)) return;
  if (p->pServerEx && p->serverObject)
    p->pServerEx(SRV_PrintError, 0, p->serverObject);
  else if (p->pServer)
    p->pServer(SRV_PrintError, 0);
}

int PortAskRetry(PORT_RECORD* p) {
  if (!PortsValid(p)) return 0;
  int answer;
  if (p->errorCallback) {
    answer = p->errorCallback(p->name, p);
  } else {
    const std::string text = std::string("Cannot write to device \"") + p->name + "\"";
    answer = HostAsk({"SystemError", "System Error", text, p->name, HostButtons::RetryCancel, 0});
  }
  if (answer > 0) return 1;
  PortNotifyCancel(p);
  return 0;
}

int PortSetSerialStallLimit(PORT_RECORD* p, unsigned limitMs) {
  if (!PortsValid(p)) return 0;
  p->serialStallMs = limitMs;
  return 1;
}

ReceiveRing* PortReceiveRing(PORT_RECORD* p) {
  return PortsValid(p) && p->type == PORT_Tcp && p->link ? &p->ring : nullptr;
}

int RingBufferPut(ReceiveRing* ring, const void* data, int length) {
  if (!ring || !ring->data || length < 0 || ring->count + length > kRingBytes) return -1;
  if (ring->count == 0) ring->write = ring->read = 0;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  for (int i = 0; i < length; ++i) {
    ring->data[ring->write] = bytes[i];
    ring->write = static_cast<std::uint16_t>((ring->write + 1) % kRingBytes);
  }
  ring->count = static_cast<std::uint16_t>(ring->count + length);
  return ring->count;
}

int RingBufferGetByte(ReceiveRing* ring) {
  if (!ring || !ring->data || ring->count == 0) return -1;
  const int b = ring->data[ring->read];
  ring->read = static_cast<std::uint16_t>((ring->read + 1) % kRingBytes);
  if (--ring->count == 0) ring->read = ring->write = 0;
  return b;
}

void RingBufferClear(ReceiveRing* ring) {
  if (ring) ring->count = ring->read = ring->write = 0;
}

PORT_RECORD* PortOpenByName(const char* name, const char* jobName, int createFile, PORT_RECORD* port, int allowSpooler,
                            unsigned timeoutMs, int vendorId, int productId, int index) {
  if (port) return port;
  if (!name) return nullptr;
  PORT_RECORD* p = NewRecord();
  if (!p) return nullptr;
  CopyText(p->name, sizeof p->name, name);
  // the spooler document's name: the job file's name without folder and extension
  std::string job = std::filesystem::path(jobName ? jobName : "").filename().string();
  if (const auto dot = job.rfind('.'); dot != std::string::npos) job.resize(dot);
  std::replace(job.begin(), job.end(), '\\', '/');
  job = std::filesystem::path(job).filename().string();
  std::replace(job.begin(), job.end(), '.', '_');
  CopyText(p->jobName, sizeof p->jobName, job.c_str());
  p->usbVendor = vendorId;
  p->usbProduct = productId;
  p->usbIndex = index;

  std::string host;
  int tcpPort = 0;
  if (ParseIpAddressPort(name, &host, &tcpPort)) {
    p->type = PORT_Tcp;
    p->ring.data = static_cast<std::uint8_t*>(std::calloc(kRingBytes, 1));
    HSOCKHUB link = nullptr;
    const int seconds = static_cast<int>(std::max(1u, timeoutMs / 1000));
    if (!p->ring.data ||
        SafeSockHub_ExInitClient(0, host.c_str(), tcpPort, &IpLinkDataCallback, reinterpret_cast<std::intptr_t>(p),
                                 &link, 0, seconds) != 0 ||
        !link) {
      FreeRecord(p);
      return nullptr;
    }
    p->link = link;
    SafeSockHub_DataProcessed(link);
    return p;
  }
  std::string rest = name;
  if (IsRemotePortName(name)) {
    const int fd = OpenDevice(PortDevicePath(name), O_RDWR);
    if (fd >= 0) {
      p->type = PORT_Remote;
      p->device = fd;
      return p;
    }
    rest = name + 2;  // goes on as the device it names
  }
  rest = DeviceNameWithoutColon(rest);
  // the spooler is asked only where its answer matters
  const bool usb = vendorId != 0 && ContainsNoCase(rest, "usb");
  std::string queue;
  const bool spooler = (allowSpooler || usb) && FindPrinterByPort(&queue, rest.c_str());
  if (!spooler && usb && UsbPortOpen(p, rest.c_str())) return p;
  if (spooler && allowSpooler) {
    if (SpoolerPortOpen(p, queue.c_str())) return p;
  }
  if (IsComPortName(rest.c_str())) {
    p->type = PORT_Serial;
    int com = 0, flow = 0;
    unsigned settings = 0;
    ComPort* c = nullptr;
    if (!ParseComPortName(rest.c_str(), &com, &settings, &flow) || !(c = ComPortCreate(512, 65536)) ||
        OpenComPort(c, PortDevicePath(rest.c_str()).c_str(), settings, flow) != 0) {
      if (c) ComPortClose(c);
      FreeRecord(p);
      return nullptr;
    }
    p->device = reinterpret_cast<std::intptr_t>(c);
    ComPortSetAbortFlag(c, &p->abort);
    return p;
  }
  if (IsNumberedPortName(rest.c_str())) {
    p->type = PORT_Numbered;
    p->device = OpenDevice(PortDevicePath(rest.c_str()), O_WRONLY);
    if (p->device < 0) {
      FreeRecord(p);
      return nullptr;
    }
    return p;
  }
  p->type = PORT_File;
  p->device = createFile ? OpenJobFile(p, rest) : OpenDevice(rest, O_WRONLY | O_CREAT | O_APPEND);
  return p;
}

PORT_RECORD* OpenOutputPort(const char* name, const char* jobName, int createFile, PORT_RECORD* port, int allowSpooler,
                            unsigned timeoutMs) {
  return PortOpenByName(name, jobName, createFile, port, allowSpooler, timeoutMs, 0, 0, 0);
}

PORT_RECORD* PortOpenDefault(const char* name, const char* jobName, int createFile, PORT_RECORD* port,
                             int allowSpooler) {
  return OpenOutputPort(name, jobName, createFile, port, allowSpooler, kDefaultPortTimeoutMs);
}

int PortWriteRaw(PORT_RECORD* p, const void* data, int length) {
  if (!PortsValid(p) || p->error || length < 0) return 0;
  if (length == 0) return 0;
  if (p->abort || plat::ThreadStopRaised()) {
    // a job stopped between two writes: what it still had to send is lost, so it failed
    p->error = 1;
    return 0;
  }
  if (!HasDevice(p)) {
    // a port that never opened fails the job instead of swallowing it
    p->error = 1;
    return 0;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  int written = 0;
  switch (p->type) {
    case PORT_File:
    case PORT_Numbered:
    case PORT_Remote: {
      if (p->oldBytes > 0 && !CutOldBytesBefore(p, length)) break;
      long long put = 0;  // from the file's start when old bytes wait
      for (;;) {
        written = WriteFd(Fd(p), bytes, length);
        put += written;
        if (written == length || !AskRetryOnWriteError(p)) break;
      }
      if (p->oldBytes > 0 && !CutOldBytesAfter(p, put)) p->error = 1;
      break;
    }
    case PORT_Serial:
    case PORT_Tcp:
      plat::DispatchPendingMessages();
      written = WritePieces(p, bytes, length);
      break;
    case PORT_Spooler:
      written = SpoolerPortWrite(p, bytes, length);
      break;
    case PORT_Usb:
      // a write the device does not take within its time limit asks, as a file write does,
      // and goes on after what the device took; an abort ends it without asking
      while (written < length) {
        written += UsbPortWrite(p, bytes + written, length - written);
        if (written == length || p->abort || !AskRetryOnWriteError(p)) break;
      }
      break;
    default:
      break;
  }
  if (written > 0) p->sentBytes += written;
  if (written < length) p->error = 1;
  return written;
}

int PortCreateOutputBuffer(PORT_RECORD* p, int size) {
  if (!PortsValid(p) || p->buffer || size <= 0) return 0;
  p->buffer = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(size)));
  if (!p->buffer) return 0;
  p->bufferStep = p->bufferCapacity = static_cast<std::size_t>(size);
  p->bufferUsed = 0;
  return 1;
}

int PortBufferWrite(PORT_RECORD* p, const void* data, int length) {
  if (!PortsValid(p) || length < 0) return 0;
  if (!p->buffer) return PortWriteRaw(p, data, length) == length ? length : 0;
  const auto n = static_cast<std::size_t>(length);
  if (p->bufferUsed + n > p->bufferCapacity) {
    // grow by whole steps until the bytes fit, so large writes need no splitting
    std::size_t capacity = p->bufferCapacity;
    while (capacity < p->bufferUsed + n) capacity += p->bufferStep;
    auto* grown = static_cast<std::uint8_t*>(std::realloc(p->buffer, capacity));
    if (!grown) {
      const std::size_t step = p->bufferStep;
      if (!PortFlushOutputBuffer(p)) return 0;
      if (n > step || !PortCreateOutputBuffer(p, static_cast<int>(step)))
        return PortWriteRaw(p, data, length) == length ? length : 0;
    } else {
      p->buffer = grown;
      p->bufferCapacity = capacity;
    }
  }
  std::memcpy(p->buffer + p->bufferUsed, data, n);
  p->bufferUsed += n;
  return length;
}

int PortFlushOutputBuffer(PORT_RECORD* p) {
  if (!PortsValid(p)) return 0;
  if (!p->buffer) return 1;
  int ok = 1;
  std::size_t done = 0;
  while (done < p->bufferUsed && ok) {
    const int chunk = static_cast<int>(std::min<std::size_t>(p->bufferUsed - done, 1u << 30));
    ok = PortWriteRaw(p, p->buffer + done, chunk) == chunk;
    done += static_cast<std::size_t>(chunk);
  }
  std::free(p->buffer);
  p->buffer = nullptr;
  p->bufferCapacity = p->bufferUsed = 0;
  return ok;
}

int PortStartPage(PORT_RECORD* p) { return PortsValid(p) && !p->error ? 1 : 0; }

int PortEndSpoolerPage(PORT_RECORD* p) {
  if (!PortsValid(p)) return 0;
  PortFlushOutputBuffer(p);
  p->pageEnded = 1;
  return p->error ? 0 : 1;
}

int PortEndSpoolerDoc(PORT_RECORD* p) {
  if (!PortsValid(p)) return 0;
  if (p->type == PORT_Spooler) {
    if (!SpoolerPortEndDoc(p)) p->error = 1;
    return p->error ? 0 : 1;
  }
  p->docEnded = 1;
  return 1;
}

PORT_RECORD* PortFinishJob(PORT_RECORD* p) {
  int ok = 0;
  return PortFinishJobChecked(p, &ok);
}

PORT_RECORD* PortFinishJobChecked(PORT_RECORD* p, int* ok) {
  int labelsTaken = 0;
  return PortFinishJobCounted(p, ok, &labelsTaken);
}

PORT_RECORD* PortFinishJobCounted(PORT_RECORD* p, int* ok, int* labelsTaken) {
  *ok = 0;
  *labelsTaken = 0;
  if (!PortsValid(p)) return nullptr;
  PortFlushOutputBuffer(p);
  if (p->hostRecord && !p->error) {
    *ok = 1;
    *labelsTaken = -1;
    return p;
  }
  p->hostRecord = 0;
  p->driverValue[0] = p->driverValue[1] = 0;
  CloseDevice(p);
  *ok = p->error ? 0 : 1;
  *labelsTaken = p->labelsTaken;
  FreeRecord(p);
  return nullptr;
}

int PortNoteLabelEnd(PORT_RECORD* p) {
  if (!PortsValid(p)) return 0;
  p->labelEndAt = StreamPosition(p);
  p->labelEndNoted = true;
  return 1;
}

int PortMarkLabels(PORT_RECORD* p, int labels) {
  if (!PortsValid(p)) return 0;
  const long long end = p->labelEndNoted ? p->labelEndAt : StreamPosition(p);
  p->labelEndNoted = false;
  const int before = p->marks.empty() ? 0 : p->marks.back().labels;
  p->marks.push_back({end, before + std::max(labels, 0)});
  return 1;
}

int PortRelease(PORT_RECORD* p) {
  int labelsTaken = 0;
  return PortReleaseCounted(p, &labelsTaken);
}

int PortReleaseCounted(PORT_RECORD* p, int* labelsTaken) {
  *labelsTaken = 0;
  if (!PortsValid(p)) return 0;
  CloseDevice(p);
  *labelsTaken = p->labelsTaken;
  FreeRecord(p);
  return 1;
}

int PortReadData(PORT_RECORD* p, void* buffer, int count) {
  if (!PortsValid(p) || !HasDevice(p) || count <= 0) return 0;
  auto* out = static_cast<std::uint8_t*>(buffer);
  switch (p->type) {
    case PORT_Serial:
      return std::max(0, ComPortRead(Com(p), buffer, count));
    case PORT_Tcp: {
      std::lock_guard lock(gRingLock);
      int n = 0;
      for (int b; n < count && (b = RingBufferGetByte(&p->ring)) >= 0;) out[n++] = static_cast<std::uint8_t>(b);
      return n;
    }
    case PORT_Remote: {
      const ssize_t n = ::read(Fd(p), buffer, static_cast<std::size_t>(count));
      return n > 0 ? static_cast<int>(n) : 0;
    }
    case PORT_Usb:
      return UsbPortRead(p, buffer, count);
    default:
      return 0;
  }
}

int PortBytesWaiting(PORT_RECORD* p) {
  if (!PortsValid(p) || !HasDevice(p)) return 0;
  switch (p->type) {
    case PORT_Serial:
      return std::max(0, ComPortGetInQueue(Com(p)));
    case PORT_Tcp: {
      std::lock_guard lock(gRingLock);
      return p->ring.count;
    }
    case PORT_Usb:
      return UsbPortBytesWaiting(p);
    default:
      return 0;
  }
}

int PortSetErrorHandler(PORT_RECORD* p, PortErrorCallback callback, volatile int* abortFlag) {
  if (!PortsValid(p)) return 0;
  p->errorCallback = callback;
  p->callerAbort = abortFlag;
  return 1;
}

int PortSetHostRecord(PrnWord record, PORT_RECORD* p) {
  if (!PortsValid(p)) return 0;
  p->hostRecord = record;
  return 1;
}

int PortSetParams(PORT_RECORD* p, int readTimeoutMs, int shortTimeoutMs) {
  if (!PortsValid(p)) return 0;
  p->readTimeoutMs = readTimeoutMs;
  p->shortTimeoutMs = shortTimeoutMs;
  return 1;
}

int PortSetDriverValues(PORT_RECORD* p, std::intptr_t a, std::intptr_t b) {
  if (!PortsValid(p)) return 0;
  p->driverValue[0] = a;
  p->driverValue[1] = b;
  return 1;
}

int PortSetCallback(PORT_RECORD* p, PrnServerProc pServer) {
  if (!PortsValid(p)) return 0;
  p->pServer = pServer;
  return 1;
}

int PortSetCallbackWithData(PORT_RECORD* p, PrnServerExProc pServerEx, PrnWord object) {
  if (!PortsValid(p)) return 0;
  p->pServerEx = pServerEx;
  p->serverObject = object;
  return 1;
}

int PortSetDataCallback(PORT_RECORD* p, PortDataCallback callback, std::intptr_t user) {
  if (!PortsValid(p)) return 0;
  p->dataCallback = callback;
  p->dataUser = user;
  return 1;
}

int PortSetAbortFlag(PORT_RECORD* p, int value) {
  if (!PortsValid(p)) return 0;
  p->abort = value;
  if (p->type == PORT_Serial && p->device) ComPortSetAbortFlag(Com(p), &p->abort);
  if (p->type == PORT_Tcp && p->link) SafeSockHub_SetAbortFlag(p->link, value);
  if (p->type == PORT_Usb && value) UsbPortSignalAbort(p);
  return 1;
}

int PortGetType(const PORT_RECORD* p) { return PortsValid(p) ? p->type : 0; }
int PortInError(const PORT_RECORD* p) { return PortsValid(p) ? p->error : 0; }
PrnWord PortHostRecord(const PORT_RECORD* p) { return PortsValid(p) ? p->hostRecord : 0; }
const char* PortJobName(const PORT_RECORD* p) { return PortsValid(p) ? p->jobName : ""; }

int ShowCriticalError(const char* message, PORT_RECORD* p) {
  if (!PortsValid(p)) return 0;
  CopyText(p->message, sizeof p->message, message);
  const int retry = HostAsk({"CRITICALERROR", "Critical Error!", "Cannot write to device", p->message,
                             HostButtons::RetryCancel, kCriticalErrorSeconds}) > 0;
  if (p->callerAbort) *p->callerAbort = retry ? 0 : 1;
  return retry;
}

int IpLinkDataCallback(int event, const char* data, int length, std::intptr_t user) {
  auto* p = reinterpret_cast<PORT_RECORD*>(user);
  if (event == 0 || event == 1) return 1;
  if (event == 3) {
    if (PortsValid(p) && data && length > 0) TellNotReading(p, data[0] == '1');
    return 1;
  }
  if (event != 2 || !PortsValid(p)) return 0;
  {
    std::lock_guard lock(gRingLock);
    RingBufferPut(&p->ring, data, length);
  }
  SafeSockHub_DataProcessed(p->link);
  if (p->dataCallback) p->dataCallback(p->dataUser, length);
  return 0;
}
