#include "engine/remote/NewFieldDefaults.h"

#include "engine/barcodefields/Fld1DBar.h"
#include "engine/barcodefields/FldCodablock.h"
#include "engine/barcodefields/FldMaxiCode.h"
#include "engine/barcodefields/FldPDF417.h"
#include "engine/barcodefields/FldQRCode.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/fields/FldRtfText.h"

namespace newfield {

bool PrepareNewSymbolField(CField& field) {
  switch (field.Record().fieldType) {
    case kFieldCodablock:
      if (auto* f = dynamic_cast<CFldCodablock*>(&field)) f->AddGeneralIntoEditField(1, nullptr);
      return true;
    case kFieldDatamatrix:
    case kFieldPdf417:
    case kFieldQrCode:
      // each kind's own defaults (the printer's answer for its kind among them)
      if (auto* f = dynamic_cast<CFldQRCode*>(&field))
        f->AddGeneralIntoEditField(1, nullptr);
      else if (auto* p = dynamic_cast<CFldPDF417*>(&field))
        p->AddGeneralIntoEditField(1, nullptr);
      else if (auto* d = dynamic_cast<CFldDatamatrix*>(&field))
        d->AddGeneralIntoEditField(1, nullptr);
      return true;
    case kFieldMaxiCode:
      if (auto* f = dynamic_cast<CFldMaxiCode*>(&field)) f->AddGeneralIntoEditField(1, nullptr);
      return true;
    // the constructor's font sizes are printer-font codes that draw a TrueType text dots high
    case kFieldMultiLineText:
      if (auto* f = dynamic_cast<CFldMultiLineText*>(&field)) f->AddGeneralIntoEditField(1, nullptr);
      return true;
    default:
      return false;
  }
}

void PrepareNewField(CField& field) {
  if (PrepareNewSymbolField(field)) return;
  switch (field.Record().fieldType) {
    // the counter barcode keeps its own counting defaults
    case kFieldBarcode:
      if (auto* f = dynamic_cast<CFld1DBar*>(&field)) f->AddGeneralIntoEditField(1);
      break;
    case kFieldRtfText:
      if (auto* f = dynamic_cast<CFldRtfText*>(&field)) f->AddGeneralIntoEditField(1, nullptr);
      break;
    default:
      break;
  }
}

}  // namespace newfield
