#include "PrinterDrivers/drvrs485/Rs485Service.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>

#include "PrinterDrivers/drvrs485/Rs485Driver.h"
#include "PrinterDrivers/drvrs485/Rs485PortCall.h"
#include "PrinterDrivers/drvrs485/porttable/PortNotices.h"
#include "platform/trace/Clock.h"

using namespace rs485service;

namespace {

constexpr unsigned kServiceStatusWaitMs = 6000, kServiceStepMs = 20, kServiceShortPauseMs = 200, kServiceLongPauseMs = 2000;
constexpr unsigned kCountReplyMs = 2000, kPanelReplyMs = 2000, kResetReplyMs = 3000, kResetStepPauseMs = 50;
constexpr std::size_t kServiceReplyChars = 80, kPanelReplyChars = 5, kResetReplyChars = 100;
constexpr std::size_t kServicePortChars = 199;
constexpr char kServiceEtb = 0x17;

struct ServiceCommand {
  Op op;
  const char* text;
  unsigned pauseMs;
};
constexpr ServiceCommand kServiceCommands[] = {
    {kR3, ">R3", kServiceLongPauseMs},   {kR5, ">R5", kServiceShortPauseMs},           {kR6, ">R6", kServiceShortPauseMs},
    {kR20, ">R20", kServiceShortPauseMs}, {kR21, ">R21", kServiceShortPauseMs},        {kMeasureLength, ">R0", kServiceShortPauseMs},
    {kCalibrateCell, ">R1", kServiceShortPauseMs},
};

// ESC, the text, CR: the service commands go without LF.
bool SendWithCr(rs485::LineLink& link, std::string_view text) {
  std::string line(1, rs485::kEsc);
  line.append(text);
  line += '\r';
  return link.write(line);
}

PrnWord ServiceWritten(rs485::LineLink& link, bool ok, unsigned pauseMs) {
  if (!ok) return kFailed;
  rs485::Pause(link, pauseMs);
  rs485::Drain(link);
  return kDone;
}

PrnWord ServiceStatus(rs485::LineLink& link) {
  if (!link.write(std::string_view(&rs485::kEnq, 1))) return kFailed;
  const std::uint32_t start = plat::TickCount();
  for (;;) {
    char c = 0;
    if (link.read(&c, 1) == 1) return StatusCode(static_cast<unsigned char>(c));
    if (link.Aborted() || plat::TickCount() - start >= kServiceStatusWaitMs) return kFailed;
    link.wait(kServiceStepMs);
  }
}

PrnWord ServiceCount(rs485::LineLink& link, const char* command) {
  if (!SendWithCr(link, command)) return kFailed;
  const std::optional<std::string> reply = rs485::ReadReplyLine(link, kServiceReplyChars, kCountReplyMs);
  if (!reply || reply->empty() || reply->size() > 9) return kFailed;
  for (char c : *reply)
    if (c < '0' || c > '9') return kFailed;
  return PrnWord(std::stol(*reply));
}

// The caller's text as it is; with a time-out its buffer takes the reply line, and any text
// or a CR in time counts as an answer.
PrnWord ServiceRawText(rs485::LineLink& link, unsigned timeoutMs, char* buffer) {
  if (!buffer) return kFailed;
  const std::string text(buffer, strnlen(buffer, kRawBufferBytes - 1));
  if (!link.write(text)) return kFailed;
  if (timeoutMs == 0) return ServiceWritten(link, true, kServiceShortPauseMs);
  std::memset(buffer, 0, kRawBufferBytes);
  std::size_t kept = 0;
  bool any = false;
  const std::uint32_t start = plat::TickCount();
  while (!link.Aborted() && plat::TickCount() - start < timeoutMs) {
    char c = 0;
    if (link.read(&c, 1) != 1) {
      link.wait(kServiceStepMs);
      continue;
    }
    any = true;
    if (c == '\r') break;
    if (kept + 1 < std::size_t(kRawBufferBytes)) buffer[kept++] = c;
  }
  return any ? kDone : kFailed;
}

PrnWord RunService(Rs485State& z, const PRNIO_RS485SERVICE& b) {
  rs485::LineLink link = Rs485LineOf(z);
  switch (b.operation) {
    case kStatus:
      return ServiceStatus(link);
    case kStop:
      return ServiceWritten(link, link.write(std::string_view(&kServiceEtb, 1)), kServiceShortPauseMs);
    case kResume:
      return ServiceWritten(link, link.write(std::string_view(&rs485::kGs, 1)), kServiceShortPauseMs);
    case kPrintedCount:
      return ServiceCount(link, "?n");
    case kToPrintCount:
      return ServiceCount(link, "?N");
    case kRawText:
      return ServiceRawText(link, unsigned(std::max<PrnWord>(b.value, 0)), FromPrnWord<char>(b.pointer));
    default:
      break;
  }
  for (const ServiceCommand& c : kServiceCommands)
    if (c.op == b.operation) return ServiceWritten(link, SendWithCr(link, c.text), c.pauseMs);
  return kFailed;
}

// The print side of the session for the call, the holder side put by.
struct SideFor {
  SideFor(Rs485State& z, bool util) : z_(z), util_(z.utilMode) { z.utilMode = util; }
  ~SideFor() { z_.utilMode = util_; }
  Rs485State& z_;
  bool util_;
};
struct PrintSide : SideFor {
  explicit PrintSide(Rs485State& z) : SideFor(z, false) {}
};
struct HolderSide : SideFor {
  explicit HolderSide(Rs485State& z) : SideFor(z, true) {}
};

std::string ServicePortText(const char* text) {
  if (!text) return {};
  const std::size_t n = strnlen(text, kServicePortChars + 1);
  if (n > kServicePortChars) return {};
  std::string name(text, n);
  for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

PrnWord Rs485ServiceOperation(Rs485State& z, const PRNIO_RS485SERVICE* block) {
  if (!block) return kFailed;
  const int op = block->operation;
  if (op == kNothing) return kDone;
  if (op == kOpenServicePort) {
    PrintSide side(z);
    const char* text = FromPrnWord<const char>(block->value);
    if (text && strnlen(text, kServicePortChars + 1) > kServicePortChars) return kFailed;
    z.servicePortName = ServicePortText(text);
    if (z.servicePortOpen) return kFailed;
    if (Rs485OpenPrintPortAs(z, z.servicePortName) != 1) return kFailed;
    z.servicePortOpen = true;
    return kDone;
  }
  if (op < kStatus || op > kRawText) return kFailed;
  // the program that holds its labeller's port through PortOpen on this session runs the
  // operation on that port: opening it again would ask that program to give it up
  if (z.util.registered && z.servicePortName.empty()) {
    HolderSide side(z);
    return RunService(z, *block);
  }
  PrintSide side(z);
  // a port open already (the service port, or a running job's) stays open afterwards
  return Rs485OnPort(z, z.servicePortName, op == kStatus ? kNoPort : kFailed, [&] { return RunService(z, *block); });
}

namespace {

// `f` on the port with the session's settings line read for service, as the panel does;
// false when the port does not open.
template <class F>
bool OnPanelPort(Rs485State& z, F&& f) {
  Rs485ApplySettings(z, true);
  return Rs485OnPort(z, {}, false, std::forward<F>(f));
}

}  // namespace

bool Rs485StopPrint(Rs485State& z) {
  PrintSide side(z);
  rs485::OpenPortTable table;
  if (std::optional<rs485::OpenPortEntry> held = table.Find(z.portName); held && !held->owner.notice.empty())
    return rs485::SendPortNotice(held->owner.notice, rs485::kNoticeStop);
  return OnPanelPort(z, [&] { return Rs485WriteRaw(z, std::string_view(&kServiceEtb, 1)); });
}

bool Rs485PanelCommand(Rs485State& z, const char* command) {
  PrintSide side(z);
  return OnPanelPort(z, [&] {
    rs485::LineLink link = Rs485LineOf(z);
    const bool ok = rs485::SendCommandLine(link, command);
    if (ok && link.twoWay) rs485::ReadReplyLine(link, kPanelReplyChars + 1, kPanelReplyMs);
    return ok;
  });
}

bool Rs485ResetSequence(Rs485State& z, const std::function<void(bool shown)>& showPanel) {
  PrintSide side(z);
  const bool opened = OnPanelPort(z, [&] {
    if (showPanel) showPanel(false);
    rs485::LineLink link = Rs485LineOf(z);
    struct Step {
      const char* text;
      bool reply;
      unsigned pauseMs;
      bool drain;
    };
    constexpr Step kSteps[] = {
        {">R25", true, kServiceShortPauseMs, true}, {">R3", true, 0, false},
        {">N000000", false, kResetStepPauseMs, false}, {"^6", false, kResetStepPauseMs, false},
        {"=13,0", false, kResetStepPauseMs, false},  {"/", false, kResetStepPauseMs, false},
        {">R3", true, 0, false},
    };
    for (const Step& s : kSteps) {
      if (!SendWithCr(link, s.text)) break;
      if (s.reply) rs485::ReadReplyLine(link, kResetReplyChars + 1, kResetReplyMs);
      rs485::Pause(link, s.pauseMs);
      if (s.drain) rs485::Drain(link);
    }
    return true;
  });
  if (opened && showPanel) showPanel(true);
  return opened;
}
