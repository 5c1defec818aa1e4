// Serial links of ReaderLink: a listener thread per link hands received bytes to the host
// in blocks, each only after the host acknowledged the one before.
#include <poll.h>

#include <cstdio>

#include "modules/comm/ReaderLinkSession.h"
#include "platform/serial/SerialPort.h"

namespace {

// Nominal queue sizes of a reader's line.
constexpr int kInQueue = 2028, kOutQueue = 2048;
// The listener looks for data and for the stop flag this often.
constexpr int kPollMs = 10;
// A write portion the line does not take within this time fails the send.
constexpr unsigned kSendLimitMs = 30000;

void Listen(ReaderLinkSession* s) {
  s->started = true;
  const int fd = ComPortFd(s->line);
  while (!s->stop) {
    if (s->dataPending) {
      pollfd none{-1, 0, 0};
      ::poll(&none, 0, kPollMs);
      continue;
    }
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, kPollMs);
    if (ready <= 0) continue;
    const int n = ComPortRead(s->line, s->buffer, kReaderLinkBlockBytes);
    if (n < 0 || (n == 0 && (p.revents & (POLLHUP | POLLERR)))) {
      // the line is gone: say so once instead of spinning on it
      ReaderTrace(s, "Serial line error: listener ends");
      s->lost = true;
      CallHost(s, 1, "", 0);
      break;
    }
    if (n == 0) continue;
    s->dataPending = true;
    CallHost(s, 2, s->buffer, n);
  }
  s->ended = true;
}

}  // namespace

bool SerialLinkOpen(ReaderLinkSession* s, const std::string& device) {
  char text[64];
  std::snprintf(text, sizeof text, "Opening COM%d port", s->serialIndex);
  ReaderTrace(s, text);
  s->line = ComPortCreate(kInQueue, kOutQueue);
  if (!s->line) return false;
  if (OpenComPort(s->line, device.c_str(), s->lineSettings & 0xFFFF, static_cast<int>(s->lineSettings >> 16)) != 0) {
    ComPortClose(s->line);
    s->line = nullptr;
    return false;
  }
  s->stop = false;
  s->ended = false;
  s->started = false;
  s->dataPending = false;
  s->lost = false;
  try {
    s->listener = std::thread(Listen, s);
  } catch (...) {
    ComPortClose(s->line);
    s->line = nullptr;
    CallHost(s, 1, "", 0);
    return false;
  }
  while (!s->started) std::this_thread::yield();
  std::snprintf(text, sizeof text, "COM%d", s->serialIndex + 1);
  CallHost(s, 0, text, static_cast<int>(std::char_traits<char>::length(text)));
  return true;
}

bool SerialLinkSend(ReaderLinkSession* s, const char* data, int length) {
  return ComPortWrite(s->line, data, length, kSendLimitMs) == length;
}

void SerialLinkClose(ReaderLinkSession* s) {
  ComPortFlush(s->line, kSendLimitMs);
  s->stop = true;
  // The listener looks at the flag between polls of 10 ms; a host callback still running
  // on it is waited for, so that nothing of the session is used after it is gone.
  if (s->listener.joinable()) s->listener.join();
  ComPortClose(s->line);
  s->line = nullptr;
  if (!s->lost) CallHost(s, 1, "", 0);
}
