// Sub-codes 150 to 152 on the host's page: the label size page's multi-up controls greyed out
// or enabled again, and the two print-setup controls hidden.
#include "PrinterDrivers/framework/dialogs/FixedOptionControls.h"
#include "platform/module/Export.h"

// `what`: 0 grey out, 1 enable, 2 hide.
OVN_EXPORT void CoderDialogs_PageControls(QWidget* page, int what) {
  if (what == 2) {
    HideFixedOptionControls(page);
  } else {
    EnableFixedOptionControls(page, what == 1);
  }
}
