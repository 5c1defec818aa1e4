// The host's set-up lists and menu items the RING driver fills: media and print-mode lists
// of the printers that take them, and the service item of the printers with a panel.
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <initializer_list>

#include "PrinterDrivers/drvautonics/RingDriver.h"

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

QAction* ServiceItem(QMenu* menu) {
  for (QAction* a : menu->actions())
    if (a->objectName() == QString::number(kServiceItem)) return a;
  return nullptr;
}

QMenu* MenuOf(PrnWord p) { return qobject_cast<QMenu*>(FromPrnWord<QWidget>(p)); }

}  // namespace

PrnWord RingFillList(PrnWord comboBox, std::initializer_list<int> texts) {
  auto* box = qobject_cast<QComboBox*>(FromPrnWord<QWidget>(comboBox));
  if (!box) return 0;
  box->clear();
  for (int id : texts) box->addItem(QString::fromLatin1(EnglishText(id)));
  return -1;
}

PrnWord RingMediaList(PrnWord comboBox) { return RingFillList(comboBox, {1000, 1001, 1002}); }
PrnWord RingPrintModeList(PrnWord comboBox) { return RingFillList(comboBox, {1000, 1003, 1004, 1005, 1006, 1007}); }

void RingAddServiceItem(PrnWord menu) {
  QMenu* m = MenuOf(menu);
  if (!m || ServiceItem(m)) return;
  QAction* item = m->addAction(QString::fromLatin1(EnglishText(kServiceText)));
  item->setObjectName(QString::number(kServiceItem));
}

void RingRemoveServiceItem(PrnWord menu) {
  QMenu* m = MenuOf(menu);
  if (!m) return;
  if (QAction* item = ServiceItem(m)) {
    m->removeAction(item);
    delete item;
  }
}
