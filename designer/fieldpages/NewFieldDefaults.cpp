#include "designer/fieldpages/NewFieldDefaults.h"

#include "engine/barcodefields/Fld1DBar.h"
#include "engine/barcodefields/FldCodablock.h"
#include "engine/barcodefields/FldMaxiCode.h"
#include "engine/barcodefields/FldPDF417.h"
#include "engine/barcodefields/FldQRCode.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/fields/FldRtfText.h"

namespace designer {

void PrepareNewField(CField& copy) {
  switch (copy.Record().fieldType) {
    // the counter barcode keeps its own counting defaults
    case kFieldBarcode:
      if (auto* f = dynamic_cast<CFld1DBar*>(&copy)) f->AddGeneralIntoEditField(1);
      break;
    case kFieldCodablock:
      if (auto* f = dynamic_cast<CFldCodablock*>(&copy)) f->AddGeneralIntoEditField(1, nullptr);
      break;
    case kFieldDatamatrix:
    case kFieldPdf417:
    case kFieldQrCode:
      // each kind's own defaults (the printer's answer for its kind among them)
      if (auto* f = dynamic_cast<CFldQRCode*>(&copy))
        f->AddGeneralIntoEditField(1, nullptr);
      else if (auto* p = dynamic_cast<CFldPDF417*>(&copy))
        p->AddGeneralIntoEditField(1, nullptr);
      else if (auto* d = dynamic_cast<CFldDatamatrix*>(&copy))
        d->AddGeneralIntoEditField(1, nullptr);
      break;
    case kFieldMaxiCode:
      if (auto* f = dynamic_cast<CFldMaxiCode*>(&copy)) f->AddGeneralIntoEditField(1, nullptr);
      break;
    case kFieldMultiLineText:
      if (auto* f = dynamic_cast<CFldMultiLineText*>(&copy)) f->AddGeneralIntoEditField(1, nullptr);
      break;
    case kFieldRtfText:
      if (auto* f = dynamic_cast<CFldRtfText*>(&copy)) f->AddGeneralIntoEditField(1, nullptr);
      break;
    default:
      break;
  }
}

}  // namespace designer
