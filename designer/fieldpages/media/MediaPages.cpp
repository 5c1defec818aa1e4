#include "designer/fieldpages/media/MediaPages.h"

#include "designer/datadialogs/DialogHost.h"
#include "designer/fieldpages/FieldEditorRegistry.h"
#include "designer/fieldpages/media/MagStripePage.h"
#include "designer/fieldpages/media/RfidOptionsPage.h"
#include "designer/fieldpages/media/RfidPage.h"
#include "designer/shell/DesignerStartup.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/model/FieldRecord.h"

namespace designer {
TypePageBuilder MagStripePages(const DialogHost& host) {
  return [h = &host](CPrpFldGeneralSheet& sheet, FieldEditSession& session) {
    sheet.AddTypePage(new CPrpFldMagStripePage(session, *h, sheet.OkButton()), h->QText(engtext::IDSR_MAGSTRIPE));
  };
}

TypePageBuilder RfidPages(const DialogHost& host, TagEncoderBinding* epc) {
  return [h = &host, epc](CPrpFldGeneralSheet& sheet, FieldEditSession& session) {
    sheet.AddTypePage(new CPrpFldRfIDPage(session, *h, epc, sheet.OkButton()), h->QText(engtext::IDSR_RFID));
    sheet.AddTypePage(new CPrpFldRfIDoptionsPage(session, *h), QStringLiteral("RFID Options"));
  };
}

void RegisterMediaPages(const DialogHost& host) {
  SetTypePages(kFieldMagStripe, MagStripePages(host));
  SetTypePages(kFieldRfId, RfidPages(host, &host.State().tagEncoder));
}

}  // namespace designer
