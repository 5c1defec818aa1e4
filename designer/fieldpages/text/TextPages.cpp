#include "designer/fieldpages/text/TextPages.h"

#include "designer/datadialogs/DialogHost.h"
#include "designer/fieldpages/FieldEditorRegistry.h"
#include "designer/fieldpages/font/FontPages.h"
#include "designer/fieldpages/text/FontPageLink.h"
#include "designer/fieldpages/text/TextPage.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/model/FieldRecord.h"

namespace designer {

TextSheetHooks& TextSheetPages() {
  static TextSheetHooks hooks;
  return hooks;
}

void RegisterTextPages(const DialogHost& host) {
  for (const bool counter : {false, true}) {
    SetTypePages(counter ? kFieldAutonumText : kFieldText,
                 [&host, counter](CPrpFldGeneralSheet& sheet, FieldEditSession& session) {
                   auto* page = new CPrpFldTextPage(session, host, counter);
                   sheet.AddTypePage(page, host.QText(engtext::IDSR_TEXT));
                   const TextSheetHooks& hooks = TextSheetPages();
                   if (counter) {
                     if (hooks.addCounterPage) hooks.addCounterPage(sheet, session);
                     else AddCounterPage(sheet, session, host);
                   }
                   if (hooks.addFontPage) page->SetFontPage(hooks.addFontPage(sheet, session));
                   else page->AdoptFontPage(LinkFontPage(*AddFontPage(sheet, session, host)));
                 });
  }
}

}  // namespace designer
