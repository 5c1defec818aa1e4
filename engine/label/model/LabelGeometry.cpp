// The label's geometry as a whole: its sides and which side is shown, the corners of the
// selected fields, orientation bits under a turned view, and point sizes in device pixels.
#include <algorithm>
#include <cstdlib>

#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "platform/WinMath.h"

namespace {
constexpr int kNone = 32767;

void SetBit(std::uint32_t& flags, std::uint32_t bit, int on) { flags = on ? (flags | bit) : (flags & ~bit); }
}  // namespace

void CLabel::SetThisDoubleSidedLabel(tagLABEL_NEW* record, int on) {
  if (record) SetBit(record->flags, kLabelDoubleSided, on);
}

void CLabel::CheckIfLabelCanBeDoubleSided() { SetDoubleSidedLabel(Printer().PageSide(1) != 0); }

void CLabel::SetFrontSideViewMode(int on) { SetBit(data_.rec.flags, kLabelViewFront, on); }

void CLabel::SetBackSideViewMode(int on) { SetBit(data_.rec.flags, kLabelViewBack, on); }

void CLabel::CalcLeftTopRect(POINT* corner) {
  if (!corner) return;
  int left = kNone, top = kNone;
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f)) {
    if (!f->IsFieldSelected()) continue;
    left = std::min<int>(left, f->Record().box.left);
    top = std::min<int>(top, f->Record().box.top);
  }
  corner->x = left == kNone ? 0 : left;
  corner->y = top == kNone ? 0 : top;
}

void CLabel::CalcRightBottomRect(POINT* corner) {
  if (!corner) return;
  *corner = POINT{0, 0};
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f)) {
    if (!f->IsFieldSelected()) continue;
    corner->x = std::max<LONG>(corner->x, f->Record().box.right);
    corner->y = std::max<LONG>(corner->y, f->Record().box.bottom);
  }
}

int CLabel::CompensateForViewRotation(int orientation) const {
  const int r = data_.extra.viewRotation & 3;
  if (r == 0) return orientation;
  for (int base : {1, 16}) {
    for (int place = 0; place < 4; ++place)
      if (orientation == base << place) return base << ((place + r) % 4);
  }
  return orientation;
}

int CLabel::PointSizeToPrinterPixels(int points) {
  const int tenths = plat::MulDiv(254, points, 72);
  const int device = std::abs(static_cast<int>(view_.viewportExt.cy)), window = std::abs(static_cast<int>(view_.windowExt.cy));
  return window ? plat::MulDiv(tenths, device, window) : tenths;
}

int CLabel::PrinterPixelsToPointSize(int pixels) {
  const int device = std::abs(static_cast<int>(view_.viewportExt.cy)), window = std::abs(static_cast<int>(view_.windowExt.cy));
  const int tenths = device ? plat::MulDiv(pixels, window, device) : pixels;
  return plat::MulDiv(tenths, 72, 254);
}
