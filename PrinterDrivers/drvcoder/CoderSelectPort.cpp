// SELECTPORT: the coder the service talks to, chosen among the ports of the driver's printers
// that a service exchange can use (COM ports, network addresses, device paths), each once.
#include <algorithm>
#include <string>
#include <vector>

#include "PrinterDrivers/drvcoder/CoderScreenTexts.h"
#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/dialogs/SelectPortDialog.h"
#include "platform/module/Export.h"

namespace {

constexpr std::size_t kLongestComName = 5, kLongestPortText = 279;

bool ServicePortName(const std::string& name) {
  const bool com = name.size() > 3 && name.size() <= kLongestComName && name.compare(0, 3, "COM") == 0 &&
                   std::all_of(name.begin() + 3, name.end(), [](char c) { return c >= '0' && c <= '9'; });
  return com || IsIpOrDevicePortName(name.c_str());
}

}  // namespace

// 1 with the chosen port, 0 when cancelled.
OVN_EXPORT int CoderDialogs_SelectPort(QWidget* parent, const std::vector<std::string>* ports, std::string* chosen) {
  if (!ports || !chosen) return 0;
  SelectPortForm form;
  form.title = CoderScreenText(IDS_SELECTPORT_HEADING);
  form.label = CoderScreenText(IDS_SELECTPORT_TXPRINTERPORT);
  form.ok = CoderScreenText(IDS_OK);
  form.cancel = CoderScreenText(IDS_QUIT);
  form.portsId = 1350;
  form.labelId = 1460;
  form.offered = ServicePortName;
  form.confirmSingle = true;
  form.longest = kLongestPortText;
  return RunSelectPortDialog(parent, form, *ports, chosen);
}
