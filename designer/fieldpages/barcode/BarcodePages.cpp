#include "designer/fieldpages/barcode/BarcodePages.h"

#include "designer/datadialogs/DialogHost.h"
#include "designer/fieldpages/FieldEditorRegistry.h"
#include "designer/fieldpages/barcode/BarcodePage.h"
#include "designer/fieldpages/font/FontPages.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/label/model/FieldRecord.h"

namespace designer {

void RegisterBarcodePages(const DialogHost& host, const BarcodeDialogs& dialogs) {
  for (const bool counter : {false, true}) {
    SetTypePages(counter ? kFieldAutonumBarcode : kFieldBarcode,
                 [&host, dialogs, counter](CPrpFldGeneralSheet& sheet, FieldEditSession& session) {
                   symbols::EncoderModules& encoders = symbols::Encoders();
                   const barcodepage::Modules modules{.pharmacode = encoders.pharma.OkLoaded() != 0,
                                                      .intelligentMail = encoders.mail.OkLoaded() != 0,
                                                      .dataBar = encoders.dataBar.OkLoaded() != 0};
                   auto* page = new CPrpFldBarcodePage(session, host, dialogs, modules);
                   sheet.AddTypePage(page, host.QText(engtext::IDSR_BARCODE));
                   if (counter) AddCounterPage(sheet, session, host);
                 });
  }
}

}  // namespace designer
