// SELECTPORT: the printer the service panel talks to, chosen among the driver's printers.
#include <string>
#include <vector>

#include "PrinterDrivers/drvze4000/Ze4000ScreenTexts.h"
#include "PrinterDrivers/framework/dialogs/SelectPortDialog.h"
#include "platform/module/Export.h"

// 1 with the chosen port, 0 when cancelled.
OVN_EXPORT int Ze4000Dialogs_SelectPort(QWidget* parent, const std::vector<std::string>* ports, std::string* chosen) {
  if (!ports || !chosen) return 0;
  SelectPortForm form;
  form.title = Ze4000ScreenText(IDS_SELECTPORT_HEADING);
  form.label = Ze4000ScreenText(IDS_SELECTPORT_TXPRINTERPORT);
  form.ok = Ze4000ScreenText(IDS_OK);
  form.cancel = Ze4000ScreenText(IDS_CANCEL);
  form.portsId = 101;
  form.labelId = 102;
  return RunSelectPortDialog(parent, form, *ports, chosen);
}
