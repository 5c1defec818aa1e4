// The label drawing itself into a device context: the view mapping and rotation, the paper
// with its multi-up cells, the page frame, and its fields in a fixed order (pre-printed
// fields first).
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/CommandInterpreter.h"
#include "engine/core/hostif/HostBlock.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/pages/DualPage.h"
#include "engine/core/view/MappingMode.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

namespace {
constexpr int kMouseActionNoShift = 131;
constexpr COLORREF kCellTint = RGB(255, 192, 192);
constexpr COLORREF kLabelDrawLightGrey = 0xC0C0C0;
constexpr std::uint32_t kBothPages = kLabelPropDoubleSided | kLabelPropViewFrontSide | kLabelPropViewBackSide;

// The two pages of a two-sided label shown side by side, 10 mm apart.
void TwoPages(const RECT& label, RECT& left, RECT& right) {
  const int split = (label.right - kTwoPageGap) / 2;
  left = RECT{label.left, label.top, split, label.bottom};
  right = RECT{split + kTwoPageGap, label.top, label.right, label.bottom};
}

void FillAndOutline(HDC dc, const RECT& r, COLORREF fill) {
  FillRect(dc, &r, plat::gdi::OwnedBrush(CreateSolidBrush(fill)));
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
}
}  // namespace

int CLabel::DrawLabela(HDC dc, RECT area, int drawUnselected, int drawSelected, int notify) {
  return DrawLabelEx(dc, area, drawUnselected, drawSelected, notify, 0);
}

int CLabel::DrawLabelEx(HDC dc, RECT area, int drawUnselected, int drawSelected, int notify, int keepMapping) {
  const int outer = SaveDC(dc);
  if (!keepMapping) {
    mapping_->SetLabelViewModeEx(dc, 0, 0);
    mapping_->GetMappingConstants(dc);
  }
  CalcLabelViewRotationMatrix();
  SetGraphicsMode(dc, GM_ADVANCED);
  const XFORM view{view_.m11, view_.m12, view_.m21, view_.m22, view_.dx, view_.dy};
  SetWorldTransform(dc, &view);

  const int inner = SaveDC(dc);
  fieldList_->UpdateInternalFieldList(fieldList_->GetFieldTableSortOrder());
  if (drawUnselected && !drawing_.frameless) DrawLabelPaperAndColRow(dc);
  MainLabelPaint(dc, area, numberOfFields_, drawUnselected, drawSelected);
  RestoreDC(dc, inner);
  if (!drawing_.frameless) DrawLabelFrame(dc);

  if (gui_) {
    tagHOSTBLOCK block;
    block.w[0] = reinterpret_cast<HostWord>(dc);
    block.w[1] = reinterpret_cast<HostWord>(&area);
    gui_->Send(guiif::kLabelDrawn, &block);
    if (notify) {
      tagHOSTBLOCK note;
      note.w[0] = reinterpret_cast<HostWord>(dc);
      gui_->Send(guiif::kDrawNotify, &note);
    }
  }
  ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
  SetGraphicsMode(dc, GM_COMPATIBLE);
  RestoreDC(dc, outer);
  return 1;
}

int CLabel::Draw2(HDC dc, RECT area, int drawUnselected, int drawSelected, int notify) {
  if (data_.busy) return 1;
  if (app_) app_->ActivateLabel(this);
  const int side = currentSide_;
  DrawLabelEx(dc, area, drawUnselected, drawSelected, notify, 0);
  if (currentSide_ != side) Printer().PageSide(side);
  if (app_ && app_->GetInterpreter()) app_->GetInterpreter()->ReleaseLabel(nullptr);
  return 1;
}

bool CLabel::SkippedInView(CField* field, int pass, int drawUnselected, int drawSelected) const {
  if (!field->IsValidField()) return true;
  if ((field->GetPrePrinted() ? 1 : 0) != pass) return true;
  if (drawing_.singleField && field != drawing_.onlyField) return true;
  const std::uint32_t flags = data_.rec.flags;
  if (flags & kLabelPropDoubleSided) {
    const bool front = flags & kLabelPropViewFrontSide, back = flags & kLabelPropViewBackSide;
    if (back && !front && !field->IsFieldOnBackSide()) return true;
    if (front && !back && field->IsFieldOnBackSide()) return true;
  }
  return field->IsFieldSelected() ? !drawSelected : !drawUnselected;
}

int CLabel::MainLabelPaint(HDC dc, RECT area, int count, int drawUnselected, int drawSelected) {
  RECT actual{};
  mapping_->DeviceToRotatedToActual(&actual, &area);
  CField** array = fieldList_->UpdateInternalFieldList(fieldList_->GetFieldTableSortOrder());
  if (drawing_.driverPreview) {
    std::int32_t block[5] = {2, 0, 0, 0, 0};
    const int answer = Printer().WindowRequest(reinterpret_cast<std::intptr_t>(block));
    if (drawing_.driverPreview) return answer;
  }
  for (int pass = 1; pass >= 0; --pass) {
    for (int i = 0; array && i < count && array[i]; ++i) {
      CField* field = array[i];
      if (SkippedInView(field, pass, drawUnselected, drawSelected)) continue;
      globalPrePrinted_ = field->GetPrePrinted();
      Printer().ColourBitmaps(field->IsPrintAsBitmap());
      const RECT box = field->Record().box;
      if (field->IsFieldSelected() && drawing_.dragging && data_.mouseAction != kMouseActionNoShift)
        field->AdjustFieldBox(drawing_.mouse.x - drawing_.mouseStart.x, drawing_.mouse.y - drawing_.mouseStart.y);
      if (!field->Record().skipDisplay) field->Draw(dc, pass);
      field->Record().box = box;
    }
  }
  return count;
}

void CLabel::DrawLabelPaperAndColRow(HDC dc) {
  const int saved = SaveDC(dc);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
  const COLORREF paper = GetLabelBackgroundColor();
  // The label rectangle in device units stays as the last size computation left it.
  const RECT label{0, 0, data_.rec.width, data_.rec.height};
  if ((data_.rec.flags & kBothPages) == kBothPages) {
    RECT left{}, right{};
    TwoPages(label, left, right);
    FillAndOutline(dc, left, paper);
    FillAndOutline(dc, right, paper);
  } else {
    FillRect(dc, &label, plat::gdi::OwnedBrush(CreateSolidBrush(paper)));
    for (int i = 0; i < std::max(1, int(data_.rec.columns)); ++i)
      for (int j = 0; j < std::max(1, int(data_.rec.rows)); ++j) {
        if (i == 0 && j == 0) continue;
        const int x = i * data_.rec.horPitch, y = j * data_.rec.verPitch;
        FillAndOutline(dc, RECT{x, y, x + data_.rec.width, y + data_.rec.height}, kCellTint);
      }
  }
  RestoreDC(dc, saved);
}

void CLabel::DrawLabelFrame(HDC dc) {
  if (!data_.formatDefined) return;
  const int saved = SaveDC(dc);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
  const RECT label{0, 0, data_.rec.width, data_.rec.height};
  if ((data_.rec.flags & kBothPages) == kBothPages) {
    RECT left{}, right{};
    TwoPages(label, left, right);
    Rectangle(dc, left.left, left.top, left.right, left.bottom);
    {
      const plat::gdi::OwnedPen red(CreatePen(PS_SOLID, 3, RGB(255, 0, 0)));
      const plat::gdi::SelectedObject fold(dc, red);
      MoveToEx(dc, label.right / 2, label.top, nullptr);
      LineTo(dc, label.right / 2, label.bottom);
    }
    Rectangle(dc, right.left, right.top, right.right, right.bottom);
  } else {
    Rectangle(dc, label.left, label.top, label.right, label.bottom);
  }
  RestoreDC(dc, saved);
}

void CLabel::MarginSetLabelView(HDC dc, RECT* out) {
  if (out) *out = data_.labelRect;
  POINT margins{data_.rec.leftMargin, data_.rec.topMargin};
  LPtoDP(dc, &margins, 1);
  drawing_.marginsDevice = margins;
  mapping_->SetLabelViewModeEx(dc, 0, 0);
}

COLORREF CLabel::GetLabelBackgroundColor() const {
  return data_.extra.paperColor ? (data_.extra.paperColor & 0xFFFFFF) : 0xFFFFFF;
}

COLORREF CLabel::PaintSetTextColor(HDC dc, COLORREF colour, int greyUnlessPrePrinted) {
  if (greyUnlessPrePrinted && !globalPrePrinted_) colour = kLabelDrawLightGrey;
  if (!testPrint_) colour = MakeColorVisibleIfSameAsPaperColor(colour);
  return SetTextColor(dc, colour);
}
