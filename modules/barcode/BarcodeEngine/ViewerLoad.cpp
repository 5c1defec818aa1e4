// The viewer's entry points in the engine: the dialog and its Qt Widgets live in a module
// beside this one, loaded on the first call, so that a program without a display never maps
// Widgets for the engine's sake.
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "modules/barcode/BarcodeEngine/viewer/ViewerModule.h"
#include "platform/module/Module.h"

INT_PTR fnBarcodeDlg(void* owner) {
  static const auto viewer = plat::OpenWithSymbols(
      plat::ModuleFileContaining(reinterpret_cast<const void*>(&fnBarcodeDlg)).parent_path() / bce::viewer::kViewerModule,
      {bce::viewer::kViewerEntry});
  if (!viewer) return 0;
  return static_cast<INT_PTR>(reinterpret_cast<bce::viewer::ViewerEntry>(viewer->symbols[0])(owner));
}

int Bar_BarToClipboard() {
  fnBarcodeDlg(nullptr);
  return 1;
}
