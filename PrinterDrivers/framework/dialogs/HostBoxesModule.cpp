// DriverBoxes.so: the host's questions as boxes on the screen, loaded by a driver the first
// time it shows one.
#include "PrinterDrivers/framework/dialogs/HostScreen.h"
#include "platform/module/EntryGuard.h"
#include "platform/module/Export.h"

OVN_EXPORT int DriverBoxes_Ask(const HostQuestion& question) {
  return plat::GuardEntry("DriverBoxes", __func__, 0, [&] { return ShowHostQuestion(question); });
}
