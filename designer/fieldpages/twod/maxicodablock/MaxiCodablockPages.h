// The type pages of the MaxiCode and Codablock F fields, registered with the field property
// sheet in place of the stand-in pages.
#pragma once
#include "designer/datadialogs/BarcodeDialogHooks.h"
#include "designer/fieldpages/FieldSheet.h"

namespace designer {

class DialogHost;

// `dialogs`: the calls the pages open their dialogs through ("Select Country"; "Info" and
// "HIBCC..." of Codablock F); an empty call leaves its button disabled.
TypePageBuilder MaxiCodePages(const DialogHost& host, BarcodeDialogs dialogs);
TypePageBuilder CodablockPages(const DialogHost& host, BarcodeDialogs dialogs);

// `host` outlives every sheet.
void RegisterMaxiCodablockPages(const DialogHost& host, BarcodeDialogs dialogs);

}  // namespace designer
