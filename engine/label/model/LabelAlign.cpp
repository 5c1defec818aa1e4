// Aligning the selected fields to the label's edges and centre, or to the anchor field.
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostBlock.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"

namespace {
constexpr int kGuiFieldsMoved = 56;
constexpr int kGuiCentreReference = 63;
constexpr int kGuiRedrawView = 26;
}  // namespace

void CLabel::AlignLabelFields(unsigned short command) {
  if (!data_.formatDefined || !fieldList_->FldGetFirstSelectedField()) return;
  const int w = data_.rec.width, h = data_.rec.height;
  ++moveCount_;
  for (CField* f = fieldList_->FldGetFirstSelectedField(); f; f = fieldList_->FldGetNextSelectedField(f)) {
    const RECT b = f->Record().box;
    int dx = 0, dy = 0;
    switch (command) {
      case 211:
        dx = -b.left;
        break;
      case 212:
        dy = -b.top;
        break;
      case 213:
        dx = w - b.right;
        break;
      case 214:
        dy = h - b.bottom;
        break;
      case 215:
        dx = w / 2 - (b.right - b.left + 1) / 2 - b.left;
        break;
      case 216:
        dy = h / 2 - (b.bottom - b.top + 1) / 2 - b.top;
        break;
      default:
        break;
    }
    f->AdjustFieldBox(dx, dy);
  }
  --moveCount_;
  AfterAlignment();
}

void CLabel::AlignFields(unsigned short command) {
  if (!data_.formatDefined) return;
  CField* anchor = GetSelectedField();
  int selected = 0;
  for (CField* f = fieldList_->FldGetFirstSelectedField(); f; f = fieldList_->FldGetNextSelectedField(f)) ++selected;
  if (!anchor || selected < 2) return;
  RECT r = anchor->Record().box;
  const bool centring = command == 195 || command == 196;
  if (centring && gui_) {
    tagHOSTBLOCK block;
    block.w[0] = reinterpret_cast<HostWord>(&r);
    gui_->Send(kGuiCentreReference, &block);
  }
  ++moveCount_;
  for (CField* f = fieldList_->FldGetFirstSelectedField(); f; f = fieldList_->FldGetNextSelectedField(f)) {
    if (f == anchor && !centring) continue;
    const RECT b = f->Record().box;
    int dx = 0, dy = 0;
    switch (command) {
      case 191:
        dx = r.left - b.left;
        break;
      case 192:
        dy = r.top - b.top;
        break;
      case 193:
        dx = r.right - b.right;
        break;
      case 194:
        dy = r.bottom - b.bottom;
        break;
      case 195:
        dx = (r.right - r.left + 1) / 2 + r.left - (b.right - b.left + 1) / 2 - b.left;
        break;
      case 196:
        dy = (r.bottom - r.top + 1) / 2 + r.top - (b.bottom - b.top + 1) / 2 - b.top;
        break;
      default:
        break;
    }
    f->AdjustFieldBox(dx, dy);
  }
  --moveCount_;
  AfterAlignment();
}

void CLabel::AfterAlignment() {
  if (gui_) {
    tagHOSTBLOCK block;
    block.w[4] = reinterpret_cast<HostWord>(&changeRect_);
    gui_->Send(kGuiFieldsMoved, &block);
  }
  if (CField* anchor = GetSelectedField()) lastChangedRect_ = anchor->Record().box;
  if (!data_.printing && !AskRedrawBlocked() && !data_.noDisplay && gui_) gui_->Send(kGuiRedrawView, nullptr);
}
