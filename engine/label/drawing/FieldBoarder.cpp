#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

namespace {
constexpr COLORREF Rgb(int r, int g, int b) { return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16); }
constexpr COLORREF kLockedColor = Rgb(255, 0, 0);
constexpr COLORREF kEmbeddedColor = Rgb(79, 189, 129);
constexpr COLORREF kPlainColor = Rgb(79, 129, 189);
constexpr int kPenWidth = 2;
}  // namespace

void CFieldBoarder::locRectangle(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y1);
  LineTo(dc, x2, y2);
  LineTo(dc, x1, y2);
  LineTo(dc, x1, y1);
}

void CFieldBoarder::ShowLockedBorder(HDC dc, int drawUnselected, int drawSelected) {
  const int count = label_->GetNumberOfFields();
  if (!count) return;
  const plat::gdi::OwnedPen locked(CreatePen(PS_SOLID, kPenWidth, kLockedColor));
  const plat::gdi::OwnedPen embedded(CreatePen(PS_SOLID, kPenWidth, kEmbeddedColor));
  const plat::gdi::OwnedPen plain(CreatePen(PS_SOLID, kPenWidth, kPlainColor));
  const plat::gdi::SelectedObject pen(dc, plain);
  const plat::gdi::SelectedObject brush(dc, GetStockObject(HOLLOW_BRUSH));
  int oldRop = SetROP2(dc, R2_COPYPEN);
  const std::uint32_t flags = data_->rec.flags;
  const bool backOnly = (flags & kLabelViewBack) && !(flags & kLabelViewFront);
  const bool frontOnly = (flags & kLabelViewFront) && !(flags & kLabelViewBack);
  for (int i = 0; i < count; ++i) {
    CField* f = label_->GetFieldAt(i);
    if (!f) break;
    if (!f->IsValidField() || f->Record().skipDisplay) continue;
    const bool selected = f->IsFieldSelected() != 0;
    if (selected ? !drawSelected : !drawUnselected) continue;
    if (backOnly && !f->IsFieldOnBackSide()) continue;
    if (frontOnly && f->IsFieldOnBackSide()) continue;
    SelectObject(dc, f->GetLocked() ? locked.get() : f->IsPrinterEmbedded() ? embedded.get() : plain.get());
    const RECT& b = f->Record().box;
    locRectangle(dc, b.left, b.top, b.right, b.bottom);
  }
  SetROP2(dc, oldRop);
}
