#include "engine/core/view/MappingMode.h"

#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/labelif/ILabel.h"
#include "engine/core/util/Rects.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"

namespace {

bool IsEmptyExplicit(const RECT& r) { return r.right - r.left == 0 || r.bottom - r.top == 0; }

int Truncate(float v) { return static_cast<int>(v); }

}  // namespace

bool CMappingMode::HasGuiHost() const {
  CGuiIf* gui = label_ ? label_->GetGuiIf() : nullptr;
  return gui && gui->HasHost();
}

bool CMappingMode::ScrollNoticesHeld() const {
  for (int hold : view_->holdScrollNotices) {
    if (hold) return true;
  }
  return false;
}

long CMappingMode::SendGui(int code, std::initializer_list<long> words, int* pointer) const {
  tagHOSTBLOCK block;
  int i = 0;
  for (long w : words) block.w[i++] = w;
  if (pointer) block.w[i] = ToWord(pointer);
  return static_cast<long>(label_->GetGuiIf()->Send(code, words.size() || pointer ? &block : nullptr));
}

CMappingMode::Available CMappingMode::TakeRectangle(bool readClient) const {
  if (readClient && view_->viewWindow) view_->clientRect = view_->viewWindow->ClientRect();
  const RECT& r = IsEmptyExplicit(view_->viewRect) ? view_->clientRect : view_->viewRect;
  return {r.right - view_->marginX, r.bottom - view_->marginY};
}

void CMappingMode::SetLabelViewModeEx(HDC dc, int mode, int keepRectangle) {
  if (!view_) return;
  if (!keepRectangle && view_->viewWindow) view_->clientRect = view_->viewWindow->ClientRect();
  if (view_->setupNesting++ != 0) {
    --view_->setupNesting;
    return;
  }
  scrollModeChanged_ = 0;
  Available avail = TakeRectangle(false);
  if (mode == kViewModeStored) mode = view_->viewMode;

  SetMapMode(dc, MM_LOMETRIC);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  bool rotated = (view_->viewFlags & kViewRotated) != 0;
  int width = rotated ? view_->labelHeight : view_->labelWidth;
  int height = rotated ? view_->labelWidth : view_->labelHeight;
  if ((view_->labelFlags & kLabelTwoSided) && !view_->noSideBySide) width = 2 * width + 100;
  POINT labelPixels{width, height};
  LPtoDP(dc, &labelPixels, 1);
  labelPixels.y = -labelPixels.y;

  if (mode == kViewModeStored) {
    view_->viewMode = kViewModeFit;
    view_->fitFlag = 1;
    mode = kViewModeFit;
  }
  if (mode == kViewModeActual || mode == kViewModeZoom) {
    SetUpScaled(dc, mode, keepRectangle, avail, labelPixels);
  } else {
    SetUpFit(dc, mode, keepRectangle, avail, labelPixels);
  }
  --view_->setupNesting;
}

void CMappingMode::SetUpFit(HDC dc, int mode, int keepRectangle, Available avail, POINT labelPixels) {
  viewMode_ = mode;
  HostWord window = ToWord(view_->viewWindow);
  if (!ScrollNoticesHeld() && HasGuiHost()) {
    SendGui(guiif::kViewHeightFits, {static_cast<long>(window), labelPixels.y, avail.height}, &avail.width);
    SendGui(guiif::kViewWidthFits, {static_cast<long>(window), labelPixels.x, avail.width}, &avail.height);
    scrollModeChanged_ = 1;
  }
  avail = TakeRectangle(!keepRectangle && IsEmptyExplicit(view_->viewRect));

  bool rotated = (view_->viewFlags & kViewRotated) != 0;
  SetMapMode(dc, MM_ISOTROPIC);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetWindowExtEx(dc, rotated ? view_->labelHeight : view_->labelWidth, rotated ? view_->labelWidth : view_->labelHeight,
                 nullptr);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  SetViewportExtEx(dc, avail.width, avail.height, nullptr);
  SIZE v;
  GetViewportExtEx(dc, &v);
  if (v.cx < avail.width && v.cy < avail.height) {
    int h = plat::MulDiv(v.cy, avail.width, v.cx);
    int w = avail.width;
    if (h > avail.height) {
      w = plat::MulDiv(v.cx, avail.height, v.cy);
      h = avail.height;
    }
    SetViewportExtEx(dc, w, h, nullptr);
  }
  if (labelPixels.x != 0) view_->zoomFactor = v.cx / labelPixels.x;
}

void CMappingMode::SetUpScaled(HDC dc, int mode, int keepRectangle, Available avail, POINT labelPixels) {
  viewMode_ = mode;
  int f = mode == kViewModeActual ? 1 : (view_->zoomFactor ? view_->zoomFactor : 1);
  long w = static_cast<long>(labelPixels.x) * f;
  long h = static_cast<long>(labelPixels.y) * f;
  long window = static_cast<long>(ToWord(view_->viewWindow));
  if (!ScrollNoticesHeld() && HasGuiHost()) {
    if (w > avail.width || h > avail.height) {
      if (w > avail.width) {
        SendGui(guiif::kViewWidthExceeds, {window, w, h, avail.width}, &avail.height);
      } else {
        SendGui(guiif::kViewWidthFits, {window, w, avail.width}, &avail.height);
      }
      scrollModeChanged_ = 1;
      // The host may have lowered the available height through the first notice.
      if (h > avail.height) {
        SendGui(guiif::kViewHeightExceeds, {window, w, h, avail.height}, &avail.width);
      } else {
        SendGui(guiif::kViewHeightFits, {window, h, avail.height}, &avail.width);
      }
    } else {
      SendGui(guiif::kViewHeightFits, {window, h, avail.height}, &avail.width);
      SendGui(guiif::kViewWidthFits, {window, w, avail.width}, &avail.height);
    }
    scrollModeChanged_ = 1;
  }
  SIZE vp;
  GetViewportExtEx(dc, &vp);
  if (IsEmptyExplicit(view_->viewRect) && !keepRectangle && HasGuiHost()) TakeRectangle(true);
  POINT origin{0, 0};
  if (HasGuiHost()) {
    origin.x = static_cast<LONG>(SendGui(guiif::kViewportOriginX, {}, nullptr));
    origin.y = static_cast<LONG>(SendGui(guiif::kViewportOriginY, {}, nullptr));
  }
  SIZE we;
  GetWindowExtEx(dc, &we);
  SetMapMode(dc, MM_ISOTROPIC);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetWindowExtEx(dc, we.cx, we.cy, nullptr);
  SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
  SetViewportExtEx(dc, f * vp.cx, -f * vp.cy, nullptr);
}

int CMappingMode::GetMappingConstants(HDC dc) {
  POINT vo, wo;
  SIZE ve, we;
  GetViewportOrgEx(dc, &vo);
  GetWindowOrgEx(dc, &wo);
  GetViewportExtEx(dc, &ve);
  GetWindowExtEx(dc, &we);
  tagLABEL_VIEW& v = *view_;
  int changed = vo.x != v.viewportOrg.x || vo.y != v.viewportOrg.y || wo.x != v.windowOrg.x || wo.y != v.windowOrg.y ||
                ve.cx != v.viewportExt.cx || ve.cy != v.viewportExt.cy || we.cx != v.windowExt.cx ||
                we.cy != v.windowExt.cy;
  v.viewportOrg = vo;
  v.windowOrg = wo;
  v.viewportExt = ve;
  v.windowExt = we;
  return changed ? 1 : 0;
}

void CMappingMode::ActualToDevice(RECT* out, const RECT* in) const {
  const tagLABEL_VIEW& v = *view_;
  RECT r;
  r.left = plat::MulDiv(in->left - v.windowOrg.x, v.viewportExt.cx, v.windowExt.cx) + v.viewportOrg.x;
  r.right = plat::MulDiv(in->right - v.windowOrg.x, v.viewportExt.cx, v.windowExt.cx) + v.viewportOrg.x;
  r.top = plat::MulDiv(in->top - v.windowOrg.y, v.viewportExt.cy, v.windowExt.cy) + v.viewportOrg.y;
  r.bottom = plat::MulDiv(in->bottom - v.windowOrg.y, v.viewportExt.cy, v.windowExt.cy) + v.viewportOrg.y;
  *out = r;
}

void CMappingMode::DeviceToActual(RECT* out, const RECT* in) const {
  const tagLABEL_VIEW& v = *view_;
  RECT r;
  r.left = plat::MulDiv(in->left - v.viewportOrg.x, v.windowExt.cx, v.viewportExt.cx) + v.windowOrg.x;
  r.right = plat::MulDiv(in->right - v.viewportOrg.x, v.windowExt.cx, v.viewportExt.cx) + v.windowOrg.x;
  r.top = plat::MulDiv(in->top - v.viewportOrg.y, v.windowExt.cy, v.viewportExt.cy) + v.windowOrg.y;
  r.bottom = plat::MulDiv(in->bottom - v.viewportOrg.y, v.windowExt.cy, v.viewportExt.cy) + v.windowOrg.y;
  *out = r;
}

void CMappingMode::ActualSizeToDevice(POINT* out, const POINT* in) const {
  POINT p{plat::MulDiv(in->x, view_->viewportExt.cx, view_->windowExt.cx),
          plat::MulDiv(in->y, view_->viewportExt.cy, view_->windowExt.cy)};
  *out = p;
}

void CMappingMode::DeviceSizeToActual(POINT* out, const POINT* in) const {
  POINT p{plat::MulDiv(in->x, view_->windowExt.cx, view_->viewportExt.cx),
          plat::MulDiv(in->y, view_->windowExt.cy, view_->viewportExt.cy)};
  *out = p;
}

int CMappingMode::DeviceSizeToActualX(int value) const {
  return plat::MulDiv(value, view_->windowExt.cx, view_->viewportExt.cx);
}

void CMappingMode::ActualToRotated(int* outX, int* outY, int x, int y) const {
  const tagLABEL_VIEW& v = *view_;
  float fx = static_cast<float>(x), fy = static_cast<float>(y);
  *outX = Truncate(fx * v.m11 + fy * v.m21 + v.dx);
  *outY = Truncate(fx * v.m12 + fy * v.m22 + v.dy);
}

void CMappingMode::RotatedToActual(int* outX, int* outY, int x, int y) const {
  const tagLABEL_VIEW& v = *view_;
  float fx = static_cast<float>(x), fy = static_cast<float>(y);
  float d = v.m22 * v.m11 - v.m21 * v.m12;
  if (d == 0) {
    *outX = x;
    *outY = y;
    return;
  }
  *outX = Truncate((fx * v.m22 - fy * v.m21 + v.dy * v.m21 - v.dx * v.m22) / d);
  *outY = Truncate((fy * v.m11 - fx * v.m12 + v.dx * v.m12 - v.dy * v.m11) / d);
}

void CMappingMode::ActualToRotatedToDevice(RECT* out, const RECT* in) const {
  RECT r;
  int x, y;
  ActualToRotated(&x, &y, in->left, in->top);
  r.left = x;
  r.top = y;
  ActualToRotated(&x, &y, in->right, in->bottom);
  r.right = x;
  r.bottom = y;
  ovn::NormalizeRect(r);
  ActualToDevice(out, &r);
}

void CMappingMode::DeviceToRotatedToActual(RECT* out, const RECT* in) const {
  RECT d;
  DeviceToActual(&d, in);
  RECT r;
  int x, y;
  RotatedToActual(&x, &y, d.left, d.top);
  r.left = x;
  r.top = y;
  RotatedToActual(&x, &y, d.right, d.bottom);
  r.right = x;
  r.bottom = y;
  ovn::NormalizeRect(r);
  *out = r;
}

void CMappingMode::PointActualToRotatedToDevice(POINT* out, const POINT* in) const {
  int x, y;
  ActualToRotated(&x, &y, in->x, in->y);
  RECT r{x, y, x, y};
  ActualToDevice(&r, &r);
  out->x = r.left;
  out->y = r.top;
}

void CMappingMode::PointDeviceToRotatedToActual(POINT* out, const POINT* in) const {
  int sx = plat::MulDiv(in->x, view_->windowExt.cx, view_->viewportExt.cx);
  int sy = plat::MulDiv(in->y, view_->windowExt.cy, view_->viewportExt.cy);
  int x, y;
  RotatedToActual(&x, &y, sx, sy);
  out->x = x;
  out->y = y;
}
