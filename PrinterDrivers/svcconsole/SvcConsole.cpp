// The service panel of the ZE4000 family, opened by the driver's service command: one call
// is one service run on the port the driver opened, every byte and text through the
// driver's callback.
#include <QApplication>
#include <QWidget>

#include "PrinterDrivers/svcconsole/PanelRun.h"
#include "platform/module/Export.h"

OVN_EXPORT int BP_ServicePanel(void* context, std::intptr_t window, svc::PanelCallback callback) {
  svc::RunServicePanel(context, reinterpret_cast<QWidget*>(window), callback, svc::PanelModuleFolder());
  return 0;
}
