#include "tools/etipackutil/core/LabellerLink.h"

#include <limits>

#include "platform/event/MessagePump.h"
#include "platform/trace/Clock.h"

namespace etipack {

// Opens the wait window unless one is open, and closes it on every way out when it did.
class LabellerLink::OwnWaitWindow {
 public:
  OwnWaitWindow(LabellerLink& link, bool wanted) : link_(link) {
    if (!wanted || link.waitOpen_) return;
    own_ = true;
    link.waitOpen_ = true;
    if (link.wait_.open) link.wait_.open();
  }
  ~OwnWaitWindow() {
    if (!own_) return;
    link_.waitOpen_ = false;
    if (link_.wait_.close) link_.wait_.close();
  }

 private:
  LabellerLink& link_;
  bool own_ = false;
};

LabellerLink::LabellerLink(PanelPort& port, const LinkTimings& timings, WaitWindow wait)
    : port_(port), timings_(timings), wait_(std::move(wait)) {}

void LabellerLink::Breathe() { plat::WaitForMessages(1); }

bool LabellerLink::Expired(std::uint32_t start, unsigned timeoutMs) const {
  return plat::TickCount() - start > timeoutMs;
}

bool LabellerLink::BudgetOver() {
  if (!budgetOn_ || !Expired(budgetStart_, budgetLength_)) return false;
  budgetExpired_ = true;
  return true;
}

int LabellerLink::ReadByte() {
  char c = 0;
  return port_.Read(&c, 1) == 1 ? static_cast<unsigned char>(c) : -1;
}

bool LabellerLink::SendBytes(std::string_view bytes) {
  if (port_.Write(bytes)) return true;
  linkError_ = true;
  return false;
}

bool LabellerLink::SendCommand(std::string_view text) {
  std::string frame(1, ctl::kEsc);
  frame += text;
  frame += "\r\n";
  return SendBytes(frame);
}

std::optional<std::string> LabellerLink::ReadAnswerLine(unsigned timeoutMs, std::size_t size) {
  std::string line;
  const std::uint32_t start = plat::TickCount();
  while (!aborted_) {
    const int c = ReadByte();
    if (c == ctl::kCr) return line;
    if (c >= 0) {
      // a line longer than the buffer keeps overwriting its last place
      if (size > 1 && line.size() >= size - 1) line.back() = char(c);
      else if (size > 1) line += char(c);
      continue;
    }
    Breathe();
    if (BudgetOver() || Expired(start, timeoutMs)) return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> LabellerLink::ExchangeCommand(std::string_view text, std::size_t expected,
                                                         unsigned timeoutMs) {
  aborted_ = false;
  OwnWaitWindow window(*this, timeoutMs >= 2);
  const unsigned tries = timings_.Tries();
  for (unsigned i = 0; i < tries; ++i) {
    if (!SendCommand(text)) return std::nullopt;
    if (timings_.delayBetweenCommands) plat::WaitForMessages(timings_.delayBetweenCommands);
    std::optional<std::string> line = ReadAnswerLine(timeoutMs / tries);
    if (!line) return std::nullopt;
    if (line->size() == expected) return line;
  }
  return std::nullopt;
}

bool LabellerLink::WakePrinter() {
  if (!SendBytes(std::string(1, ctl::kEnq))) return false;
  const std::uint32_t start = plat::TickCount();
  while (!aborted_) {
    if (ReadByte() >= 0) return true;
    Breathe();
    if (budgetOn_ ? BudgetOver() : Expired(start, 5000)) return false;
  }
  return false;
}

Readiness LabellerLink::CheckPrinterReady() {
  FlushInput();
  silent_ = false;
  aborted_ = false;
  OwnWaitWindow window(*this, timings_.responseTimeout >= 2);
  if (!WakePrinter()) {
    silent_ = true;
    return Readiness::kOffline;
  }
  ExchangeCommand(">R4", 6, budgetOn_ ? std::numeric_limits<std::uint32_t>::max() : timings_.responseTimeout);
  Readiness result = Readiness::kOffline;
  if (SendBytes(std::string(1, ctl::kEnq))) {
    const std::uint32_t begun = plat::TickCount();
    std::uint32_t last = begun;
    // a labeller that keeps sending FS (or anything but an answer) ends at this deadline
    const unsigned overall = 2 * timings_.responseTimeout;
    bool decided = false;
    while (!decided && !aborted_) {
      const int c = ReadByte();
      if (c < 0) {
        Breathe();
        if (Expired(last, timings_.responseTimeout) || Expired(begun, overall)) break;
        continue;
      }
      last = plat::TickCount();
      decided = true;
      switch (c) {
        case ctl::kAck:
          return Readiness::kReady;
        case ctl::kStx: case ctl::kNak: case ctl::kGs: result = Readiness::kBusy; break;
        case ctl::kSyn: result = Readiness::kWaiting; break;
        case ctl::kEm: result = Readiness::kRefused; break;
        case 'W': result = Readiness::kWord; break;
        case ctl::kFs:
          decided = false;
          if (!SendBytes(std::string{ctl::kFs, ctl::kEnq})) return Readiness::kOffline;
          break;
        default:
          decided = false;
          if (!SendBytes(std::string(1, ctl::kEnq))) return Readiness::kOffline;
          break;
      }
      if (Expired(begun, overall)) break;
    }
  }
  SendBytes(std::string(1, ctl::kStx));
  return result;
}

bool LabellerLink::PreparePrinter() {
  budgetOn_ = true;
  budgetExpired_ = false;
  budgetStart_ = plat::TickCount();
  budgetLength_ = timings_.responseTimeout;
  bool online = false;
  for (int attempt = 0; attempt < 2 && !online; ++attempt) {
    online = CheckPrinterReady() != Readiness::kOffline;
    if (aborted_ || budgetExpired_ || linkError_) break;
  }
  budgetOn_ = false;
  return online;
}

void LabellerLink::FlushInput() {
  char drop[39];
  while (port_.Read(drop, int(sizeof drop)) > 0) plat::WaitForMessages(200);
}

void LabellerLink::DiscardWaiting(int count) {
  std::string drop(std::size_t(count > 0 ? count : 0), '\0');
  if (count > 0) port_.Read(drop.data(), count);
}

bool LabellerLink::WaitForByte(char byte, char* last) {
  const std::uint32_t start = plat::TickCount();
  while (!aborted_ && !Expired(start, 1000)) {
    const int c = ReadByte();
    if (c >= 0) {
      if (last) *last = char(c);
      if (char(c) == byte) return true;
      continue;
    }
    Breathe();
  }
  return false;
}

}  // namespace etipack
