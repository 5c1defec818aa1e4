#include "platform/serial/SerialPort.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <mutex>
#include <string>

#include "platform/event/MessagePump.h"
#include "platform/runtime/ThreadStop.h"
#include "platform/trace/Clock.h"

struct ComPort {
  int inQueue = 512;
  int outQueue = 65536;
  int fd = -1;
  unsigned lineSettings = 0;
  int flow = 0;
  bool open = false;
  int lineStatus = 0;
  volatile int* abortFlag = nullptr;
};

namespace {

std::mutex gTableLock;
std::array<ComPort*, kMaxComPorts> gTable{};

bool InTable(const ComPort* port) {
  if (!port) return false;
  std::lock_guard lock(gTableLock);
  for (ComPort* p : gTable)
    if (p == port) return true;
  return false;
}

constexpr int kBauds[] = {110, 150, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 128000};

// The caller's abort, or the stop of the job whose thread waits here.
bool Aborted(const ComPort* p) { return (p->abortFlag && *p->abortFlag) || plat::ThreadStopRaised(); }

// The standard rate's code where there is one; termios2 takes any other speed (128000).
tcflag_t StandardRate(int baud) {
  switch (baud) {
    case 110:
      return B110;
    case 150:
      return B150;
    case 300:
      return B300;
    case 600:
      return B600;
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    default:
      return BOTHER;
  }
}

bool SetLine(int fd, unsigned settings, int flow) {
  ComLineFlags line;
  if (!ComLineFor(settings, flow, &line)) return false;
  struct termios2 t {};
  if (ioctl(fd, TCGETS2, &t) != 0) return false;
  t.c_iflag = line.iflag;
  t.c_oflag = 0;
  t.c_lflag = 0;
  t.c_cflag = line.cflag;
  t.c_cc[VSTART] = 0x11;
  t.c_cc[VSTOP] = 0x13;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  t.c_ispeed = t.c_ospeed = line.speed;
  if (ioctl(fd, TCSETS2, &t) != 0) return false;
  int lines = TIOCM_DTR | TIOCM_RTS;
  ioctl(fd, TIOCMBIS, &lines);  // a pseudo-terminal has no modem lines
  return true;
}

}  // namespace

int BaudFromCode(unsigned code) { return code < 13 ? kBauds[code] : 0; }

int BaudCode(int baud) {
  for (int i = 0; i < 13; ++i)
    if (kBauds[i] == baud) return i;
  return -1;
}

bool ComLineFor(unsigned settings, int flow, ComLineFlags* out) {
  const int baud = BaudFromCode((settings >> 5) & 15);
  if (baud == 0 || !out) return false;
  ComLineFlags line;
  line.iflag = IGNBRK;
  line.cflag = CREAD | CLOCAL | StandardRate(baud);
  line.cflag |= (settings & 3) == 2 ? CS7 : CS8;
  if (settings & 4) line.cflag |= CSTOPB;
  switch ((settings >> 3) & 3) {
    case 1:
      line.cflag |= PARENB | PARODD;
      break;
    case 3:
      line.cflag |= PARENB;
      break;
    default:
      break;
  }
  if (flow == 1)
    line.iflag |= IXON | IXOFF;
  else if (flow == 2)
    line.cflag |= CRTSCTS;
  line.speed = static_cast<unsigned>(baud);
  *out = line;
  return true;
}

ComPort* ComPortCreate(int inQueue, int outQueue) {
  std::lock_guard lock(gTableLock);
  for (ComPort*& slot : gTable) {
    if (slot) continue;
    slot = new ComPort;
    slot->inQueue = inQueue;
    slot->outQueue = outQueue;
    return slot;
  }
  return nullptr;
}

int OpenComPort(ComPort* port, const char* device, unsigned lineSettings, int flow) {
  if (!InTable(port)) return COMPORT_NotInTable;
  if (port->open) return COMPORT_AlreadyOpen;
  if (!device || !*device) return COMPORT_Failed;
  const int fd = ::open(device, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return COMPORT_Failed;
  if (!SetLine(fd, lineSettings, flow)) {
    ::close(fd);
    return COMPORT_Failed;
  }
  port->fd = fd;
  port->lineSettings = lineSettings;
  port->flow = flow;
  port->open = true;
  port->lineStatus = 0;
  return 0;
}

int ComPortWrite(ComPort* port, const void* data, int length, unsigned portionLimitMs, int* taken) {
  if (taken) *taken = 0;
  if (!InTable(port)) return COMPORT_NotInTable;
  if (!port->open) return COMPORT_NotOpen;
  const auto* bytes = static_cast<const unsigned char*>(data);
  int done = 0;
  std::uint32_t waitingSince = plat::TickCount();
  while (done < length) {
    if (Aborted(port)) return COMPORT_Aborted;
    port->lineStatus = 0;
    const int portion = std::min(length - done, port->outQueue > 0 ? port->outQueue : 65536);
    const ssize_t n = ::write(port->fd, bytes + done, static_cast<std::size_t>(portion));
    if (n > 0) {
      done += static_cast<int>(n);
      if (taken) *taken = done;
      waitingSince = plat::TickCount();
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
      port->lineStatus = errno;
      return COMPORT_Failed;
    }
    if (plat::TickCount() - waitingSince >= portionLimitMs) {
      port->lineStatus = EAGAIN;  // the transmit queue stayed full
      return COMPORT_Failed;
    }
    pollfd p{port->fd, POLLOUT, 0};
    ::poll(&p, 1, 10);
    plat::DispatchPendingMessages();
  }
  return done;
}

int ComPortRead(ComPort* port, void* buffer, int count) {
  if (!InTable(port)) return COMPORT_NotInTable;
  if (!port->open) return COMPORT_NotOpen;
  const int waiting = ComPortGetInQueue(port);
  if (waiting <= 0 || count <= 0) return waiting < 0 ? waiting : 0;
  const ssize_t n = ::read(port->fd, buffer, static_cast<std::size_t>(std::min(waiting, count)));
  if (n < 0) {
    if (errno == EAGAIN) return 0;
    port->lineStatus = errno;
    return COMPORT_Failed;
  }
  return static_cast<int>(n);
}

int ComPortGetInQueue(ComPort* port) {
  if (!InTable(port)) return COMPORT_NotInTable;
  if (!port->open) return COMPORT_NotOpen;
  int n = 0;
  if (ioctl(port->fd, FIONREAD, &n) != 0) return 0;
  return n;
}

void ComPortFlush(ComPort* port, unsigned limitMs) {
  if (!InTable(port) || !port->open) return;
  const std::uint32_t since = plat::TickCount();
  for (;;) {
    int pending = 0;
    if (Aborted(port) || ioctl(port->fd, TIOCOUTQ, &pending) != 0 || pending == 0) break;
    if (plat::TickCount() - since >= limitMs) break;
    plat::WaitForMessages(10);
  }
  plat::WaitForMessages(10);
}

void ComPortSetAbortFlag(ComPort* port, volatile int* flag) {
  if (InTable(port)) port->abortFlag = flag;
}

void ComPortCloseHandle(ComPort* port) {
  if (!InTable(port) || !port->open) return;
  ::close(port->fd);
  port->fd = -1;
  port->open = false;
}

void ComPortClose(ComPort* port) {
  if (!InTable(port)) return;
  ComPortCloseHandle(port);
  std::lock_guard lock(gTableLock);
  for (ComPort*& slot : gTable)
    if (slot == port) slot = nullptr;
  delete port;
}

int ComPortFd(const ComPort* port) { return InTable(port) && port->open ? port->fd : -1; }

bool ComPortInTable(const ComPort* port) { return InTable(port); }

int ComPortLineError(const ComPort* port) { return InTable(port) ? port->lineStatus : 0; }
