// The type pages of the Data Matrix, QR Code and PDF417 fields, registered with the field
// property sheet in place of the stand-in pages.
#pragma once
#include "designer/datadialogs/BarcodeDialogHooks.h"
#include "designer/fieldpages/FieldSheet.h"

namespace designer {

class DialogHost;

TypePageBuilder DatamatrixPages(const DialogHost& host);
// `dialogs`: what "Info..." opens (its button is disabled without `symbolInformation`).
TypePageBuilder QrCodePages(const DialogHost& host, BarcodeDialogs dialogs);
TypePageBuilder Pdf417Pages(const DialogHost& host, BarcodeDialogs dialogs);

// `host` outlives every sheet.
void RegisterTwoDPages(const DialogHost& host, BarcodeDialogs dialogs);

}  // namespace designer
