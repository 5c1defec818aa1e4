// Every dialog the barcode and two-dimensional pages open, for the designer to hand them.
#pragma once
#include "designer/datadialogs/BarcodeDialogHooks.h"

namespace designer {

class DialogHost;

// The host outlives the calls.
BarcodeDialogs MakeBarcodeDialogs(const DialogHost& host);

}  // namespace designer
