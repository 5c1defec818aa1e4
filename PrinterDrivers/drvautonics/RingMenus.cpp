// The host's set-up lists and menu items the RING driver fills: media and print-mode lists
// of the printers that take them, and the service item of the printers with a panel.
#include <initializer_list>

#include "PrinterDrivers/drvautonics/RingDriver.h"
#include "PrinterDrivers/framework/dialogs/DriverMenu.h"

namespace {

constexpr int kServiceItem = 250;
constexpr int kServiceText = 1008;

// The texts of the lists and items (the English block; other languages add their own).
const char* EnglishText(int id) {
  switch (id) {
    case 1000:
      return "Standard";
    case 1001:
      return "Thermal Transfer";
    case 1002:
      return "Direct Thermal";
    case 1003:
      return "Strip mode";
    case 1004:
      return "Peel Off";
    case 1005:
      return "Tear Off";
    case 1006:
      return "Cutter";
    case 1007:
      return "Applicator";
    case kServiceText:
      return "&Service";
    default:
      return "";
  }
}

PrnWord FillList(PrnWord list, std::initializer_list<int> texts) {
  if (!ClearDriverList(list)) return 0;
  for (int id : texts) AddDriverListEntry(list, EnglishText(id));
  return -1;
}

}  // namespace

PrnWord RingMediaList(PrnWord list) { return FillList(list, {1000, 1001, 1002}); }
PrnWord RingPrintModeList(PrnWord list) { return FillList(list, {1000, 1003, 1004, 1005, 1006, 1007}); }

void RingAddServiceItem(PrnWord menu) {
  if (!HasDriverMenuItem(menu, kServiceItem)) AppendDriverMenuItem(menu, kServiceItem, EnglishText(kServiceText));
}

void RingRemoveServiceItem(PrnWord menu) { RemoveDriverMenuItem(menu, kServiceItem); }
