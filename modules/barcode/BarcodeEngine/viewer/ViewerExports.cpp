// The viewer module's entry point: the modal dialog run on the caller's thread. The engine
// loads this module only when the dialog is asked for, so that its users go without Widgets.
#include <QApplication>

#include "modules/barcode/BarcodeEngine/viewer/BarcodeViewer.h"
#include "modules/barcode/BarcodeEngine/viewer/ViewerModule.h"
#include "platform/module/Export.h"
#include "platform/module/EntryGuard.h"

namespace {

// Widgets need a QApplication; a host without one gets one for the life of the process.
bool EnsureWidgetsApplication() {
  if (QCoreApplication::instance()) return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
  static int argc = 1;
  static char arg0[] = "BarcodeEngine";
  static char* argv[] = {arg0, nullptr};
  new QApplication(argc, argv);
  return true;
}

}  // namespace

OVN_EXPORT std::intptr_t BarcodeViewer_Run(void* owner) {
  return plat::GuardEntry("BarcodeViewer", __func__, std::intptr_t{0}, [&]() -> std::intptr_t {
    if (!EnsureWidgetsApplication()) return 0;
    bce::viewer::BarcodeViewer viewer(static_cast<QWidget*>(owner));
    viewer.exec();
    return viewer.State().result;
  });
}
