#include "designer/shell/MouseFieldHandle.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "designer/shell/FieldGeometry.h"
#include "engine/core/pages/DualPage.h"
#include "engine/core/undo/UndoRedo.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldEditors.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "platform/memory/GlobalMem.h"
#include "platform/trace/Clock.h"

namespace designer {
namespace {

RECT Box(CField* f) { return f->Record().box; }

// A field told its new sizes: new and old widths and heights, each + 1, the heights first on
// a field turned a quarter.
void TellSizes(CField* field, int handle, RECT* to, const RECT& from) {
  int nw = to->right - to->left + 1, fw = from.right - from.left + 1;
  int nh = to->bottom - to->top + 1, fh = from.bottom - from.top + 1;
  if (field->Record().rotation & 1) {
    std::swap(nw, nh);
    std::swap(fw, fh);
  }
  field->FieldSizeWithMouse_Exit(handle, to, nw, fw, nh, fh);
}
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
bool IsLinkedName(const char16_t* name) { return name[0] == u'>' && name[1] != 0; }

int Opposite(int handle) {
  switch (handle) {
    case geom::kTopLeft: return geom::kBottomRight;
    case geom::kTopRight: return geom::kBottomLeft;
    case geom::kBottomRight: return geom::kTopLeft;
    case geom::kBottomLeft: return geom::kTopRight;
    default: return geom::kNoHandle;
  }
}

}  // namespace

CMouseFieldHandle::CMouseFieldHandle(Hooks hooks) : hooks_(std::move(hooks)) {}

void CMouseFieldHandle::Bind(CLabel* label) {
  label_ = label;
  operation_ = false;
  joined_.clear();
  lastUndo_ = nullptr;
}

void CMouseFieldHandle::BeginOperation() {
  if (operation_ || !label_) return;
  operation_ = true;
  label_->DualPage().ExpandTwoSidedLabel();
}

void CMouseFieldHandle::EndOperation() {
  if (!operation_) return;
  operation_ = false;
  if (label_) label_->DualPage().ShrinkTwoSidedLabel();
}

int CMouseFieldHandle::BackSideOffset() const {
  return label_ && label_->DualPage().IsExpanded() ? label_->PageOffset() : 0;
}

bool CMouseFieldHandle::IsShown(CField* f) const {
  if (!f || !f->IsValidField() || f->Record().skipDisplay) return false;
  const std::uint32_t flags = label_->Record().flags;
  if (!(flags & kLabelDoubleSided)) return true;
  const bool front = flags & kLabelViewFront, back = flags & kLabelViewBack;
  if (front && !back) return !f->IsFieldOnBackSide();
  if (back && !front) return f->IsFieldOnBackSide() != 0;
  return true;
}

std::vector<CField*> CMouseFieldHandle::SelectedFields() const {
  std::vector<CField*> out;
  if (!label_) return out;
  CFieldList& list = label_->FieldList();
  CField* main = list.FldGetFirstSelectedField();
  if (!main) return out;
  if (main->IsValidField() && !main->Record().skipDisplay) out.push_back(main);
  for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f))
    if (f != main && f->IsFieldSelected() && f->IsValidField() && !f->Record().skipDisplay) out.push_back(f);
  return out;
}

CField* CMouseFieldHandle::FindFieldAt(POINT p, RECT* box, bool ignoreLocked) const {
  if (!label_ || label_->FieldList().GetCount() == 0) return nullptr;
  std::vector<CField*> candidates = SelectedFields();
  CFieldList& list = label_->FieldList();
  for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f)) candidates.push_back(f);
  std::vector<CField*> kept;
  std::vector<RECT> boxes;
  for (CField* f : candidates) {
    if (!IsShown(f) || (ignoreLocked && f->GetLocked())) continue;
    kept.push_back(f);
    boxes.push_back(Box(f));
  }
  const int hit = geom::SmallestHit(boxes, p);
  if (hit < 0) return nullptr;
  if (box) *box = boxes[hit];
  return kept[hit];
}

void CMouseFieldHandle::Capture(bool take) {
  if (take && EditLocked()) return;
  if (take == captured_) return;
  captured_ = take;
  if (hooks_.capture) hooks_.capture(take);
}

void CMouseFieldHandle::ButtonDownAt(POINT p, CField* field) {
  if (!label_) return;
  if (!field) field = FindFieldAt(p, &currentRect_, true);
  BeginSelect(field, p);
  RECT r;
  if (GetSelectedFieldsRect(&r)) tracked_ = r;
  Redraw();
}

void CMouseFieldHandle::BeginSelect(CField* field, POINT p) {
  CFieldList& list = label_->FieldList();
  if (!field) {
    tracked_ = RECT{p.x, p.y, p.x, p.y};
    start_ = last_ = p;
    selectionMode_ = kSelecting;
    Capture(true);
    list.FldUnselectAllFields();
    label_->Data().selectionCount = 0;
    if (hooks_.selectionChanged) hooks_.selectionChanged();
    return;
  }
  if (field->GetLocked()) return;
  const unsigned caps = static_cast<unsigned>(label_->Printer().Capabilities2());
  if (field->ImpossibleToPrintField(caps)) {
    pressFlag = false;
    return;
  }
  if (!field->IsFieldSelected() && !shift) list.FldUnselectAllFields();
  list.FldSetFieldMainSelected(field);
  label_->Data().selectionCount = static_cast<int>(SelectedFields().size());
  tracked_ = GetSelectionRect();
  selectionMode_ = kMoving;
  start_ = last_ = p;
  Capture(true);
  field->UpdateStatusWindow();
  if (hooks_.fieldChosen) hooks_.fieldChosen(field);
  if (hooks_.selectionChanged) hooks_.selectionChanged();
}

void CMouseFieldHandle::TrackMove(POINT p) {
  const POINT step = geom::TrackStep(tracked_, p.x - last_.x, p.y - last_.y);
  if (step.x == 0 && step.y == 0) return;
  tracked_ = geom::Offset(tracked_, step.x, step.y);
  last_.x += step.x;
  last_.y += step.y;
  Redraw();
}

void CMouseFieldHandle::SetBandToPoint(POINT p) {
  tracked_ = geom::Normalised(RECT{start_.x, start_.y, p.x, p.y});
  last_ = p;
  Redraw();
}

void CMouseFieldHandle::EndSelect(POINT p) {
  Capture(false);
  if (selectionMode_ == kMoving) {
    if (last_.x != start_.x || last_.y != start_.y) MoveSelectedFields(last_.x - start_.x, last_.y - start_.y);
    CFieldList& list = label_->FieldList();
    for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f))
      if (f->IsValidField() && f->FieldName()[0] && f->FieldName()[0] != u'>') f->UpdatePosOfLinkedFields();
    const std::vector<CField*> selected = SelectedFields();
    if (selected.size() == 1) {
      CField* f = selected.front();
      ChooseSide(f);
      currentRect_ = Box(f);
      if (IsLinkedName(f->FieldName())) f->DropLinkedFieldToMother();
    }
    if (!selected.empty()) tracked_ = GetSelectionRect();
  } else {
    tracked_ = geom::Normalised(RECT{start_.x, start_.y, p.x, p.y});
    if (SelectFieldsInBand() > 0) {
      tracked_ = GetSelectionRect();
      selectionMode_ = kMoving;
    }
  }
  if (hooks_.selectionChanged) hooks_.selectionChanged();
  Redraw();
}

void CMouseFieldHandle::ChooseSide(CField* field) const {
  const int offset = BackSideOffset();
  if (offset > 0) field->MoveFieldToSide(field->Record().box.left >= offset ? 1 : 0);
}

int CMouseFieldHandle::DriverAdjust(Question question, int value) const {
  int v = value;
  (label_->Printer().*question)(nullptr, reinterpret_cast<std::intptr_t>(&v));
  return v;
}

void CMouseFieldHandle::RecordUndo(CField* field, bool join) {
  CUndoRedo& undo = label_->UndoRedo();
  // a join holds only while nothing else was recorded since the step it joins
  if (join && undo.UndoTop() != lastUndo_) join = false;
  if (!join) joined_.clear();
  if (joined_.count(field)) return;
  label_->RestoreVariableFields();
  label_->SetLastChangeTime(plat::TickCount());
  undo.ClearRedoStack();
  undo.AddUndoPoint(URD_CHANGE, field, joined_.empty() ? 0 : 1);
  joined_.insert(field);
  lastUndo_ = undo.UndoTop();
}

void CMouseFieldHandle::MoveSelectedFields(int dx, int dy, bool joinUndo) {
  if (keyMove_ && shift) {
    dx = (dx > 0) - (dx < 0);
    dy = (dy > 0) - (dy < 0);
  }
  dy = DriverAdjust(&PrinterQuestions::AdjustY, dy);
  bool join = joinUndo;
  for (CField* f : SelectedFields()) {
    if (f->GetLocked()) continue;
    if (f->GetFieldFont() != -1) label_->Printer().DriverAligns(f->GetFieldFont());
    const int fdx = DriverAdjust(&PrinterQuestions::AdjustX, dx);
    if (fdx == 0 && dy == 0) continue;
    RecordUndo(f, join);
    join = true;
    RECT box = geom::KeepPositive(geom::Offset(Box(f), fdx, dy));
    const int w = box.right - box.left, h = box.bottom - box.top;
    box.top = DriverAdjust(&PrinterQuestions::AdjustY, box.top);
    box.left = DriverAdjust(&PrinterQuestions::AdjustX, box.left);
    box.right = box.left + w;
    box.bottom = box.top + h;
    f->Record().box = box;
    f->UpdateOriginalFieldBox(&box);
    if (hooks_.fieldItemChanged) hooks_.fieldItemChanged(f);
  }
  RECT r;
  if (GetSelectedFieldsRect(&r)) tracked_ = r;
  if ((dx || dy) && hooks_.modified) hooks_.modified();
}

int CMouseFieldHandle::SelectFieldsInBand() {
  CFieldList& list = label_->FieldList();
  list.FldUnselectAllFields();
  const unsigned caps = static_cast<unsigned>(label_->Printer().Capabilities2());
  int count = 0;
  for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f)) {
    // fields of a hidden side are not in the band the user sees
    if (!IsShown(f) || f->GetLocked()) continue;
    if (!geom::BandPicks(tracked_, Box(f)) || f->ImpossibleToPrintField(caps)) continue;
    if (count++ == 0)
      list.FldSetFieldMainSelected(f);
    else
      list.FldSetFieldSelected(f);
  }
  label_->Data().selectionCount = count;
  return count;
}

void CMouseFieldHandle::SelectNextField(bool backwards) {
  if (!label_) return;
  CFieldList& list = label_->FieldList();
  CField* main = list.FldGetFirstSelectedField();
  if (list.GetCount() < 2 || !main) return;
  CField* f = main;
  CField* found = nullptr;
  for (unsigned i = 0; i < list.GetCount(); ++i) {
    f = backwards ? list.FldGetPreviousField(f) : list.FldGetNextField(f);
    if (!f) f = backwards ? list.FldGetLastField() : list.FldGetFirstField();
    if (f == main) break;
    if (IsShown(f)) {
      found = f;
      break;
    }
  }
  if (!found) return;
  busy_ = true;
  list.FldUnselectAllFields();
  mode = 0;
  const POINT corner{found->Record().box.left, found->Record().box.top};
  BeginSelect(found, corner);
  EndSelect(corner);
  busy_ = false;
}

bool CMouseFieldHandle::MoveFieldWithMouse(int phase, CField* field, RECT* rect, POINT p) {
  if (!field || !rect) return false;
  const int width = label_->Record().width, height = label_->Record().height;
  if (phase == kBegin) {
    move_.start = p;
    move_.startRect = *rect;
    last_ = p;
  }
  const POINT d = geom::ClampMove(*rect, p.x - last_.x, p.y - last_.y, width, height);
  if (phase == kTrack && d.x == 0 && d.y == 0) return false;
  *rect = geom::Offset(*rect, d.x, d.y);
  last_.x += d.x;
  last_.y += d.y;
  if (phase == kBegin)
    move_.settled = Box(field);
  else if (phase == kTrack)
    move_.settled = geom::SnapMove(*rect, move_.settled, d.x, d.y, shift);
  if (phase != kEnd) return false;
  const RECT before = Box(field);
  RECT box = geom::Offset(before, move_.settled.left - before.left, move_.settled.top - before.top);
  field->Record().box = box;
  ChooseSide(field);
  field->UpdateOriginalFieldBox(&box);
  if (field->RepositionLinkedFieldToMother(&box)) *rect = box;
  field->UpdatePosOfLinkedFields();
  const RECT now = Box(field);
  return now.left != before.left || now.top != before.top;
}

bool CMouseFieldHandle::SizeFieldWithMouse(int phase, CField* field, RECT* rect, int handle, bool* failed, POINT p) {
  if (failed) *failed = false;
  if (!field || !rect) {
    if (failed) *failed = true;
    return false;
  }
  if (phase == kBegin) {
    size_.handle = handle;
    size_.anchor = geom::HandleCentre(*rect, handle);
    size_.corner = geom::IsCornerHandle(handle);
    size_.opposite = size_.corner ? geom::HandleCentre(*rect, Opposite(handle)) : size_.anchor;
    size_.startRect = *rect;
    // the pointer is not put on the handle's point: the edges follow the pointer's moves
    size_.grab = POINT{p.x - size_.anchor.x, p.y - size_.anchor.y};
    field->FieldSizeWithMouse_Init();
    if (size_.corner) {
      const int w = rect->right - rect->left;
      if (w == 0) {
        if (failed) *failed = true;
        return false;
      }
      size_.ratio = (rect->bottom - rect->top) * 1000 / w;
    }
  }
  const int width = label_->Record().width, height = label_->Record().height;
  const POINT q{std::clamp<int>(p.x - size_.grab.x, 0, width), std::clamp<int>(p.y - size_.grab.y, 0, height)};
  int dx = q.x - size_.anchor.x, dy = q.y - size_.anchor.y;
  if (field->GetPropTextFontNeverChanges() && !field->AllowVerticalSizeWithFixedFontSize()) {
    if (field->Record().rotation & 1)
      dx = 0;
    else
      dy = 0;
  }
  if (field->SupportStdSizing())
    FieldSizeWithMouse_GetFixedRatioAndSizeDirection(*field, handle, size_.corner ? 1 : 0, 0, size_.anchor,
                                                     size_.opposite, size_.ratio, &dx, &dy, SizingKeys{shift, ctrl});
  else
    field->FieldSizeWithMouse_GetFixedRatioAndSizeDirection(&dx, &dy);
  if (phase == kTrack && dx == 0 && dy == 0) return false;
  *rect = geom::SizeByHandle(*rect, size_.handle, dx, dy);
  field->UpdateStatusPos(-9999, -9999, rect->right - rect->left, rect->bottom - rect->top);
  field->UpdateStatusPos(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  size_.anchor.x += dx;
  size_.anchor.y += dy;
  tracked_ = *rect;
  if (phase == kTrack && field->CheckIfChangePropertiesDuringSizing() && PreviewSizing(field, *rect)) return false;
  if (phase != kEnd) {
    Redraw();
    return false;
  }
  RECT r = geom::Normalised(*rect);
  const RECT old = Box(field);
  if (SameRect(r, old)) return false;
  if (field->FieldSizeWithMouse_KeepPhysicalSameRatio() && size_.corner) {
    const int h = geom::HeightForRatio(r.right - r.left, size_.ratio);
    if (size_.handle == geom::kTopLeft || size_.handle == geom::kTopRight)
      r.top = r.bottom - h;
    else
      r.bottom = r.top + h;
  }
  if (field->GetPropTextFontNeverChanges() || field->FieldSizeWithMouse_KeepMouseSize()) field->Record().box = r;
  *rect = r;
  TellSizes(field, size_.handle, rect, Box(field));
  return true;
}

// A field whose properties follow its size is drawn once with the sizes the mouse gives.
// The field is put back whole afterwards: the sizing's end and its undo point start from the
// field as it was, not from the drawing.
bool CMouseFieldHandle::PreviewSizing(CField* field, const RECT& rect) {
  if (!hooks_.drawSelectedNow) return false;
  plat::GlobalHolder before(field->MakeClipFieldObject(0));
  if (!before.get()) return false;
  RECT shown = geom::Normalised(rect);
  TellSizes(field, size_.handle, &shown, Box(field));
  field->Record().box = shown;
  const bool drawn = hooks_.drawSelectedNow();
  if (const auto* record = static_cast<const tagCLIP_FIELD*>(plat::GlobalLock(before.get()))) {
    field->PasteField(record);
    plat::GlobalUnlock(before.get());
  }
  return drawn;
}

void CMouseFieldHandle::MoveWithArrowKey(int key, bool joinUndo) {
  if (key < 37 || key > 40 || !label_ || label_->FieldList().GetCount() == 0) return;
  const std::vector<CField*> selected = SelectedFields();
  if (selected.empty()) return;
  CField* main = selected.front();
  const std::uint32_t flags = label_->Record().flags;
  const bool front = flags & kLabelViewFront, back = flags & kLabelViewBack;
  if ((main->IsFieldOnBackSide() && !back && front) || (!main->IsFieldOnBackSide() && back && !front)) return;
  const POINT step = geom::ArrowStep(key, label_->Extra().viewRotation);
  if (selected.size() >= 2) {
    keyMove_ = true;
    // the step grows until it shows: one pixel of the view at least
    const POINT c = Centre(Box(main));
    int k = 1;
    while (k < 10000 && hooks_.samePixel && hooks_.samePixel(c, POINT{c.x + k * step.x, c.y + k * step.y})) ++k;
    const RECT all = GetSelectionRect();
    const POINT d = geom::TrackStep(all, k * step.x, k * step.y);
    if (d.x || d.y) MoveSelectedFields(d.x, d.y, joinUndo);
    keyMove_ = false;
    Redraw();
    return;
  }
  bool began = false;
  if (!EditLocked() && !operation_) {
    BeginOperation();
    began = true;
  }
  RECT rect = Box(main);
  currentRect_ = rect;
  mode = kModeKeyMove;
  const POINT c = Centre(rect);
  const POINT to{c.x + step.x, c.y + step.y};
  const POINT possible = geom::ClampMove(rect, step.x, step.y, label_->Record().width, label_->Record().height);
  if ((possible.x || possible.y) && !main->GetLocked()) {
    RecordUndo(main, joinUndo);
    MoveFieldWithMouse(kBegin, main, &rect, c);
    MoveFieldWithMouse(kTrack, main, &rect, to);
    if (MoveFieldWithMouse(kEnd, main, &rect, to)) {
      RECT box = Box(main);
      const int w = box.right - box.left, h = box.bottom - box.top;
      box.top = std::max(0, DriverAdjust(&PrinterQuestions::AdjustY, box.top));
      box.left = std::max(0, DriverAdjust(&PrinterQuestions::AdjustX, box.left));
      box.right = box.left + w;
      box.bottom = box.top + h;
      main->Record().box = box;
      currentRect_ = box;
      ChooseSide(main);
      main->UpdateStatusWindow();
      if (hooks_.fieldItemChanged) hooks_.fieldItemChanged(main);
    }
  }
  if (began || operation_) EndOperation();
  keyMove_ = false;
  tracked_ = GetSelectionRect();
  Redraw();
}

RECT CMouseFieldHandle::GetSelectionRect() const {
  const std::vector<CField*> selected = SelectedFields();
  if (selected.empty()) return RECT{0, 0, 0, 0};
  RECT r = Box(selected.front());
  for (CField* f : selected) r = geom::BoundingBox(r, Box(f));
  return r;
}

bool CMouseFieldHandle::GetSelectedFieldsRect(RECT* out) const {
  const std::vector<CField*> selected = SelectedFields();
  if (selected.empty()) return false;
  RECT r{32767, 32767, 0, 0};
  for (CField* f : selected) {
    const RECT b = Box(f);
    r.left = std::min(r.left, b.left);
    r.top = std::min(r.top, b.top);
    r.right = std::max(r.right, b.right);
    r.bottom = std::max(r.bottom, b.bottom);
  }
  *out = r;
  return true;
}

}  // namespace designer
