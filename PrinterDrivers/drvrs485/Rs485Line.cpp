#include "PrinterDrivers/drvrs485/Rs485Line.h"

#include <algorithm>
#include <cstdio>

#include "platform/trace/Clock.h"

namespace rs485 {
namespace {

constexpr unsigned kDefaultQueryMs = 2000, kStepMs = 20, kDrainPauseMs = 200, kOtherBytePauseMs = 200;
constexpr unsigned kReadyQueryMs = 4000, kModelQueryMs = 10000, kAlarmResetPauseMs = 500;
constexpr int kDefaultTries = 3, kReadyTries = 5, kRegisters = 4, kPositions = 4;
constexpr const char* kMasks[kPositions] = {"0001", "0010", "0100", "1000"};

struct Canned {
  const char* command;
  const char* reply;
};
constexpr Canned kCanned[] = {
    {"\x1b>R4", "READY"},   {"\x1b>R25", "READY"},  {"\x1b>R3", "READY"},   {"\x1b?E", "100000"},
    {"\x1b?a00", "000000"}, {"\x1b?a01", "010000"}, {"\x1b?a02", "020000"}, {"\x1b?a03", "030000"},
    {"\x1b?q00", "000359"}, {"\x1b?q01", "010104"}, {"\x1b?q02", "020832"}, {"\x1b?q03", "030125"},
};

std::uint32_t Since(std::uint32_t start) { return plat::TickCount() - start; }

int ReadByte(LineLink& link) {
  char c = 0;
  return link.read(&c, 1) == 1 ? static_cast<unsigned char>(c) : -1;
}

bool AllDigits(std::string_view t) {
  if (t.empty()) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

namespace {
// The wait between two looks for a reply: a labeller that answers at once is heard within a
// millisecond, one that takes its time is looked at every step as before.
unsigned ReplyStep(unsigned waitedMs) { return waitedMs < kStepMs ? 1 : kStepMs; }
}  // namespace

bool SendCommandLine(LineLink& link, std::string_view text) {
  std::string line(1, kEsc);
  line.append(text);
  line += "\r\n";
  return link.write(line);
}

std::optional<std::string> ReadReplyLine(LineLink& link, std::size_t size, unsigned timeoutMs) {
  std::string line;
  const std::uint32_t start = plat::TickCount();
  for (;;) {
    if (link.Aborted()) return std::nullopt;
    const int c = ReadByte(link);
    if (c == '\r') return line;
    if (c >= 0) {
      if (line.size() + 1 < size) line += char(c);
      continue;
    }
    if (Since(start) >= timeoutMs) return std::nullopt;
    link.wait(ReplyStep(Since(start)));
  }
}

std::optional<std::string> Query(LineLink& link, std::string_view command, std::size_t length, std::size_t otherLength,
                                 unsigned timeoutMs, int tries) {
  std::string sent(1, kEsc);
  sent.append(command);
  for (int t = 0; t < tries; ++t) {
    if (!SendCommandLine(link, command)) return std::nullopt;
    if (link.simulate) {
      for (const Canned& c : kCanned)
        if (sent.starts_with(c.command)) return std::string(c.reply);
      return std::string();
    }
    if (!link.twoWay) return std::string();
    std::optional<std::string> reply = ReadReplyLine(link, 80, timeoutMs);
    if (!reply) return std::nullopt;
    if (reply->size() == length || reply->size() == otherLength) return reply;
  }
  return std::nullopt;
}

std::optional<std::string> DefaultQuery(LineLink& link, std::string_view command, std::size_t length) {
  return Query(link, command, length, 79, kDefaultQueryMs, kDefaultTries);
}

void Pause(LineLink& link, unsigned ms) {
  if (link.noDelay || !link.twoWay || ms == 0) return;
  const std::uint32_t start = plat::TickCount();
  while (!link.Aborted() && Since(start) < ms) link.wait(std::min(kStepMs, ms - Since(start)));
}

void Drain(LineLink& link, int block) {
  if (!link.twoWay || link.simulate) return;
  std::string buffer(std::size_t(block), '\0');
  while (link.read(buffer.data(), block) > 0) Pause(link, kDrainPauseMs);
}

unsigned HandshakeTimeout(HandshakeMode mode, bool ownSerial) {
  switch (mode) {
    case HandshakeMode::kJob:
      return 20000;
    case HandshakeMode::kQuestion:
      return 6000;
    case HandshakeMode::kShort:
      return ownSerial ? 1000 : 5000;
  }
  return 20000;
}

Ready Handshake(LineLink& link, HandshakeMode mode, HandshakeState& state) {
  if (state.linkDead) return Ready::kNoAnswer;
  if (!link.twoWay) return Ready::kReady;
  const unsigned timeout = HandshakeTimeout(mode, link.ownSerial);
  const unsigned overall = state.overallMs ? state.overallMs : 2 * timeout;
  if (state.firstOfJob) {
    state.firstOfJob = false;
    Drain(link);
    if (state.labelDelay) Pause(link, state.labelDelay);
    if (!Query(link, ">R4", 5, 1, kReadyQueryMs, kReadyTries)) return Ready::kNoAnswer;
  }
  const std::uint32_t begun = plat::TickCount();
  for (;;) {
    if (!link.write(std::string(1, kEnq))) return Ready::kNoAnswer;
    if (link.simulate) return Ready::kReady;
    std::uint32_t waitStart = plat::TickCount();
    int c = -1;
    for (;;) {
      if (link.Aborted()) return Ready::kNoAnswer;
      if (Since(begun) >= overall) return Ready::kNoAnswer;
      c = ReadByte(link);
      if (c >= 0) break;
      if (Since(waitStart) >= timeout) {
        state.linkDead = true;
        return Ready::kNoAnswer;
      }
      link.wait(ReplyStep(Since(waitStart)));
    }
    switch (c) {
      case kStx:
      case kNak:
        return Ready::kPrinting;
      case kAck:
        return Ready::kReady;
      case kSyn:
        return Ready::kWaitingSignal;
      case kEm:
        return Ready::kAlarmEm;
      case kGs:
        return Ready::kPaused;
      case kAlarmW:
        return Ready::kAlarmW;
      case kFs:
        if (!link.write(std::string(1, kFs))) return Ready::kNoAnswer;
        continue;
      case kSub:
        continue;
      default:
        if (Since(waitStart) >= timeout) return Ready::kNoAnswer;
        Pause(link, kOtherBytePauseMs);
        continue;
    }
  }
}

std::optional<Alarm> ReadAlarms(LineLink& link) {
  Alarm found;
  for (int reg = 0; reg < kRegisters; ++reg) {
    char command[8];
    std::snprintf(command, sizeof command, "?a%02d", reg);
    std::optional<std::string> reply = DefaultQuery(link, command, 6);
    if (!reply) return std::nullopt;
    if (reply->size() != 6 || (*reply)[0] != '0' || (*reply)[1] != char('0' + reg)) continue;
    // the flags are written "1000" "0100" "0010" "0001": position 0 is the last character
    for (int position = 0; position < kPositions; ++position)
      if ((*reply)[std::size_t(5 - position)] == '1') {
        found.reg = reg;
        found.position = position;
        return found;
      }
  }
  return found;
}

std::string AlarmResetCommand(const Alarm& a) {
  char command[16];
  std::snprintf(command, sizeof command, ">a%02d%s", a.reg, kMasks[a.position]);
  return command;
}

bool AlarmCheck(LineLink& link, const std::function<bool(int)>& ask) {
  for (;;) {
    std::optional<Alarm> alarm = ReadAlarms(link);
    if (!alarm) return false;
    if (!alarm->Any()) return true;
    if (!ask(AlarmTextNumber(*alarm))) return false;
    if (!SendCommandLine(link, AlarmResetCommand(*alarm))) return false;
    Pause(link, kAlarmResetPauseMs);
  }
}

std::optional<ModelAnswer> QueryModel(LineLink& link) {
  Drain(link, 49);
  auto number = [](const std::optional<std::string>& reply, std::string_view echo) -> std::optional<int> {
    if (!reply || !reply->starts_with(echo) || !AllDigits(reply->substr(2))) return std::nullopt;
    return std::stoi(reply->substr(2));
  };
  const std::optional<int> width = number(Query(link, "?q02", 6, 6, kModelQueryMs, kDefaultTries), "02");
  if (!width) return std::nullopt;
  const std::optional<int> length = number(DefaultQuery(link, "?q00", 6), "00");
  if (!length) return std::nullopt;
  const std::optional<int> pitch = number(DefaultQuery(link, "?q03", 6), "03");
  if (!pitch || *pitch == 0) return std::nullopt;
  return ModelAnswer{*width, *length, DotsPer10mmOfPitch(*pitch)};
}

}  // namespace rs485

namespace rs485 {

bool JobReset(LineLink& link) {
  constexpr unsigned kResetQueryMs = 10000, kResetPauseMs = 200;
  if (Query(link, ">R25", 5, 6, kResetQueryMs, 1)) {
    Pause(link, kResetPauseMs);
    Drain(link);
    Query(link, ">R3", 5, 6, kResetQueryMs, 1);
  } else {
    Pause(link, kResetPauseMs);
    Drain(link);
  }
  const bool sent = SendCommandLine(link, ">N000000");
  Pause(link, kResetPauseMs);
  Drain(link);
  return sent;
}

}  // namespace rs485
