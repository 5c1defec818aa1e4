// The label's side of its page objects: two-sided pages move the back-side fields and
// recompute the label rectangle through these.
#include "engine/core/view/MappingMode.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"

void CLabel::MoveBackSideFields(int dx) {
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f)) {
    if (!f->IsValidField() || !f->IsFieldOnBackSide()) continue;
    f->Record().box.left += dx;
    f->Record().box.right += dx;
  }
}

void CLabel::UpdateLabelRect() {
  const RECT label{0, 0, data_.rec.width, data_.rec.height};
  mapping_->ActualToRotatedToDevice(&data_.labelRect, &label);
}
