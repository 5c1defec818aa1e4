// The panel's one way to the printer and to the driver's texts: the driver's callback, with
// the reply reader every dialog uses. A read ends at the bracket that closes the reply's
// first one, at the expected length, after a silence of the reply time-out or at an overall
// deadline; a reply longer than the bound is refused rather than kept in part.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "PrinterDrivers/framework/codes/PanelIo.h"

namespace svc {

using PanelCallback = std::intptr_t (*)(void* context, int operation, void* record);

inline constexpr std::uint32_t kReplyTimeoutMs = 10000;
inline constexpr std::uint32_t kReplyDeadlineMs = 120000;
inline constexpr std::size_t kMaxReply = 4096;

class PanelChannel {
 public:
  PanelChannel(void* context, PanelCallback callback) : context_(context), callback_(callback) {}

  // The driver's text of the number; empty without a callback or a text.
  std::string Text(int number) const;
  // Byte by byte; false at the first refused byte (or without a callback).
  bool Send(std::string_view bytes) const;
  // One reply, or what came before the line fell silent; empty when it was longer than the
  // bound. A silence (not a deadline or a bound) has the driver reopen the port unless quiet.
  std::string ReadReply();
  // Discards input until the line has been silent for 100 ms (or the deadline passed).
  void Drain();
  void Reopen() const;
  std::string PortName() const;
  // Waits on the tick clock.
  static void Pause(std::uint32_t ms);

  std::uint32_t replyTimeoutMs = kReplyTimeoutMs;
  std::uint32_t deadlineMs = kReplyDeadlineMs;
  std::size_t expectedLength = 0;  // 0: up to the closing bracket
  std::size_t maxReply = kMaxReply;
  bool quiet = false;
  bool lastReplyTooLong = false;

 private:
  int ReceiveByte(char* byte) const;
  void* context_;
  PanelCallback callback_;
};

// Sets a channel's time-out (and quiet flag) for one scope.
class ScopedReplyTimeout {
 public:
  ScopedReplyTimeout(PanelChannel& c, std::uint32_t ms, bool quiet)
      : c_(c), ms_(c.replyTimeoutMs), quiet_(c.quiet) {
    c.replyTimeoutMs = ms;
    c.quiet = quiet;
  }
  ~ScopedReplyTimeout() {
    c_.replyTimeoutMs = ms_;
    c_.quiet = quiet_;
  }
  ScopedReplyTimeout(const ScopedReplyTimeout&) = delete;
  ScopedReplyTimeout& operator=(const ScopedReplyTimeout&) = delete;

 private:
  PanelChannel& c_;
  std::uint32_t ms_;
  bool quiet_;
};

}  // namespace svc
