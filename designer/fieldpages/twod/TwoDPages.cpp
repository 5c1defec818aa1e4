#include "designer/fieldpages/twod/TwoDPages.h"

#include "designer/datadialogs/DialogHost.h"
#include "designer/fieldpages/FieldEditorRegistry.h"
#include "designer/fieldpages/twod/DatamatrixPage.h"
#include "designer/fieldpages/twod/Pdf417Page.h"
#include "designer/fieldpages/twod/QrCodePage.h"
#include "engine/label/model/FieldRecord.h"

namespace designer {
namespace {

QString TabTitle(const DialogHost& host, int fieldType) {
  const FieldKindEditor* kind = FindFieldKindEditor(fieldType);
  return kind ? host.QText(kind->pageTitle) : QString();
}

}  // namespace

TypePageBuilder DatamatrixPages(const DialogHost& host) {
  return [h = &host](CPrpFldGeneralSheet& sheet, FieldEditSession& session) {
    sheet.AddTypePage(new CPrpFldDatamatrixPage(session, *h, sheet.OkButton()), TabTitle(*h, kFieldDatamatrix));
  };
}

TypePageBuilder QrCodePages(const DialogHost& host, BarcodeDialogs dialogs) {
  return [h = &host, dialogs](CPrpFldGeneralSheet& sheet, FieldEditSession& session) {
    sheet.AddTypePage(new CPrpFldQRCodePage(session, *h, dialogs, sheet.OkButton()), TabTitle(*h, kFieldQrCode));
  };
}

TypePageBuilder Pdf417Pages(const DialogHost& host, BarcodeDialogs dialogs) {
  return [h = &host, dialogs](CPrpFldGeneralSheet& sheet, FieldEditSession& session) {
    sheet.AddTypePage(new CPrpFldPDF417Page(session, *h, dialogs, sheet.OkButton()), TabTitle(*h, kFieldPdf417));
  };
}

void RegisterTwoDPages(const DialogHost& host, BarcodeDialogs dialogs) {
  SetTypePages(kFieldDatamatrix, DatamatrixPages(host));
  SetTypePages(kFieldQrCode, QrCodePages(host, dialogs));
  SetTypePages(kFieldPdf417, Pdf417Pages(host, dialogs));
}

}  // namespace designer
