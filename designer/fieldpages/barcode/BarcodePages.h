// The sheets of the barcode and counter barcode fields: the barcode page first, for a
// counter barcode the counter page (tab 164), the general page last. The option dialogs and
// composers the page opens are handed in; an empty call leaves its button disabled.
#pragma once
#include "designer/datadialogs/BarcodeDialogHooks.h"

namespace designer {

class DialogHost;

// `host` outlives every sheet.
void RegisterBarcodePages(const DialogHost& host, const BarcodeDialogs& dialogs);

}  // namespace designer
