// The coder's query exchanges: the line held around each, the start-up exchange, and the
// status reads the engine asks for (status, configuration, print count, ribbon reset), only
// on a port that answers; what the replies say is read by the reply parser.
#include <cctype>
#include <chrono>
#include <cstdio>
#include <string>

#include "PrinterDrivers/drvcoder/CoderDriver.h"
#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/shared/HostCallback.h"
#include "platform/event/Beep.h"
#include "platform/event/MessagePump.h"
#include "platform/ini/Profile.h"

namespace {

constexpr int kNoPort = -1, kNoAnswer = -2, kNoStatus = -3;
constexpr int kBusyLimitMs = 5000;
constexpr unsigned kBusyStepMs = 500;
constexpr unsigned kBeforeResetMs = 500, kAfterResetMs = 1000;
constexpr int kFullRibbonLength = 450;
constexpr int kShortFormSpeedRange = (32 << 8) | 2;
constexpr int kStatusMode = 0;
constexpr const char* kStatusDocument = "PrinterStatus";

bool UsableForStatus(const std::string& name) {
  std::string upper = name;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  const bool com = upper.size() > 3 && upper.compare(0, 3, "COM") == 0 && upper[3] >= '1' && upper[3] <= '9';
  return com || IsIpOrDevicePortName(upper.c_str());
}

// The port of a status exchange, left as it was found.
class StatusPort {
 public:
  explicit StatusPort(CoderState& z) : z_(z), wasOpen_(z.port.open) {
    z_.serviceMode = true;
    opened_ = wasOpen_ || z_.port.Open(z_.portName, kStatusDocument);
    if (opened_ && !wasOpen_) z_.link.NewJob();
  }
  ~StatusPort() {
    if (opened_ && !wasOpen_) z_.port.Close();
    z_.serviceMode = false;
  }
  bool StatusOpened() const { return opened_; }

 private:
  CoderState& z_;
  bool wasOpen_, opened_ = false;
};

std::function<bool(std::string_view)> Follower(CoderState& z) {
  return [&z](std::string_view q) { return CoderSendQuery(z, q); };
}

bool Replied(CoderState& z, int type) {
  if (ReadCoderReply(z.link, type, z.replies, Follower(z))) return true;
  z.replyOk = false;
  return false;
}

// The start-up exchange for the engine: its failure marks the coder as one of the long form.
bool Started(CoderState& z, int* result) {
  if (CoderStartPrinterSession(z, kStatusMode)) return true;
  *result = kNoAnswer;
  z.longConfigReply = true;
  return false;
}

int ReadForEngine(CoderState& z, const char* port, int* result, std::string_view query, int type) {
  if (port) z.portName = port;
  if (!UsableForStatus(z.portName)) {
    *result = kNoStatus;
    return 0;
  }
  StatusPort open(z);
  if (!open.StatusOpened()) {
    *result = kNoPort;
    return 0;
  }
  if (!Started(z, result)) return 0;
  if (!CoderQueryReply(z, query, type)) {
    *result = kNoStatus;
    return 0;
  }
  *result = 0;
  return 1;
}

}  // namespace

std::filesystem::path CoderFolderFile(const char* name) { return DriverModuleFile().parent_path() / name; }

bool CoderAcquireLine(CoderState& z) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(kBusyLimitMs);
  while (z.lineBusy) {
    if (Clock::now() >= deadline) return false;
    plat::WaitForMessages(kBusyStepMs);
  }
  z.lineBusy = true;
  return true;
}

void CoderReleaseLine(CoderState& z) { z.lineBusy = false; }

bool CoderSendQuery(CoderState& z, std::string_view text) {
  z.link.FlushInput();
  std::string bytes = "\x1B" + std::string(text);
  if (z.port.framedQueries) {
    char header[16];
    std::snprintf(header, sizeof header, "~0%06zu", bytes.size());
    bytes = header + bytes;
  }
  return z.link.PortWrite(bytes);
}

bool CoderQueryReply(CoderState& z, std::string_view query, int type) {
  if (!CoderAcquireLine(z)) return false;
  const bool read = CoderSendQuery(z, query) && Replied(z, type);
  CoderReleaseLine(z);
  return read;
}

bool CoderStartPrinterSession(CoderState& z, int mode) {
  // the ranges as the last exchange's form of the configuration reply reads them
  const CoderModelConstants model = CoderModelValues(z.settings);
  const bool longForm = z.replies.longForm;
  const int speedRange = longForm ? model.speedRange : kShortFormSpeedRange;
  z.replies.rangeSpeedMin = CoderSpeedToUser(speedRange & 0xFF, longForm);
  z.replies.rangeSpeedMax = CoderSpeedToUser(speedRange >> 8, longForm);
  z.replies.rangeDensityMin = CoderDensityToUser(model.densityRange & 0xFF, longForm);
  z.replies.rangeDensityMax = CoderDensityToUser(model.densityRange >> 8, longForm);
  // the service settings may say whether the coder moves continuously
  char value[8] = {};
  const std::string ini = CoderFolderFile("CoderSvc.ini").string();
  if (plat::GetPrivateProfileStringA("Printer", "ContinuousMotion", "\x01", value, sizeof value, ini.c_str()) &&
      value[0] != '\x01')
    z.replies.continuousMotion = std::string(value) == "1";
  if (!CoderAcquireLine(z)) return false;
  z.link.FlushInput();
  bool sent = false;
  if (z.port.framedQueries)
    sent = CoderSendQuery(z, "ZRC");
  else
    sent = z.link.PortWrite("\x1B") && z.link.PortWrite("ZRC");
  const int type = mode == kCoderReplyStart ? kCoderReplyStartQuiet : kCoderReplyStart;
  const bool read = sent && Replied(z, type);
  CoderReleaseLine(z);
  return read;
}

int CoderReadStatus(CoderState& z, const char* port, int* result) {
  return ReadForEngine(z, port, result, "ZRS", kCoderReplyStatus);
}

int CoderReadConfig(CoderState& z, const char* port, int* result) {
  if (!UsableForStatus(port ? std::string(port) : z.portName)) MessageBeep(0);
  return ReadForEngine(z, port, result, "ZRE", kCoderReplyLimits);
}

int CoderReadPrintCount(CoderState& z, int* value) {
  if (!z.port.Open(z.portName, kStatusDocument)) return 0;
  z.link.NewJob();
  const bool read = z.link.PortWrite("\x1BZRS") && Replied(z, kCoderReplyStatus);
  z.port.Close();
  if (read) *value = z.replies.printNumber;
  return read ? 1 : 0;
}

int CoderResetRibbonLength(CoderState& z, const char* port) {
  if (port) z.portName = port;
  if (!UsableForStatus(z.portName)) return 0;
  StatusPort open(z);
  if (!open.StatusOpened()) return 0;
  if (z.link.delay) z.link.delay(kBeforeResetMs);
  int result = 0;
  Started(z, &result);
  char length[16];
  std::snprintf(length, sizeof length, "ZL%04d", kFullRibbonLength);
  CoderQueryReply(z, "ZRE", kCoderReplyLimits);
  if (CoderAcquireLine(z)) {
    CoderSendQuery(z, length);
    CoderReleaseLine(z);
  }
  CoderQueryReply(z, "ZRE", kCoderReplyLimits);
  if (z.link.delay) z.link.delay(kAfterResetMs);
  return 1;
}

int CoderCountConfiguredPorts(CoderState& z, const std::vector<std::string>& drivers, std::vector<std::string>* ports) {
  PRNIO_SESSION* s = z.session;
  return CountConfiguredCoderPorts(
      drivers,
      [s](char* block) {
        return HasDriverHostCallback(s) ? CallDriverHostCallback(SRV_PrinterPorts, ToPrnWord(block), s) : 0;
      },
      ports);
}
