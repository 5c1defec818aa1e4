#include "designer/shell/LabelEdge.h"

#include "designer/shell/LabelView.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"

namespace designer {

std::pair<int, int> ShownLabelSize(CLabel& label) {
  const bool turned = (label.Extra().viewRotation & 1) != 0;
  const int w = label.Record().width, h = label.Record().height;
  return turned ? std::pair{h, w} : std::pair{w, h};
}

std::vector<CField*> FieldsPastEdge(CLabel& label) {
  auto [w, h] = ShownLabelSize(label);
  // both sides side by side, the back one after a gap of 100
  if (ShowsBothSides(label)) w = 2 * w + 100;
  std::vector<CField*> past;
  if (w <= 0 || h <= 0) return past;
  CFieldList& list = label.FieldList();
  for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f)) {
    if (!f->IsValidField()) continue;
    const RECT& b = f->Record().box;
    // a box ends on its last unit: one on the edge itself still fits
    if (b.left < 0 || b.top < 0 || b.right > w || b.bottom > h) past.push_back(f);
  }
  return past;
}

std::u16string PastEdgeNames(const std::vector<CField*>& fields) {
  std::u16string names;
  for (CField* f : fields) {
    if (!names.empty()) names += u", ";
    std::u16string name = f->FieldName();
    if (name.empty()) {
      char16_t kind[256] = {};
      f->GetFieldTypeDisplayName(kind);
      name = kind;
    }
    names += name;
  }
  return names;
}

}  // namespace designer
