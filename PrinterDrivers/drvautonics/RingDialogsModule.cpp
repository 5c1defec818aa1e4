// RingDialogs.so: the RING driver's pages, dialogs and progress window over Qt Widgets,
// loaded by the driver from its folder the first time one is shown. It holds its own copy
// of the driver's classes; the sessions it is handed stay the driver's.
#include "PrinterDrivers/drvautonics/RingDialogs.h"
#include "PrinterDrivers/drvautonics/RingDriver.h"
#include "platform/module/EntryGuard.h"
#include "platform/module/Export.h"

namespace {
constexpr const char* kName = "RingDialogs";
}  // namespace

// the driver's settings folder, which this copy of its classes did not start with
OVN_EXPORT void RingDialogs_UseSettingsFolder(const char* folder) {
  plat::GuardEntry(kName, __func__, [&] { SetRingSettingsFolder(folder ? folder : ""); });
}

OVN_EXPORT PrnWord RingDialogs_PagesRequest(RingState& z, const PRNIO_DRIVERPARAMS* record) {
  return plat::GuardEntry(kName, __func__, PrnWord(0), [&] { return RingPagesRequest(z, record); });
}

OVN_EXPORT void RingDialogs_PagesDrop(RingState& z) {
  plat::GuardEntry(kName, __func__, [&] { RingPagesDrop(z); });
}

OVN_EXPORT int RingDialogs_DriverInfo(RingState& z) {
  return plat::GuardEntry(kName, __func__, 1, [&] { return RingDriverInfoDialog(z); });
}

OVN_EXPORT int RingDialogs_ServicePanel(RingState& z, void* owner) {
  return plat::GuardEntry(kName, __func__, 0, [&] { return RingServicePanelDialog(z, owner); });
}

OVN_EXPORT void RingDialogs_DelayWindowWait(const RingState& z, int steps, unsigned stepMs) {
  plat::GuardEntry(kName, __func__, [&] { RingDelayWindowWait(z, steps, stepMs); });
}
