// The driver's side of its dialogs: each call loads RingDialogs.so from the driver's folder
// when it is first needed, and only where a host with a screen can show something.
#include "PrinterDrivers/drvautonics/RingDialogs.h"
#include "PrinterDrivers/drvautonics/RingDriver.h"
#include "PrinterDrivers/framework/DriverFrame.h"
#include "PrinterDrivers/framework/dialogs/DialogsModule.h"

namespace {

// The module's copy of the driver's classes reads the settings where the driver reads them.
template <class F>
F Entry(const char* name) {
  const auto use = reinterpret_cast<ringdialogs::UseSettingsFolder>(
      DriverDialogsEntry(ringdialogs::kModule, "RingDialogs_UseSettingsFolder"));
  if (!use) return nullptr;
  use(RingSettingsFolder().c_str());
  return reinterpret_cast<F>(DriverDialogsEntry(ringdialogs::kModule, name));
}

}  // namespace

PrnWord RingParamsRequest(RingState& z, const PRNIO_DRIVERPARAMS* record) {
  const auto request = Entry<ringdialogs::PagesRequest>("RingDialogs_PagesRequest");
  return request ? request(z, record) : 0;
}

void RingDropParamsPage(RingState& z) { DropDialogsPage(ringdialogs::kModule, "RingDialogs_PagesDrop", z); }

int RingShowDriverInfo(RingState& z) {
  if (!DriverHasScreen()) return 1;
  const auto show = Entry<ringdialogs::DriverInfo>("RingDialogs_DriverInfo");
  return show ? show(z) : 1;
}

int RingServicePanel(RingState& z, void* owner) {
  if (!RingHasServer(z) || !DriverHasScreen()) return 0;
  const auto panel = Entry<ringdialogs::ServicePanel>("RingDialogs_ServicePanel");
  return panel ? panel(z, owner) : 0;
}

void RingWaitWithProgress(const RingState& z, int steps, unsigned stepMs) {
  if (DriverHasScreen())
    if (const auto wait = Entry<ringdialogs::Wait>("RingDialogs_DelayWindowWait")) {
      wait(z, steps, stepMs);
      return;
    }
  for (int step = 1; step <= steps; ++step) DelayWithMessages(stepMs);
}
