#include "designer/fieldpages/twod/TwoDPages.h"

#include "designer/datadialogs/DialogHost.h"
#include "designer/fieldpages/FieldEditorRegistry.h"
#include "designer/fieldpages/twod/DatamatrixPage.h"
#include "engine/label/model/FieldRecord.h"

namespace designer {
namespace {

QString TabTitle(const DialogHost& host, int fieldType, const char* fallback) {
  const FieldKindEditor* kind = FindFieldKindEditor(fieldType);
  const QString title = kind ? host.QText(kind->pageTitle) : QString();
  return title.isEmpty() ? QString::fromLatin1(fallback) : title;
}

}  // namespace

TypePageBuilder DatamatrixPages(const DialogHost& host) {
  return [h = &host](CPrpFldGeneralSheet& sheet, FieldEditSession& session) {
    sheet.AddTypePage(new CPrpFldDatamatrixPage(session, *h, sheet.OkButton()),
                      TabTitle(*h, kFieldDatamatrix, "Data Matrix"));
  };
}

void RegisterTwoDPages(const DialogHost& host, BarcodeDialogs) {
  SetTypePages(kFieldDatamatrix, DatamatrixPages(host));
}

}  // namespace designer
