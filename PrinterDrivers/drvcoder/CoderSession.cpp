// The coder session's settings, words and job port: the driver's own serial link for a COM
// port (the configured COMn map), else the frame's port (files, devices, network addresses,
// spooler queues as raw jobs).
#include <poll.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "PrinterDrivers/drvcoder/CoderDriver.h"
#include "PrinterDrivers/drvcoder/CoderTextIds.h"
#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "platform/WinMath.h"
#include "platform/event/Beep.h"
#include "platform/event/MessagePump.h"
#include "platform/ini/Profile.h"
#include "platform/serial/SerialPort.h"
#include "PrinterDrivers/shared/HostCallback.h"

namespace {

constexpr int kSerialInQueue = 512, kSerialOutQueue = 1024;
constexpr int kSerialReadMs = 500, kPortReadMs = 10000;
constexpr unsigned kPumpSliceMs = 5;
constexpr std::size_t kWritePiece = 32 * 1024;  // the frame's writes count in int
constexpr const char* kDefaultLine = "9600,n,8,1";
constexpr std::size_t kSettingChars = 200;
constexpr tagTEXTTABLE kCoderTextRows[] = {CODER_TEXTS(DRIVER_TEXT_ROW) drvutil::kDriverTextsEnd};

std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

constexpr int kShiftRecordWords = 5, kShiftRecords = 6, kShiftNameBytes = 8;
constexpr std::size_t kNamesBlock = 500, kNamesFrom = 20, kNameUnits = 20, kSelectorAt = 16, kParameterUnits = 8;
constexpr int kErrorCodes = 19;

// The COM port inside a name ("COM2", "COM2:"), or empty.
std::string SerialLinkName(const std::string& upper) {
  const std::size_t at = upper.find("COM");
  if (at == std::string::npos) return {};
  std::string rest = upper.substr(at);
  if (!rest.empty() && rest.back() == ':') rest.pop_back();
  return IsComPortNumberName(rest.c_str()) ? rest : std::string();
}

// The service settings' line of a COM port when they override the port map: section named
// like the port, OverRideWinSettings above 0 and a valid mode text in Setting.
bool ServiceLineSettings(const std::string& com, unsigned* line, int* flow) {
  const std::string ini = CoderFolderFile("CoderSvc.ini").string();
  if (plat::GetPrivateProfileIntA(com.c_str(), "OverRideWinSettings", 0, ini.c_str()) <= 0) return false;
  char setting[kSettingChars + 1] = {};
  plat::GetPrivateProfileStringA(com.c_str(), "Setting", "", setting, sizeof setting, ini.c_str());
  return setting[0] && ParsePortName(setting, line, flow);
}

bool OpenSerialLink(CoderPort& p, const std::string& com) {
  unsigned line = 0;
  int flow = 0;
  if (!ServiceLineSettings(com, &line, &flow) && !ParseComPortName(com.c_str(), nullptr, &line, &flow))
    ParsePortName(kDefaultLine, &line, &flow);
  ComPort* c = ComPortCreate(kSerialInQueue, kSerialOutQueue);
  if (!c) return false;
  const std::string device = PortDevicePath(com.c_str());
  if (device.empty() || OpenComPort(c, device.c_str(), line, flow) != 0) {
    ComPortClose(c);
    return false;
  }
  p.serial = c;
  return true;
}

}  // namespace

CoderState::CoderState() {
  ParseCoderParams("", settings);
  link.line = &port;
  link.settings = &settings;
  link.delay = &DelayWithMessages;
}

void CoderLoadTexts(CoderState& z) {
  if (z.texts.Loaded()) return;
  // label.ini beside the module names the language; a file without it gives English
  z.texts = drvutil::DriverTexts(DriverModuleFile().parent_path(), "DrvCoder", kCoderTextRows, "DrvCoderDriver");
}

std::string CoderText(const CoderState& z, int number) {
  CoderLoadTexts(const_cast<CoderState&>(z));
  return z.texts.Text(number);
}

std::string CoderErrorText(const CoderState& z, int code) {
  return CoderText(z, code >= 0 && code < kErrorCodes ? IDS_ERROR00 + code : IDS_ERRORUNKNOWN);
}

CoderDateHost CoderDateHostOf(CoderState& z) {
  CoderDateHost h;
  PRNIO_SESSION* s = z.session;
  if (!HasDriverHostCallback(s)) return h;
  h.weekRule = [s] { return CallDriverHostCallback(SRV_WorkspaceFlag, 0, s) != 0; };
  h.dayCodes = [s] {
    char codes[16] = {};
    CallDriverHostCallback(SRV_DayCodes, ToPrnWord(codes), s);
    return std::string(codes, strnlen(codes, 7));
  };
  h.weekdayInitials = [s](std::string_view parameter) {
    std::vector<char> block(kNamesBlock, 0);
    auto* wide = reinterpret_cast<char16_t*>(block.data());
    for (std::size_t i = 0; i < parameter.size() && i < kParameterUnits - 1; ++i)
      wide[i] = char16_t(static_cast<unsigned char>(parameter[i]));
    std::int32_t selector = 0;
    std::memcpy(block.data() + kSelectorAt, &selector, sizeof selector);
    CallDriverHostCallback(SRV_SpecialNames, ToPrnWord(block.data()), s);
    std::string initials;
    for (std::size_t day = 0; day < 7; ++day) {
      char16_t first = 0;
      std::memcpy(&first, block.data() + kNamesFrom + day * kNameUnits * 2, sizeof first);
      initials += char(std::toupper(first & 0xFF));
    }
    return initials;
  };
  h.shiftCodes = [s] {
    std::int32_t block[1 + kShiftRecords * kShiftRecordWords + 1] = {};
    CallDriverHostCallback(SRV_ShiftCodes, ToPrnWord(block), s);
    std::string codes;
    const int count = std::clamp(block[0], 0, kShiftRecords);
    for (int i = 0; i < count; ++i) {
      const std::int32_t* record = block + 1 + i * kShiftRecordWords;
      char start[8];
      std::snprintf(start, sizeof start, "%02d%02d", int(record[0]), int(record[1]));
      std::string name(reinterpret_cast<const char*>(record + 2), kShiftNameBytes);
      name = name.substr(0, strnlen(name.c_str(), kShiftNameBytes));
      name.resize(kShiftNameBytes, ' ');
      codes += start + name;
    }
    return codes;
  };
  return h;
}

void CoderApplyParams(CoderState& z) {
  if (ParseCoderParams(z.parameterText, z.settings)) return;
  MessageBeep(0);
  HostAsk({"CODERPARAMETERS", CoderText(z, IDS_CODER_DRIVER_CAPTION), CoderText(z, IDS_CODER_BAD_PARAMETERS),
           z.parameterText, HostButtons::Ok, 0});
}

int CoderToDots(const CoderState& z, int units) { return plat::MulDiv(units, z.settings.dotsPerCmX, 100); }

bool CoderPort::Open(const std::string& name, const std::string& document) {
  Close();
  PRNIO_SESSION* s = z_.session;
  const std::string upper = Upper(name);
  bidirectional = false;
  if (!z_.settings.spooler || z_.serviceSession) {
    if (const std::string com = SerialLinkName(upper); !com.empty()) {
      if (!OpenSerialLink(*this, com)) return false;
      ComPortSetAbortFlag(serial, &z_.link.cancelled);
      bidirectional = open = true;
      return true;
    }
  }
  bidirectional = IsIpOrDevicePortName(upper.c_str());
  // a file path keeps its case
  if (!SessionOpenJobPort(s, name.c_str(), document.c_str())) return false;
  PORT_RECORD* port = SessionPort(s);
  PortSetErrorHandler(port, &ShowCriticalError, &z_.link.cancelled);
  framedQueries = false;
  if (z_.serviceSession)
    framedQueries = z_.settings.modelClass == kClassNg ? bidirectional && !z_.settings.noHeaders : z_.settings.headers;
  if (PortInError(port) || !PortStartPage(port)) {
    SessionEndPortJob(s);
    return false;
  }
  open = true;
  return true;
}

void CoderPort::Close() {
  if (!open) return;
  open = false;
  if (serial) {
    ComPortFlush(serial);
    ComPortClose(serial);
    serial = nullptr;
    return;
  }
  if (PORT_RECORD* p = SessionPort(z_.session); p && !PortInError(p)) PortEndSpoolerPage(p);
  SessionEndPortJob(z_.session);
}

std::size_t CoderPort::Write(const char* bytes, std::size_t count) {
  if (!open) return 0;
  std::size_t done = 0;
  while (done < count) {
    const int piece = int(std::min(count - done, kWritePiece));
    int taken = 0;
    if (serial && z_.sendingBitmap && !z_.settings.fastBitmap) {
      // a picture's rows go to the serial line one byte at a time unless "FBM" is set
      for (int i = 0; i < piece; ++i)
        if (ComPortWrite(serial, bytes + done + i, 1) != 1) return 0;
      taken = piece;
    } else if (serial) {
      const int n = ComPortWrite(serial, bytes + done, piece, kComPortionLimitMs, &taken);
      if (n != piece) return done + std::size_t(std::max(taken, 0));
    } else {
      taken = SessionWritePort(bytes + done, piece, z_.session);
      if (taken != piece) return done;
    }
    done += std::size_t(piece);
  }
  return done;
}

int CoderPort::ReadByte(int timeoutMs) {
  if (!open) return -1;
  using Clock = std::chrono::steady_clock;
  const int limit = timeoutMs > 0 ? timeoutMs : serial ? kSerialReadMs : kPortReadMs;
  const auto deadline = Clock::now() + std::chrono::milliseconds(limit);
  unsigned char b = 0;
  if (serial) {
    // the serial link waits on its line without the message pump
    for (;;) {
      if (ComPortRead(serial, &b, 1) == 1) return b;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return -1;
      pollfd fd{ComPortFd(serial), POLLIN, 0};
      ::poll(&fd, 1, int(left));
    }
  }
  PORT_RECORD* p = SessionPort(z_.session);
  if (!p) return -1;
  PortFlushOutputBuffer(p);
  for (;;) {
    if (PortReadData(p, &b, 1) == 1) return b;
    if (Clock::now() >= deadline) return -1;
    plat::WaitForMessages(kPumpSliceMs);
  }
}

bool CoderOpenJobPort(CoderState& z, const std::string& name, const std::string& document) {
  if (z.link.BatchActive()) {
    // a batch only notes the job's port; its formats go out together
    z.link.RecordBatchPort(Upper(name), document);
    return true;
  }
  return z.port.Open(name, document);
}

void CoderCloseJobPort(CoderState& z) { z.port.Close(); }
