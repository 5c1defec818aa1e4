#include "testsupport/ticket/TicketPrinterPeer.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

namespace testsupport {

namespace {

int BaudOf(speed_t s) {
  switch (s) {
    case B300: return 300;
    case B600: return 600;
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    case B230400: return 230400;
    case B460800: return 460800;
    case B921600: return 921600;
    default: return 0;
  }
}

}  // namespace

TicketPrinterPeer::TicketPrinterPeer(Line line, int answersAtBaud) : line_(line), answersAt_(answersAtBaud) {
  if (line == Line::Pty) {
    pty_ = std::make_unique<PtyPair>();
    reader_ = std::thread([this] {
      while (!stop_) {
        const std::string got = pty_->Read(1, 20);
        if (!got.empty()) Take(got);
      }
    });
  } else {
    listener_ = std::make_unique<PeerListener>([this](std::string_view bytes) { Take(bytes); }, [] {});
  }
}

TicketPrinterPeer::~TicketPrinterPeer() {
  stop_ = true;
  if (reader_.joinable()) reader_.join();
  listener_.reset();
}

void TicketPrinterPeer::SetFirmware(std::string text) {
  std::lock_guard held(lock_);
  firmware_ = std::move(text);
}

void TicketPrinterPeer::SetParameterLines(std::vector<std::string> lines) {
  std::lock_guard held(lock_);
  parameters_ = std::move(lines);
}

void TicketPrinterPeer::SetStatus(unsigned char first, unsigned char second) {
  std::lock_guard held(lock_);
  status_[0] = first;
  status_[1] = second;
}

int TicketPrinterPeer::LineRate() const {
  if (line_ != Line::Pty) return answersAt_;
  // The rate the tool set on its side of the line, as `stty -a` there would show it.
  const int fd = ::open(pty_->TerminalPath().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 0;
  termios t{};
  const int rate = ::tcgetattr(fd, &t) == 0 ? BaudOf(::cfgetospeed(&t)) : 0;
  ::close(fd);
  return rate;
}

void TicketPrinterPeer::Answer(const std::string& bytes) {
  if (pty_) pty_->Write(bytes);
  if (listener_) listener_->Send(bytes);
}

void TicketPrinterPeer::Say(const std::string& bytes) { Answer(bytes); }

void TicketPrinterPeer::Hangup() {
  if (listener_) listener_->CloseAfter(0);
}

void TicketPrinterPeer::Take(std::string_view bytes) {
  std::vector<std::string> answers;
  {
    std::lock_guard held(lock_);
    received_.append(bytes);
    pending_.append(bytes);
    for (;;) {
      if (!pending_.empty() && pending_[0] == '\x05') {
        pending_.erase(0, 1);
        commands_.push_back("<ENQ>");
        const int rate = LineRate();
        enqRates_.push_back(rate);
        if (rate == answersAt_) answers.push_back("\x06");
        continue;
      }
      const std::size_t end = pending_.find("\r\n");
      if (end == std::string::npos) break;
      const std::string command = pending_.substr(0, end);
      pending_.erase(0, end + 2);
      // A loaded file's records are taken; its end record finishes the load.
      if (!command.empty() && command[0] == ':') {
        if (command == ":00000001FF" && loading_ != Loading::None) {
          if (loading_ == Loading::Firmware) answers.push_back(++firmwareLoads_ == 1 ? "MZR Boot ver1.07\r\n" : "Program stored\r\n");
          if (loading_ == Loading::Font) answers.push_back("Font 9\r\nProgram stored\r\n");
          loading_ = Loading::None;
        }
        continue;
      }
      commands_.push_back(command);
      if (command == "!U" && !firmware_.empty()) answers.push_back(firmware_);
      if (command == "!H G") {
        firmwareLoads_ = 0;
        answers.push_back("Erasing\r\nMemory Erased\r\n");
      }
      if (command == "!H F") loading_ = Loading::Firmware;
      if (command == "!H E") loading_ = Loading::Font;
      if (command == "!S G") answers.push_back(std::string{char(status_[0]), char(status_[1])});
      unsigned first = 0, count = 0;
      if (std::sscanf(command.c_str(), "!S P %u %u", &first, &count) == 2) {
        std::string lines;
        for (unsigned n = first; n < first + count && n >= 1 && n - 1 < parameters_.size(); ++n)
          lines += parameters_[n - 1] + "\r\n";
        answers.push_back(lines);
      }
    }
  }
  for (const std::string& a : answers) Answer(a);
}

std::string TicketPrinterPeer::Received() {
  std::lock_guard held(lock_);
  return received_;
}

std::vector<std::string> TicketPrinterPeer::Commands() {
  std::lock_guard held(lock_);
  return commands_;
}

std::vector<int> TicketPrinterPeer::EnqRates() {
  std::lock_guard held(lock_);
  return enqRates_;
}

}  // namespace testsupport
