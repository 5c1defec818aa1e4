// Service operations (sub-code 185): cancel all, calibrate, reset.
#include <string>

#include "PrinterDrivers/drvzpl/ZplDriver.h"
#include "PrinterDrivers/framework/DriverEscapes.h"
#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/SessionPort.h"

namespace {

constexpr int kCancelAll = 5, kCalibrate = 12, kReset = 13;
constexpr unsigned kResetTimeoutMs = 15000;

}  // namespace

PrnWord ZplServiceOperation(PRNIO_SESSION* s, const PrnWord* record) {
  if (!record) return 0;
  ZplState& z = State(s);
  switch (int(record[0])) {
    case kCancelAll:
      // only to a port that is open: nothing else would take the command
      if (SessionPort(s)) {
        z.Control("JA");
        z.Flush();  // at once, inside a job too
      }
      return 1;
    case kCalibrate: {
      const char* text = FromPrnWord<const char>(record[2]);
      char word[64] = {}, port[260] = {};
      if (!text) return 1;
      const char* rest = ReadDriverToken(word, sizeof word, text);
      UpperText(word);
      if (std::string(word) != "CAL") return 1;
      ReadDriverToken(port, sizeof port, rest);
      if (PORT_RECORD* p = PortOpenDefault(port, "CaliBr", 1, nullptr, 0)) {
        PortWriteRaw(p, "~JC", 3);  // as it stands: the control prefix setting does not apply
        PortRelease(p);
      }
      return 1;
    }
    case kReset: {
      const char* name = FromPrnWord<const char>(record[1]);
      PORT_RECORD* p = name ? OpenOutputPort(name, "ResetPrinter", 1, nullptr, 0, kResetTimeoutMs) : nullptr;
      if (!p) return 0;
      if (s->port) ZplClosePort(s);
      s->port = ToPrnWord(p);
      return 1;
    }
    default:
      return 0;
  }
}
