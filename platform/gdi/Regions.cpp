// Regions: rectangles, ellipses and polygons, their combinations, tests of points and
// rectangles, filling and framing them, and regions as the clip of a context.
#include <QPainterPath>
#include <QPolygon>
#include <cmath>

#include "platform/gdi/detail/DcImpl.h"

namespace plat::gdi {

Region::Region() : Object(ObjKind::Region), data(std::make_unique<RegionData>()) {}
Region::~Region() = default;

namespace {

HRGN NewRegion(const QRegion& r) {
  auto* h = new Region;
  h->data->rgn = r;
  return Track(h);
}

int Kind(const QRegion& r) {
  if (r.isEmpty()) return NULLREGION;
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Pixels [left, right) x [top, bottom) of two corners in any order.
QRect PixelRect(int left, int top, int right, int bottom) {
  return QRect(QPoint(std::min(left, right), std::min(top, bottom)),
               QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
}

// A region given in logical units (as filling and framing take it) in device pixels.
QRegion RegionToDevice(const DeviceContext& dc, const QRegion& logical) {
  const QTransform t = dc.Transform();
  if (t.isIdentity()) return logical;
  if (!dc.AxisAligned()) return t.map(logical);
  QRegion out;
  for (const QRect& r : logical) {
    POINT a = dc.ToDeviceRounded(r.left(), r.top()), b = dc.ToDeviceRounded(r.right() + 1, r.bottom() + 1);
    out += PixelRect(a.x, a.y, b.x, b.y);
  }
  return out;
}

void FillDeviceRegion(DeviceContext& dc, const QRegion& device, const Brush& brush, std::uint8_t code) {
  for (const QRect& r : device) FillDevice(dc, r, brush, code);
}

}  // namespace
}  // namespace plat::gdi

using namespace plat::gdi;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return NewRegion(QRegion(PixelRect(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rc) {
  return rc ? CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  QRect box = PixelRect(left, top, right, bottom);
  return NewRegion(box.isEmpty() ? QRegion() : QRegion(box, QRegion::Ellipse));
}

HRGN CreateEllipticRgnIndirect(const RECT* rc) {
  return rc ? CreateEllipticRgn(rc->left, rc->top, rc->right, rc->bottom) : nullptr;
}

HRGN CreatePolygonRgn(const POINT* pts, int count, int mode) {
  if (!pts || count < 0 || (mode != ALTERNATE && mode != WINDING)) return nullptr;
  if (count < 3) return NewRegion(QRegion());
  QPolygon poly;
  poly.reserve(count);
  for (int i = 0; i < count; ++i) poly << QPoint(pts[i].x, pts[i].y);
  return NewRegion(QRegion(poly, mode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

BOOL SetRectRgn(HRGN rgnArg, int left, int top, int right, int bottom) {
  Held<Region> rgn(rgnArg);
  if (!rgn) return FALSE;
  rgn->data->rgn = QRegion(PixelRect(left, top, right, bottom));
  return TRUE;
}

int CombineRgn(HRGN dstArg, HRGN aArg, HRGN bArg, int mode) {
  Held<Region> dst(dstArg);
  Held<Region> a(aArg);
  Held<Region> b(bArg);
  if (!dst || !a || b.Bad() || (mode != RGN_COPY && !b)) return RGN_ERROR;
  const QRegion& ra = a->data->rgn;
  QRegion r;
  switch (mode) {
    case RGN_AND:
      r = ra & b->data->rgn;
      break;
    case RGN_OR:
      r = ra | b->data->rgn;
      break;
    case RGN_XOR:
      r = ra ^ b->data->rgn;
      break;
    case RGN_DIFF:
      r = ra - b->data->rgn;
      break;
    case RGN_COPY:
      r = ra;
      break;
    default:
      return RGN_ERROR;
  }
  dst->data->rgn = r;
  return Kind(r);
}

int OffsetRgn(HRGN rgnArg, int dx, int dy) {
  Held<Region> rgn(rgnArg);
  if (!rgn) return RGN_ERROR;
  rgn->data->rgn.translate(dx, dy);
  return Kind(rgn->data->rgn);
}

int GetRgnBox(HRGN rgnArg, RECT* rc) {
  Held<Region> rgn(rgnArg);
  if (!rgn || !rc) return RGN_ERROR;
  const QRect b = rgn->data->rgn.boundingRect();
  *rc = b.isEmpty() ? RECT{} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
  return Kind(rgn->data->rgn);
}

BOOL EqualRgn(HRGN aArg, HRGN bArg) {
  Held<Region> a(aArg);
  Held<Region> b(bArg);
  return a && b && a->data->rgn == b->data->rgn;
}

BOOL PtInRegion(HRGN rgnArg, int x, int y) {
  Held<Region> rgn(rgnArg);
  return rgn && rgn->data->rgn.contains(QPoint(x, y));
}

BOOL RectInRegion(HRGN rgnArg, const RECT* rc) {
  Held<Region> rgn(rgnArg);
  if (!rgn || !rc) return FALSE;
  QRect r = PixelRect(rc->left, rc->top, rc->right, rc->bottom);
  return !r.isEmpty() && rgn->data->rgn.intersects(r);
}

BOOL FillRgn(HDC dcArg, HRGN rgnArg, HBRUSH brushArg) {
  Held<DeviceContext> dc(dcArg);
  Held<Region> rgn(rgnArg);
  Held<Brush> brush(brushArg);
  if (!dc || !rgn || !brush) return FALSE;
  SurfaceUse use(dc, true);
  if (dc->Surface()) FillDeviceRegion(*dc, RegionToDevice(*dc, rgn->data->rgn), *brush, 0xF0);
  return TRUE;
}

BOOL PaintRgn(HDC dcArg, HRGN rgnArg) {
  Held<DeviceContext> dc(dcArg);
  Held<Region> rgn(rgnArg);
  if (!dc || !rgn) return FALSE;
  SurfaceUse use(dc, true);
  if (dc->Surface() && dc->st.brush) FillDeviceRegion(*dc, RegionToDevice(*dc, rgn->data->rgn), *dc->st.brush, 0xF0);
  return TRUE;
}

BOOL InvertRgn(HDC dcArg, HRGN rgnArg) {
  Held<DeviceContext> dc(dcArg);
  Held<Region> rgn(rgnArg);
  if (!dc || !rgn) return FALSE;
  SurfaceUse use(dc, true);
  if (dc->Surface()) FillDeviceRegion(*dc, RegionToDevice(*dc, rgn->data->rgn), NullBrush(), 0x55);
  return TRUE;
}

BOOL FrameRgn(HDC dcArg, HRGN rgnArg, HBRUSH brushArg, int width, int height) {
  Held<DeviceContext> dc(dcArg);
  Held<Region> rgn(rgnArg);
  Held<Brush> brush(brushArg);
  if (!dc || !rgn || !brush || width <= 0 || height <= 0) return FALSE;
  SurfaceUse use(dc, true);
  if (!dc->Surface()) return TRUE;
  const QRegion r = RegionToDevice(*dc, rgn->data->rgn);
  const int w = std::max(1, int(std::lround(width * std::fabs(dc->ScaleX()))));
  const int h = std::max(1, int(std::lround(height * std::fabs(dc->ScaleY()))));
  // What stays when the region is moved by the frame's width and height every way is its
  // inside; the frame is the rest.
  QRegion inside = r;
  for (int k = 1; k <= w; ++k) inside &= r.translated(k, 0) & r.translated(-k, 0);
  for (int k = 1; k <= h; ++k) inside &= r.translated(0, k) & r.translated(0, -k);
  FillDeviceRegion(*dc, r - inside, *brush, 0xF0);
  return TRUE;
}

int SelectClipRgn(HDC dc, HRGN rgn) { return ExtSelectClipRgn(dc, rgn, RGN_COPY); }

int ExtSelectClipRgn(HDC dcArg, HRGN rgnArg, int mode) {
  Held<DeviceContext> dc(dcArg);
  Held<Region> rgn(rgnArg);
  if (!dc || rgn.Bad()) return RGN_ERROR;
  if (!rgn) {
    if (mode != RGN_COPY) return RGN_ERROR;
    dc->st.clipOn = false;
    dc->st.clipComplex = false;
    dc->st.clipRgn = QRegion();
    return SIMPLEREGION;
  }
  QRegion current;
  if (dc->st.clipOn)
    current = dc->st.clipRgn;
  else if (QImage* s = dc->Surface())
    current = QRegion(s->rect());
  else
    current = QRegion(0, 0, dc->pageW, dc->pageH);
  const QRegion& r = rgn->data->rgn;
  QRegion next;
  switch (mode) {
    case RGN_AND:
      next = current & r;
      break;
    case RGN_OR:
      next = current | r;
      break;
    case RGN_XOR:
      next = current ^ r;
      break;
    case RGN_DIFF:
      next = current - r;
      break;
    case RGN_COPY:
      next = r;
      break;
    default:
      return RGN_ERROR;
  }
  dc->SetClip(next);
  return Kind(next);
}

int GetClipRgn(HDC dcArg, HRGN rgnArg) {
  Held<DeviceContext> dc(dcArg);
  Held<Region> rgn(rgnArg);
  if (!dc || !rgn) return -1;
  if (!dc->st.clipOn) return 0;
  rgn->data->rgn = dc->st.clipRgn;
  return 1;
}
