// The labeller's state for the engine (sub-codes 182, 183 and 186): the status byte it
// answers to ENQ, and its alarm registers read as a foil summary and as one status value.
// The port is opened for the call when no job holds it, and closed again after it.
#include <optional>
#include <string>
#include <utility>

#include "PrinterDrivers/drvrs485/Rs485Driver.h"
#include "PrinterDrivers/drvrs485/Rs485JobFunctions.h"
#include "PrinterDrivers/drvrs485/Rs485PortCall.h"
#include "PrinterDrivers/drvrs485/Rs485Service.h"
#include "platform/trace/Clock.h"

namespace {

constexpr unsigned kStatusMs = 2000, kRegisterMs = 2000, kStepMs = 10;
constexpr std::size_t kRegisterReply = 80;
constexpr PrnWord kNoFoilCount = 32767;

// The status byte's codes, as the service commands number them (rs485service::StatusCode).
enum StatusByteCode : int {
  kOpenFailed = -1, kNoByte = -2, kWriteFailed = 0,
  kAckCode = 1, kNakCode = 2, kGsCode = 3, kSubCode = 4, kEmCode = 5, kWCode = 6, kSynCode = 7, kStxCode = 8, kFsCode = 9,
};
// What sub-code 182 answers.
enum PrinterStatus : int { kStatusReady = 0, kStatusSilent = 2, kStatusUnknown = -1 };

// The real line, also with "SI": the engine asks the labeller itself.
rs485::LineLink RealLine(Rs485State& z) {
  rs485::LineLink link = Rs485LineOf(z);
  link.simulate = false;
  return link;
}

// Runs `f` on the print port, opened for it when no job has it open; `failed` without a port.
template <class F>
int OnStatusPort(Rs485State& z, int failed, F&& f) {
  if (z.utilMode) return failed;
  return Rs485OnPort(z, {}, failed, std::forward<F>(f));
}

int StatusByte(Rs485State& z, unsigned timeoutMs) {
  rs485::LineLink link = RealLine(z);
  if (!link.twoWay) return kOpenFailed;
  if (!link.write(std::string(1, rs485::kEnq))) return kWriteFailed;
  const std::uint32_t start = plat::TickCount();
  for (;;) {
    char byte = 0;
    if (link.read(&byte, 1) == 1) return rs485service::StatusCode(static_cast<unsigned char>(byte));
    if (plat::TickCount() - start >= timeoutMs) return kNoByte;
    link.wait(kStepMs);
  }
}

// A register's reply line to ESC "?a0n" CR; nothing when none came.
std::optional<std::string> Register(Rs485State& z, int reg) {
  rs485::LineLink link = RealLine(z);
  const std::string command = std::string(1, rs485::kEsc) + "?a0" + char('0' + reg) + "\r";
  if (!link.write(command)) return std::nullopt;
  return rs485::ReadReplyLine(link, kRegisterReply, kRegisterMs);
}

bool IsRegister(const std::string& reply, int reg) {
  return reply.size() >= 6 && reply[0] == '0' && reply[1] == char('0' + reg);
}
// The flag of a reply by its name's position: 0 for "1000" up to 3 for "0001".
bool Flag(const std::string& reply, int place) { return reply[std::size_t(2 + place)] == '1'; }
constexpr int k1000 = 0, k0100 = 1, k0010 = 2, k0001 = 3;

// 1 when the foil is ending or gone, else 0; -1 without a reply.
int FoilSummary(Rs485State& z) {
  const std::optional<std::string> foil = Register(z, 1);
  if (!foil) return -1;
  if (IsRegister(*foil, 1) && (Flag(*foil, k0010) || Flag(*foil, k0001))) return 1;
  const std::optional<std::string> prealarm = Register(z, 3);
  if (!prealarm) return -1;
  return IsRegister(*prealarm, 3) && Flag(*prealarm, k1000) ? 1 : 0;
}

// The first active flag's value, registers 00 to 03 and flags "1000" to "0001" in turn.
int RegisterStatus(Rs485State& z) {
  constexpr int kValues[3][4] = {{6, 7, 1, 1}, {8, 1, 4, 3}, {9, 10, 1, 11}};
  int answer = 1;
  for (int reg = 0; reg < 3; ++reg) {
    const std::optional<std::string> reply = Register(z, reg);
    if (!reply) return answer;
    if (!IsRegister(*reply, reg)) continue;
    for (int place = k1000; place <= k0001; ++place)
      if (Flag(*reply, place)) return kValues[reg][place];
    answer = kValues[reg][k0001];
  }
  const std::optional<std::string> last = Register(z, 3);
  if (!last) return answer;
  if (IsRegister(*last, 3) && Flag(*last, k1000)) return 4;
  if (IsRegister(*last, 3) && Flag(*last, k0100)) return 6;
  return 1;
}

}  // namespace

PrnWord Rs485PrinterStatus(const PrinterFunctionCall& c) {
  Rs485State& z = State(c.session);
  return PrnWord(OnStatusPort(z, kStatusUnknown, [&] {
    const int code = StatusByte(z, kStatusMs);
    switch (code) {
      case kAckCode: case kNakCode: case kGsCode: case kSubCode: case kSynCode: case kStxCode: case kFsCode:
        return int(kStatusReady);
      case kEmCode: case kWCode:
        return FoilSummary(z) == 1 ? int(kStatusReady) : RegisterStatus(z);
      case kNoByte:
        return int(kStatusSilent);
      default:
        return int(kStatusUnknown);
    }
  }));
}

PrnWord Rs485FoilStatus(const PrinterFunctionCall& c) {
  Rs485State& z = State(c.session);
  return OnStatusPort(z, 0, [&] { return FoilSummary(z); }) == 1 ? 0 : kNoFoilCount;
}

PrnWord Rs485FoilLength(const PrinterFunctionCall&) { return kNoFoilCount; }
