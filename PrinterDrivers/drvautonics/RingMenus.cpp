// The host's set-up lists and menu items the RING driver fills: media and print-mode lists
// of the printers that take them, and the service item of the printers with a panel.
#include <initializer_list>

#include "PrinterDrivers/drvautonics/RingDriver.h"
#include "PrinterDrivers/drvautonics/RingTexts.h"
#include "PrinterDrivers/framework/dialogs/DriverMenu.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowWords.h"

namespace {

// The entries in the session's language.
PrnWord FillList(const RingState& z, PrnWord word, std::initializer_list<int> texts) {
  IDriverList* list = DriverWindowOf<IDriverList>(word);
  if (!list) return 0;
  list->Clear();
  for (int id : texts) list->Add(RingLoadTextW(z.languageOffset, id), 0);
  return -1;
}

}  // namespace

PrnWord RingMediaList(const RingState& z, PrnWord list) { return FillList(z, list, {1000, 1001, 1002}); }
PrnWord RingPrintModeList(const RingState& z, PrnWord list) {
  return FillList(z, list, {1000, 1003, 1004, 1005, 1006, 1007});
}

void RingAddServiceItem(const RingState& z, PrnWord menu) {
  IDriverMenu* m = DriverWindowOf<IDriverMenu>(menu);
  if (m && !m->Has(kDriverServiceItem)) m->Append(kDriverServiceItem, RingLoadTextW(z.languageOffset, ringtext::kService));
}

void RingRemoveServiceItem(PrnWord menu) { RemoveDriverMenuItem(menu, kDriverServiceItem); }
