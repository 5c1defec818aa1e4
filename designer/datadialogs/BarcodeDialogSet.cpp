#include "designer/datadialogs/BarcodeDialogSet.h"

#include "designer/datadialogs/barcodeoptions/BarcodeOptionDialogs.h"
#include "designer/datadialogs/gs1/Gs1Composer.h"
#include "designer/datadialogs/hibc/HibcComposer.h"
#include "designer/datadialogs/postcountry/PostCountryDialog.h"

namespace designer {

BarcodeDialogs MakeBarcodeDialogs(const DialogHost& host) {
  BarcodeDialogs dialogs;
  AddBarcodeOptionDialogs(dialogs, host);
  dialogs.gs1Composer = Gs1ComposerCall{host};
  dialogs.hibcComposer = HibcComposerCall(host);
  AddPostCountryDialog(dialogs, host);
  return dialogs;
}

}  // namespace designer
