#include "PrinterDrivers/drvautonics/RingService.h"

#include "PrinterDrivers/drvautonics/RingDriver.h"
#include "PrinterDrivers/drvautonics/RingTexts.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "platform/text/Codepage.h"

namespace {

std::string Utf8(const RingState& z, int id) { return plat::Utf16ToUtf8(RingLoadTextW(z.languageOffset, id)); }
std::string Tenths(int v) { return std::to_string(v / 10) + "." + std::to_string(v % 10); }

}  // namespace

int RingSendServiceCommand(RingState& z, const std::string& port, const char* document, const char* name,
                           int count, int first, const std::vector<std::string>& rest) {
  z.newFormat = true;
  if (!RingOpenJobPort(z, port.c_str(), document)) {
    const std::string text = Utf8(z, ringtext::kCannotOpenPort) + ": " + port;
    HostAsk({"RINGSERVICEPORT", Utf8(z, ringtext::kError), text, {}, HostButtons::Ok, 0});
    return 0;
  }
  RingSendCommand(z, name, count, first, rest);
  RingCloseJobPort(z);
  return 1;
}

int RingSendCalibration(RingState& z, RingServiceRecord& r) {
  if (!RingSendServiceCommand(z, z.servicePort, "Calib", "HPA", 2, r.hpLevel, {Tenths(r.hpLength)})) return 0;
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
