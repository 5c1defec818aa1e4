// Bitmaps of the whole label (previews, the screen image remote clients ask for), turned
// bitmaps, the view settings kept around temporary changes, and the mapping trace.
#include "engine/core/graphics/Rotate.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/setup/SetupBlock.h"
#include "engine/core/util/Messages.h"
#include "engine/label/model/Label.h"
#include "engine/label/control/SrvExtProg.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"

namespace {
constexpr int kAppNoLabelView = 20;
// Without a label view there is no screen to measure (the engine without a user
// interface): the full screen counts as 1024 x 768.
constexpr int kFullScreenWidth = 1024, kFullScreenHeight = 768;
constexpr std::uint32_t kSideBits = kLabelViewFront | kLabelViewBack;
}  // namespace

HBITMAP CLabel::LocExLabelToBitmap(HDC dc, RECT* rect, int a, int mode) {
  if (!rect) return nullptr;
  const tagLABEL_NEW kept = data_.rec;
  const bool twoSided = IsDoubleSidedLabel();
  if (twoSided) {
    data_.rec.flags &= ~kSideBits;
    if (bitmapSide_ == 1)
      data_.rec.flags |= kLabelViewBack;
    else if (bitmapSide_ == 2)
      data_.rec.flags |= kSideBits;
    else
      data_.rec.flags |= kLabelViewFront;
    NewLabelSizeExEx(1, 0, 0);
  }
  rect->right = data_.rec.width;
  HBITMAP bitmap = srvExtProg_->ExLabelToBitmap(dc, *rect, a, mode);
  data_.rec.flags = (data_.rec.flags & ~kSideBits) | (kept.flags & kSideBits);
  if (twoSided) {
    data_.rec = kept;
    NewLabelSizeExEx(1, 1, 0);
  }
  return bitmap;
}

HBITMAP CLabel::MakeBitmapOfCurrentLabel() {
  const RECT keptWindow = data_.viewRect;
  if (app_ && app_->Send(kAppNoLabelView, nullptr)) {
    data_.viewRect = RECT{0, 0, plat::MulDiv(kFullScreenWidth, 75, 100), plat::MulDiv(kFullScreenHeight, 75, 100)};
  }
  ++paintBlocked_;
  HDC screen = GetDC(nullptr);
  RECT all{0, 0, data_.rec.width, data_.rec.height};
  HBITMAP bitmap = LocExLabelToBitmap(screen, &all, 1, 0);
  --paintBlocked_;
  ReleaseDC(nullptr, screen);
  data_.viewRect = keptWindow;
  return bitmap;
}

HBITMAP CLabel::MakeLabelBitmapOfGivenSize(int width, int height, int mode) {
  const RECT keptWindow = data_.viewRect;
  data_.viewRect.right = data_.viewRect.left + width;
  data_.viewRect.bottom = data_.viewRect.top + height;
  const std::uint16_t keptWidth = data_.rec.width;
  const std::uint32_t keptFlagsByte = data_.rec.flags & 0xFF;
  ++paintBlocked_;
  // The rendering sizes the label for the borrowed window: the label rectangle of the real
  // view waits in the second rectangle and comes back from there.
  data_.secondRect = data_.labelRect;
  RECT all{0, 0, data_.rec.width, data_.rec.height};
  HBITMAP bitmap = LocExLabelToBitmap(nullptr, &all, 1, mode);
  data_.labelRect = data_.secondRect;
  data_.secondRect = RECT{};
  --paintBlocked_;
  data_.rec.width = keptWidth;
  data_.rec.flags = (data_.rec.flags & ~0xFFu) | keptFlagsByte;
  data_.viewRect = keptWindow;
  return bitmap;
}

HBITMAP CLabel::RotateBitmapNtimes(HBITMAP bitmap, int n) {
  // Each turn makes a new bitmap and deletes the one it was made from.
  HBITMAP current = nullptr;
  for (int i = 0; i < n; ++i) {
    current = CRotate::RotateGivenBitmap(current ? current : bitmap);
    if (!current) break;
  }
  return current;
}

void CLabel::SaveCurrentViewModes() {
  if (savedView_.saved) return;
  savedView_.viewMode = view_.viewMode;
  if (setupBlock_) {
    savedView_.ruler = setupBlock_->ShowRuler;
    savedView_.grid = setupBlock_->ShowGrid;
    savedView_.status = setupBlock_->ShowFieldStatus;
    savedView_.border = setupBlock_->ShowFieldBorder;
  }
  savedView_.saved = 1;
}

void CLabel::RestoreSavedViewModed() {
  if (!savedView_.saved) return;
  view_.viewMode = savedView_.viewMode;
  if (setupBlock_) {
    // The grid setting stays as it is now.
    setupBlock_->ShowRuler = savedView_.ruler;
    setupBlock_->ShowFieldStatus = savedView_.status;
    setupBlock_->ShowFieldBorder = savedView_.border;
  }
  savedView_.saved = 0;
}

void CLabel::DebugShowMappingData() {
  const MappingShown now{{view_.marginX, view_.marginY}, view_.viewportOrg, view_.windowOrg, view_.viewportExt,
                         view_.windowExt};
  auto same = [](const MappingShown& a, const MappingShown& b) {
    return a.ruler.cx == b.ruler.cx && a.ruler.cy == b.ruler.cy && a.viewportOrg.x == b.viewportOrg.x &&
           a.viewportOrg.y == b.viewportOrg.y && a.windowOrg.x == b.windowOrg.x && a.windowOrg.y == b.windowOrg.y &&
           a.viewportExt.cx == b.viewportExt.cx && a.viewportExt.cy == b.viewportExt.cy &&
           a.windowExt.cx == b.windowExt.cx && a.windowExt.cy == b.windowExt.cy;
  };
  if (mappingShownOnce_ && same(now, mappingShown_)) return;
  ovn::DebugTrace("  ");
  ovn::DebugTrace("Log. ruler size: (%d,%d)", int(now.ruler.cx), int(now.ruler.cy));
  ovn::DebugTrace("ViewportOrg =    (%d,%d)", int(now.viewportOrg.x), int(now.viewportOrg.y));
  ovn::DebugTrace("WindowOrg   =    (%d,%d)", int(now.windowOrg.x), int(now.windowOrg.y));
  ovn::DebugTrace("ViewportExt =    (%d,%d)", int(now.viewportExt.cx), int(now.viewportExt.cy));
  ovn::DebugTrace("WindowExt =      (%d,%d)", int(now.windowExt.cx), int(now.windowExt.cy));
  mappingShown_ = now;
  mappingShownOnce_ = 1;
}
