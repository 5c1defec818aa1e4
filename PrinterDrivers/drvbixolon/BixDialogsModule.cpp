// The entry points of the SLCS dialogs module, which the driver loads when it first shows one.
#include "PrinterDrivers/drvbixolon/BixDialogs.h"
#include "PrinterDrivers/drvbixolon/BixDriver.h"
#include "PrinterDrivers/drvbixolon/BixServicePanel.h"
#include "PrinterDrivers/drvbixolon/BixTexts.h"
#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/shared/PortNameTests.h"
#include "platform/module/Export.h"

#include <QApplication>

OVN_EXPORT PrnWord BixDialogs_ParamsRequest(BixState& z, const PRNIO_DRIVERPARAMS* record) {
  auto* holder = static_cast<DriverParamsHolder*>(z.paramsHolder);
  if (!holder) z.paramsHolder = holder = new DriverParamsHolder;
  BixUseLanguage(z.languageType);
  return holder->Request(record, [](const PRNIO_DRIVERPARAMS& r) -> DriverParamsPage* { return new BixParamsPage(r); });
}

OVN_EXPORT void BixDialogs_DropParamsPage(BixState& z) {
  delete static_cast<DriverParamsHolder*>(z.paramsHolder);
  z.paramsHolder = nullptr;
}

OVN_EXPORT PrnWord BixDialogs_RfidPanel(BixState& z, PRNIO_RFIDENCODE* record, PrnWord owner) {
  if (!owner) owner = z.rfidOwner;
  auto* parent = owner ? FromPrnWord<QWidget>(owner) : QApplication::activeWindow();
  BixUseLanguage(z.languageType);
  const std::string port = z.portName;
  BixPanelSettings settings;
  if (record) settings = {record->options[0], record->options[1], record->options[2]};
  // only a port that can answer is read: a spooler queue has no way back through the spooler
  const bool readable = IsValidPortName(port.c_str()) && IsNonDevicePortName(port.c_str()) == 0;
  BixServicePanel panel(parent, port, readable, z.settings.factor, settings, [port](const char* document) {
    return PortOpenByName(port.c_str(), document, 0, nullptr, 1, 20000, 5380, 0, 0);
  });
  panel.Start();
  const int result = panel.exec();
  if (record && panel.CopiedPosition()) record->antennaCentre = *panel.CopiedPosition();
  return PrnWord(result);
}

OVN_EXPORT PrnWord BixDialogs_Info(BixState& z, PrnWord owner) {
  auto* parent = owner ? FromPrnWord<QWidget>(owner) : QApplication::activeWindow();
  BixUseLanguage(z.languageType);
  BixInfoDialog dialog(parent, z.settings.codePages, z.settings.countries);
  dialog.Start();
  dialog.exec();
  return 1;
}

OVN_EXPORT PrnWord BixDialogs_HideWindow(PrnWord window) {
  auto* widget = FromPrnWord<QWidget>(window);
  widget->hide();
  QWidget* owner = widget->parentWidget() ? widget->window() : nullptr;
  if (owner) owner->setEnabled(true);
  return ToPrnWord(owner);
}
