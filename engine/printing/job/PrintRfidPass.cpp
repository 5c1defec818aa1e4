// The RFID pre-pass of a print pass: the driver learns the tag data before the job starts,
// and each label's tag data is ready before the label's first field goes out.
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/fields/FldRfid.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/printing/job/PrintLabel.h"

namespace {
constexpr PrnWord kRfidBlockKind = 9;
}  // namespace

void CPrintLabel::PrePassRfIdFieldToDriver() {
  CFieldList& list = label_->FieldList();
  for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f)) {
    if (!f->IsValidField() || f->IsFieldDisabled() || f->Record().fieldType != kFieldRfId) continue;
    auto* tag = dynamic_cast<CFldRfID*>(f);
    if (!tag) return;
    const std::string text = tag->DataText(tag->Content());
    PRNIO_RFIDENCODE record{};
    tag->FillEncodeRecord(&record, text);
    PrnWord block[3] = {ToPrnWord(&record), kRfidBlockKind, 0};
    label_->GetPrinterName(nullptr, subcode::RfidPrePass, reinterpret_cast<std::intptr_t>(block));
    return;
  }
}

int CPrintLabel::PrepareRfIdFields() {
  CFieldList& list = label_->FieldList();
  for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f)) {
    if (!f->IsValidField() || f->IsFieldDisabled() || f->Record().fieldType != kFieldRfId) continue;
    auto* tag = dynamic_cast<CFldRfID*>(f);
    if (tag && !tag->PrepareTagData()) return 0;
  }
  return 1;
}
