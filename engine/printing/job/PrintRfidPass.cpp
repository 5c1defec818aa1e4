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

// Calls visit with each printed RFID field of the label in order until it answers false.
template <class Visit>
void ForEachTagField(CLabel& label, Visit visit) {
  CFieldList& list = label.FieldList();
  for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f)) {
    if (!f->IsValidField() || f->IsFieldDisabled() || f->Record().fieldType != kFieldRfId) continue;
    if (!visit(dynamic_cast<CFldRfID*>(f))) return;
  }
}

}  // namespace

void CPrintLabel::PrePassRfIdFieldToDriver() {
  // the driver learns the first tag field only
  ForEachTagField(*label_, [this](CFldRfID* tag) {
    if (!tag) return false;
    const std::string text = tag->DataText(tag->Content());
    PRNIO_RFIDENCODE record{};
    tag->FillEncodeRecord(&record, text);
    PrnWord block[3] = {ToPrnWord(&record), kRfidBlockKind, 0};
    label_->GetPrinterName(nullptr, subcode::RfidPrePass, reinterpret_cast<std::intptr_t>(block));
    return false;
  });
}

int CPrintLabel::PrepareRfIdFields() {
  int prepared = 1;
  ForEachTagField(*label_, [&prepared](CFldRfID* tag) {
    if (tag && !tag->PrepareTagData()) prepared = 0;
    return prepared == 1;
  });
  return prepared;
}
