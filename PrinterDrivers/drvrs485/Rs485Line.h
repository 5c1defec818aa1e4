// The byte dialogue with the labeller: command lines, reply lines, queries with their tries,
// the ready handshake on ENQ, the alarm registers and the model query. It runs over any
// link that can write and read bytes, so the print path and the tests share it.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rs485 {

inline constexpr char kEsc = 0x1B, kEnq = 0x05, kAck = 0x06, kStx = 0x02, kNak = 0x15, kSyn = 0x16, kEm = 0x19,
                      kFs = 0x1C, kSub = 0x1A, kGs = 0x1D, kEtx = 0x03, kAlarmW = 'W';

enum class Ready : int { kReady = 0, kPrinting, kPaused, kWaitingSignal, kAlarmEm, kAlarmW, kNoAnswer };
enum class HandshakeMode : int { kJob = 0, kQuestion = 1, kShort = 2 };

struct LineLink {
  std::function<bool(std::string_view bytes)> write;  // all bytes taken
  std::function<int(char* buffer, int size)> read;    // what waits now, 0 when nothing
  std::function<void(unsigned ms)> wait;              // pumps the caller's messages meanwhile
  volatile int* abort = nullptr;                      // the user's cancel
  bool twoWay = true, simulate = false, noDelay = false, ownSerial = false;
  bool Aborted() const { return abort && *abort; }
};

// ESC, the text, CR LF.
bool SendCommandLine(LineLink& link, std::string_view text);
// Up to CR (not kept), at most size - 1 characters kept; nothing at the time-out or a cancel.
std::optional<std::string> ReadReplyLine(LineLink& link, std::size_t size, unsigned timeoutMs);
// The command sent up to `tries` times until a reply of one of the lengths comes; the
// canned reply on a simulated link, an empty text at once on a one-way link.
std::optional<std::string> Query(LineLink& link, std::string_view command, std::size_t length, std::size_t otherLength,
                                 unsigned timeoutMs, int tries);
std::optional<std::string> DefaultQuery(LineLink& link, std::string_view command, std::size_t length);
// Reads and drops what waits, in blocks of `block` bytes, pausing after each.
void Drain(LineLink& link, int block = 39);
// The pause of the line, skipped with "ND" and on links without pauses.
void Pause(LineLink& link, unsigned ms);

struct HandshakeState {
  bool firstOfJob = false;  // sends ">R4" first
  bool linkDead = false;    // no answer earlier in the job
  unsigned labelDelay = 0;  // "ZL", before the first check
  unsigned overallMs = 0;   // 0: twice the mode's time-out
};
// The ready check on ENQ. SUB and FS restart the wait for a byte, but the whole check ends
// at the overall deadline or the user's cancel with kNoAnswer.
Ready Handshake(LineLink& link, HandshakeMode mode, HandshakeState& state);
unsigned HandshakeTimeout(HandshakeMode mode, bool ownSerial);

// The first active alarm flag: register 0-3 and position 0 ("0001") to 3 ("1000"); none
// when no flag is set; nothing when a register cannot be read.
struct Alarm {
  int reg = -1, position = -1;
  bool Any() const { return reg >= 0; }
};
std::optional<Alarm> ReadAlarms(LineLink& link);
// The text number of an alarm: 510 + 10 x register + position.
inline int AlarmTextNumber(const Alarm& a) { return 510 + 10 * a.reg + a.position; }
// ESC ">a" register, flag mask.
std::string AlarmResetCommand(const Alarm& a);
// Shows each active alarm (ask: the text number, true for Retry) and resets it on Retry,
// until none is left; false when the user declines or the registers cannot be read.
bool AlarmCheck(LineLink& link, const std::function<bool(int textNumber)>& ask);

struct ModelAnswer {
  int width = 0, lengthMm = 0, dotsPer10mm = 0;
};
// The head, length and pitch the labeller reports; nothing when a query fails or a reply
// is not all digits after its echo.
std::optional<ModelAnswer> QueryModel(LineLink& link);
inline int DotsPer10mmOfPitch(int micrometres) { return micrometres ? (100000 / micrometres + 5) / 10 : 0; }

}  // namespace rs485

namespace rs485 {
// Clears the labeller's job: ">R25", then ">R3" when that answered, then ">N000000".
bool JobReset(LineLink& link);
}  // namespace rs485
