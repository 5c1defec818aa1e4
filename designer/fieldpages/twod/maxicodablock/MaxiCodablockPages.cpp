#include "designer/fieldpages/twod/maxicodablock/MaxiCodablockPages.h"

#include "designer/datadialogs/DialogHost.h"
#include "designer/fieldpages/FieldEditorRegistry.h"
#include "designer/fieldpages/twod/maxicodablock/CodablockPage.h"
#include "designer/fieldpages/twod/maxicodablock/MaxiCodePage.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/model/FieldRecord.h"

namespace designer {

TypePageBuilder MaxiCodePages(const DialogHost& host, BarcodeDialogs dialogs) {
  return [h = &host, dialogs](CPrpFldGeneralSheet& sheet, FieldEditSession& session) {
    sheet.AddTypePage(new CPrpFldMaxiCodePage(session, *h, dialogs, sheet.OkButton()),
                      h->QText(engtext::IDSR_MAXICODE));
  };
}

TypePageBuilder CodablockPages(const DialogHost& host, BarcodeDialogs dialogs) {
  return [h = &host, dialogs](CPrpFldGeneralSheet& sheet, FieldEditSession& session) {
    sheet.AddTypePage(new CPrpFldCodablockPage(session, *h, dialogs, sheet.OkButton()),
                      h->QText(engtext::IDSR_CODABLOCKF));
  };
}

void RegisterMaxiCodablockPages(const DialogHost& host, BarcodeDialogs dialogs) {
  SetTypePages(kFieldMaxiCode, MaxiCodePages(host, dialogs));
  SetTypePages(kFieldCodablock, CodablockPages(host, dialogs));
}

}  // namespace designer
