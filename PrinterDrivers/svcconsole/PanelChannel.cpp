#include "PrinterDrivers/svcconsole/PanelChannel.h"

#include <chrono>
#include <thread>

#include <QGuiApplication>

#include "platform/trace/Clock.h"

namespace svc {

namespace {

constexpr std::uint32_t kDrainSilenceMs = 100;
constexpr int kTextBytes = 300;

// The wait cursor while an interactive read runs.
class WaitCursor {
 public:
  explicit WaitCursor(bool show) : shown_(show && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (shown_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~WaitCursor() {
    if (shown_) QGuiApplication::restoreOverrideCursor();
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  bool shown_;
};

void Idle() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

}  // namespace

std::string PanelChannel::Text(int number) const {
  if (!callback_) return {};
  char buffer[kTextBytes] = {};
  panelio::TextRecord r{number, buffer, kTextBytes};
  if (callback_(context_, panelio::Text, &r) <= 0) return {};
  buffer[kTextBytes - 1] = 0;
  return buffer;
}

bool PanelChannel::Send(std::string_view bytes) const {
  if (!callback_ || bytes.empty()) return false;
  for (char c : bytes) {
    panelio::SendRecord r{&c, 1};
    if (callback_(context_, panelio::Send, &r) <= 0) return false;
  }
  return true;
}

int PanelChannel::ReceiveByte(char* byte) const {
  if (!callback_) return 0;
  panelio::ReceiveRecord r{byte, 1};
  return int(callback_(context_, panelio::Receive, &r));
}

std::string PanelChannel::ReadReply() {
  WaitCursor cursor(!quiet);
  lastReplyTooLong = false;
  std::string reply;
  const std::uint32_t start = plat::TickCount();
  std::uint32_t last = start;
  char opener = 0;
  while (true) {
    const std::uint32_t now = plat::TickCount();
    if (now - last > replyTimeoutMs) break;
    if (now - start > deadlineMs) return reply;
    char c = 0;
    if (ReceiveByte(&c) <= 0) {
      Idle();
      continue;
    }
    last = plat::TickCount();
    if (reply.size() >= maxReply) {
      // more than any reply the panel reads: the rest is thrown away with it
      lastReplyTooLong = true;
      Drain();
      return {};
    }
    reply += c;
    // the bracket that closes the reply's own opening one: a "}" inside an angle reply is data
    if (!opener && (c == '{' || c == '<')) opener = c;
    if ((c == '}' && opener != '<') || (c == '>' && opener != '{')) return reply;
    if (expectedLength && reply.size() >= expectedLength) return reply;
  }
  if (!quiet) Reopen();
  return reply;
}

void PanelChannel::Drain() {
  const std::uint32_t start = plat::TickCount();
  std::uint32_t last = start;
  while (plat::TickCount() - last <= kDrainSilenceMs && plat::TickCount() - start <= deadlineMs) {
    char c = 0;
    if (ReceiveByte(&c) > 0)
      last = plat::TickCount();
    else
      Idle();
  }
}

void PanelChannel::Reopen() const {
  if (callback_) callback_(context_, panelio::Reopen, nullptr);
}

std::string PanelChannel::PortName() const {
  if (!callback_) return {};
  char buffer[panelio::kPortNameSize] = {};
  callback_(context_, panelio::PortName, buffer);
  buffer[panelio::kPortNameSize - 1] = 0;
  return buffer;
}

void PanelChannel::Pause(std::uint32_t ms) {
  const std::uint32_t start = plat::TickCount();
  while (plat::TickCount() - start < ms) Idle();
}

}  // namespace svc
