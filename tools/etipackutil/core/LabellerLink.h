// The byte exchange with one labeller over a port the driver opened for the panel: ESC
// framed commands, answer lines up to CR, the readiness handshake and its single control
// bytes. Every read runs through one reader with a silence time-out, an overall deadline
// and the cancel flag the "Waiting..." window sets; empty reads dispatch window messages.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace etipack {

namespace ctl {
inline constexpr char kEnq = 0x05, kAck = 0x06, kStx = 0x02, kNak = 0x15, kGs = 0x1D, kSyn = 0x16, kEm = 0x19,
                      kFs = 0x1C, kEtb = 0x17, kEtx = 0x03, kEsc = 0x1B, kCr = 0x0D;
}

// The setup file's [CONFIG] timings, in milliseconds but the tries.
struct LinkTimings {
  unsigned delayBetweenCommands = 0;
  unsigned responseTimeout = 6000;
  unsigned dataTimeout = 500;
  unsigned statusDataTimeout = 3000;
  unsigned retry = 3;
  unsigned Tries() const { return retry ? retry : 1; }
};

// Where the bytes go: the driver's PortRead and PortWrite on the open port.
class PanelPort {
 public:
  virtual ~PanelPort() = default;
  virtual int Read(char* buffer, int size) = 0;  // bytes waiting, 0 when none
  virtual bool Write(std::string_view bytes) = 0;  // false when not all went out
};

// The readiness results: 0 ready, 1 busy, 3 waiting, 4 refused, 5 'W', 6 offline.
enum class Readiness { kReady = 0, kBusy = 1, kWaiting = 3, kRefused = 4, kWord = 5, kOffline = 6 };

class LabellerLink {
 public:
  // The "Waiting..." window the program shows while an exchange runs; tests leave it empty.
  struct WaitWindow {
    std::function<void()> open, close;
  };
  LabellerLink(PanelPort& port, const LinkTimings& timings, WaitWindow wait = {});

  // ESC, the text and CR LF in one write; false (and the link error mark) when the write fails.
  bool SendCommand(std::string_view text);
  bool SendBytes(std::string_view bytes);
  // One answer line without its CR; nothing when none came within `timeoutMs` of silence,
  // the overall deadline or a cancel.
  std::optional<std::string> ReadAnswerLine(unsigned timeoutMs, std::size_t size = 200);
  // Sends with the tries until an answer of `expected` characters comes.
  std::optional<std::string> ExchangeCommand(std::string_view text, std::size_t expected, unsigned timeoutMs);
  bool WakePrinter();
  Readiness CheckPrinterReady();
  // The readiness check with one more try; false when the labeller is not online.
  bool PreparePrinter();
  void FlushInput();
  // Reads and drops at most `count` bytes that are waiting now.
  void DiscardWaiting(int count);
  // Waits up to 1000 ms for `byte`; the last byte read, if any, in `last`.
  bool WaitForByte(char byte, char* last = nullptr);

  // The wait window's Cancel: every read and wait ends at its next turn.
  void Cancel() { aborted_ = true; }
  bool Silent() const { return silent_; }
  bool LinkError() const { return linkError_; }
  void ClearLinkError() { linkError_ = false; }
  const LinkTimings& Timings() const { return timings_; }
  void SetTimings(const LinkTimings& t) { timings_ = t; }

 private:
  class OwnWaitWindow;
  int ReadByte();  // -1 when none is waiting
  bool Expired(std::uint32_t start, unsigned timeoutMs) const;
  bool BudgetOver();
  static void Breathe();

  PanelPort& port_;
  LinkTimings timings_;
  WaitWindow wait_;
  bool waitOpen_ = false;
  bool aborted_ = false, silent_ = false, linkError_ = false;
  bool budgetOn_ = false, budgetExpired_ = false;
  std::uint32_t budgetStart_ = 0;
  unsigned budgetLength_ = 0;
};

}  // namespace etipack
