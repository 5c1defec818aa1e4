#include "tools/mzr/core/TicketLink.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/net/TcpConnect.h"
#include "platform/serial/RawLine.h"

namespace mzr {

namespace {

constexpr std::string_view kEnq = "\x05";
// The line's read ends once nothing more arrives for this long.
constexpr auto kReadGap = std::chrono::milliseconds(30);
constexpr auto kReadTotal = std::chrono::milliseconds(2000);

std::string LineText(const std::string& name, int baud) {
  return name + ": " + std::to_string(baud) + ", 8, N, 1";
}

}  // namespace

const std::vector<int>& SearchRates() {
  static const std::vector<int> rates{300,   600,   1200,   2400,   4800,   9600,   14400,  19200,
                                      38400, 57600, 115200, 128000, 230400, 256000, 460800, 921600};
  return rates;
}

TicketLink::TicketLink(Pause pause) : pause_(std::move(pause)) {
  if (!pause_) pause_ = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
}

TicketLink::~TicketLink() { Close(); }

void TicketLink::Debug(const std::string& line) {
  if (debug && onDebug) onDebug(line);
}

void TicketLink::History(bool sent, std::string text) {
  if (onHistory) onHistory(Entry{sent, std::move(text)});
}

bool TicketLink::OpenSerial(const SerialPortName& port, int baud) {
  Close();
  serial_ = plat::serial::RawLine::Open(port.device, baud);
  if (!serial_) {
    Debug("ERROR ! Open Port ");
    if (debug) status_ = "ERROR ! Open Port";
    return false;
  }
  serialName_ = port.name;
  status_ = LineText(port.name, baud);
  echo = true;
  return true;
}

bool TicketLink::TrySearchRate(int baud) {
  if (!serial_->SetRate(baud)) {
    Debug("ERROR ! Using DCB ");
    return false;
  }
  Debug("Ok ! Using DCB");
  pause_(1);
  ring_.Clear();
  Send("!C\r\n");
  Send(kEnq);
  const std::string got = serial_->ReadUntilQuiet(kReadGap, kReadTotal);
  return got.size() == 1;
}

bool TicketLink::DetectPrinter(const std::vector<SerialPortName>& candidates) {
  echo = false;
  Close();
  status_ = "MZR Not Connected !";
  firmware_.clear();
  bool found = false;
  for (const SerialPortName& port : candidates) {
    status_ = port.name;
    serial_ = plat::serial::RawLine::Open(port.device, 115200);
    if (!serial_) {
      Debug("ERROR ! Open Port ");
      continue;
    }
    for (int baud : SearchRates()) {
      // Rates the terminal layer has no setting for cannot be tried here.
      if (!plat::serial::RawLineRate(baud)) continue;
      if (TrySearchRate(baud)) {
        found = true;
        break;
      }
    }
    if (found) {
      serialName_ = port.name;
      break;
    }
    serial_.reset();
  }
  ring_.Clear();
  lastAnswer_.clear();
  if (!found) {
    echo = true;
    status_ = "MZR Not Found !";
    return false;
  }
  status_ = LineText(serialName_, serial_->Rate());
  Send("!U\r\n");
  pause_(100);
  PollAnswer();
  firmware_ = LastAnswerText();
  Debug("FW Ver. Command.");
  Debug("Bytes: " + std::to_string(lastAnswer_.size()));
  if (!serial_->SetCtsFlow(true)) {
    Debug("ERROR ! Using DCB ");
    serial_.reset();
    echo = true;
    status_ = "MZR Not Found !";
    return false;
  }
  echo = true;
  return true;
}

bool TicketLink::ConnectTcp(const std::string& host, int port, std::chrono::milliseconds wait) {
  if (IsTcp()) return true;
  Close();
  tcp_ = plat::ConnectTcpWithin(host, port, wait, true);
  if (tcp_ < 0) {
    History(false, "Connection closed by foreign host");
    return false;
  }
  status_ = host + ":" + std::to_string(port);
  const bool kept = echo;
  echo = false;
  Send("!U\r\n");
  echo = kept;
  pause_(100);
  PollAnswer();
  firmware_ = LastAnswerText();
  return true;
}

void TicketLink::Close() {
  serial_.reset();
  if (tcp_ >= 0) ::close(tcp_);
  tcp_ = -1;
  lastSendOk_ = false;
  status_ = "Port Closed";
  firmware_.clear();
}

bool TicketLink::Send(std::string_view bytes) {
  lastSent_.assign(bytes);
  std::size_t sent = 0;
  if (serial_) {
    sent = serial_->Write(bytes, sendDeadline);
    Debug("Bytes written: " + std::to_string(sent));
  } else if (tcp_ >= 0) {
    const auto until = std::chrono::steady_clock::now() + sendDeadline;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(tcp_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n > 0) {
        sent += std::size_t(n);
        continue;
      }
      if (n < 0 && errno != EAGAIN && errno != EINTR) break;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{tcp_, POLLOUT, 0};
      ::poll(&p, 1, int(left.count()));
    }
    lastSendOk_ = sent > 0;
  }
  if (sent == 0) return false;
  if (echo) History(true, SentText(bytes));
  return true;
}

void TicketLink::ReadSerialInput() {
  if (!serial_) return;
  for (char c : serial_->ReadUntilQuiet(kReadGap, kReadTotal))
    if (!ring_.Put(static_cast<std::uint8_t>(c))) Debug("PutRingFull");
}

void TicketLink::TakeTcpInput() {
  if (tcp_ < 0) return;
  for (;;) {
    char buffer[1024];
    const ssize_t n = ::recv(tcp_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      for (ssize_t i = 0; i < n; ++i)
        if (!ring_.Put(static_cast<std::uint8_t>(buffer[i]))) Debug("PutRingFull");
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    // The printer ended the connection (or it broke).
    ::close(tcp_);
    tcp_ = -1;
    lastSendOk_ = false;
    History(false, "Connection closed by foreign host");
    return;
  }
}

std::string TicketLink::PollAnswer() {
  ReadSerialInput();
  TakeTcpInput();
  const std::string bytes = ring_.TakeAll();
  if (bytes.empty()) return {};
  std::string text = AnswerText(bytes, mode, lastSent_);
  History(false, text);
  lastAnswer_ = bytes;
  return text;
}

bool TicketLink::LampOn() const { return serial_ ? serial_->Cts() : tcp_ >= 0 && lastSendOk_; }

}  // namespace mzr
