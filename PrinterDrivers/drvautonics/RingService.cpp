#include "PrinterDrivers/drvautonics/RingService.h"

#include "PrinterDrivers/drvautonics/RingDriver.h"
#include "PrinterDrivers/drvautonics/RingTexts.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "platform/text/Codepage.h"

namespace {

std::string Utf8(const RingState& z, int id) { return plat::Utf16ToUtf8(RingLoadTextW(z.languageOffset, id)); }

}  // namespace

int RingSendServiceCommand(RingState& z, const std::string& port, const char* document, const char* name,
                           int count, int first, const std::vector<std::string>& rest) {
  z.newFormat = true;
  // a command of its own: an earlier job's failed write does not silence it, and one that
  // did not reach the port is not reported as sent
  ResetDriverOutput(&z.out);
  bool sent = RingOpenJobPort(z, port.c_str(), document);
  if (sent) {
    sent = RingSendCommand(z, name, count, first, rest) > 0;
    sent = RingCloseJobPort(z) && sent && !z.Failed();
  }
  if (!sent) {
    const std::string text = Utf8(z, ringtext::kCannotOpenPort) + ": " + port;
    HostAsk({"RINGSERVICEPORT", Utf8(z, ringtext::kError), text, {}, HostButtons::Ok, 0});
    return 0;
  }
  return 1;
}

int RingSendCalibration(RingState& z, RingServiceRecord& r) {
  if (!RingSendServiceCommand(z, z.servicePort, "Calib", "HPA", 2, r.hpLevel, {RingTenthsText(r.hpLength)})) return 0;
  r.changed = 1;
  return 1;
}

int RingSendComSetup(RingState& z, RingServiceRecord& r) {
  if (!RingSendServiceCommand(z, z.servicePort, "ComSetup", "SRS", 5, r.speed,
                              {std::to_string(r.parity), std::to_string(r.stopBits), std::to_string(r.dataLength),
                               std::to_string(r.control)}))
    return 0;
  r.changed = 1;
  return 1;
}

int RingSendLabelType(RingState& z, RingServiceRecord& r) {
  if (!RingSendServiceCommand(z, z.servicePort, "ComSetup", "MDU", 2, r.labelType, {r.labelSkip ? "1" : "2"}))
    return 0;
  r.changed = 1;
  return 1;
}
