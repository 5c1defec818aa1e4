// Device contexts: creation, resolution, mapping modes, world transform, modes and
// colours, saving and restoring.
#include <QGuiApplication>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "platform/WinMath.h"
#include "platform/gdi/detail/DcImpl.h"

namespace plat::gdi {

namespace {
std::mutex& AppMutex() {
  static std::mutex m;
  return m;
}
// The application is known before its constructor has finished (its fonts are not yet
// there): threads that draw at once wait until the construction is over.
std::atomic<bool> g_appReady{false};
}  // namespace

void EnsureGuiApplication() {
  std::atomic<bool>& ready = g_appReady;
  if (ready.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> lock(AppMutex());
  if (ready.load(std::memory_order_relaxed)) return;
  if (QCoreApplication::instance()) {
    ready.store(true, std::memory_order_release);
    return;
  }
  // A host without a display (the print server, the tests) gets the offscreen platform.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char arg0[] = "orvane";
  static char* argv[] = {arg0, nullptr};
  // Lives as long as the process: tearing it down at exit races with other modules' statics.
  new QGuiApplication(argc, argv);
  ready.store(true, std::memory_order_release);
}

QRgb ToRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF FromRgb(QRgb c) { return RGB(BYTE(qRed(c)), BYTE(qGreen(c)), BYTE(qBlue(c))); }
COLORREF ToMono(COLORREF c) {
  int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  int toBlack = r * r + g * g + b * b;
  int toWhite = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
  return toBlack <= toWhite ? (toBlack == toWhite && toBlack != 0 ? 0xFFFFFF : 0) : 0xFFFFFF;
}

bool ValidDC(HDC dc) { return dc != nullptr; }

QImage* DeviceContext::Surface() const {
  if (type == DeviceType::Printer) return page ? &page->data->img : nullptr;
  if (type == DeviceType::Memory && st.bitmap) return &st.bitmap->data->img;
  return nullptr;
}

bool DeviceContext::SurfaceIsMono() const {
  if (type == DeviceType::Memory && st.bitmap) return st.bitmap->bitsPixel == 1;
  return false;
}

COLORREF DeviceContext::Realize(COLORREF c) const { return SurfaceIsMono() ? ToMono(c & 0xFFFFFF) : (c & 0xFFFFFF); }

QTransform DeviceContext::Transform() const {
  QTransform world(st.world.eM11, st.world.eM12, st.world.eM21, st.world.eM22, st.world.eDx, st.world.eDy);
  double sx = double(st.vExt.cx) / st.wExt.cx, sy = double(st.vExt.cy) / st.wExt.cy;
  QTransform page(sx, 0, 0, sy, st.vOrg.x - st.wOrg.x * sx, st.vOrg.y - st.wOrg.y * sy);
  return world * page;
}

QPointF DeviceContext::ToDevice(double x, double y) const { return Transform().map(QPointF(x, y)); }

POINT DeviceContext::ToDeviceRounded(int x, int y) const {
  if (st.graphicsMode == GM_ADVANCED && !(st.world.eM11 == 1 && st.world.eM12 == 0 && st.world.eM21 == 0 &&
                                          st.world.eM22 == 1 && st.world.eDx == 0 && st.world.eDy == 0)) {
    QPointF p = ToDevice(x, y);
    return POINT{LONG(std::lround(p.x())), LONG(std::lround(p.y()))};
  }
  // Equal extents (MM_TEXT among them) scale by one: MulDiv(v, e, e) is v, without the call.
  const int dx = st.vExt.cx == st.wExt.cx && st.wExt.cx ? x - st.wOrg.x : MulDiv(x - st.wOrg.x, st.vExt.cx, st.wExt.cx);
  const int dy = st.vExt.cy == st.wExt.cy && st.wExt.cy ? y - st.wOrg.y : MulDiv(y - st.wOrg.y, st.vExt.cy, st.wExt.cy);
  return POINT{dx + st.vOrg.x, dy + st.vOrg.y};
}

double DeviceContext::ScaleX() const { return double(st.vExt.cx) / st.wExt.cx; }
double DeviceContext::ScaleY() const { return double(st.vExt.cy) / st.wExt.cy; }
bool DeviceContext::AxisAligned() const { return st.world.eM12 == 0 && st.world.eM21 == 0; }

QRegion DeviceContext::PainterClip(const QRect& limit) const { return st.clipOn ? st.clipRgn & limit : QRegion(limit); }

void DeviceContext::SetClip(const QRegion& rgn) {
  st.clipOn = true;
  st.clipRgn = rgn;
  st.clip = rgn.boundingRect();
  st.clipComplex = rgn.rectCount() > 1;
}

QRect DeviceContext::DrawableRect() const {
  QImage* s = Surface();
  if (!s) return {};
  QRect r = s->rect();
  if (st.clipOn) r &= st.clip;
  return r;
}

// ---- creation ----

namespace {
HDC NewDC(DeviceType type, int dpiX, int dpiY) {
  DeviceContext* dc;
  if (g_appReady.load(std::memory_order_acquire)) {
    dc = new DeviceContext;
  } else {
    // the context's font reads the application's default font: not while another thread
    // is making the application (an application seen under the lock is whole)
    std::lock_guard<std::mutex> lock(AppMutex());
    if (QCoreApplication::instance()) g_appReady.store(true, std::memory_order_release);
    dc = new DeviceContext;
  }
  dc->type = type;
  dc->dpiX = dpiX;
  dc->dpiY = dpiY;
  dc->st.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  dc->st.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  dc->st.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  dc->st.palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  return Track(dc);
}

void Ref(HGDIOBJ o, int delta) { Hold(o, delta); }
void RefState(const DcState& s, int delta) {
  Ref(s.pen, delta);
  Ref(s.brush, delta);
  Ref(s.font, delta);
  Ref(s.bitmap, delta);
  Ref(s.palette, delta);
}
}  // namespace

HDC CreatePrinterDC(int dpiX, int dpiY, int width, int height, int offsetX, int offsetY) {
  if (dpiX <= 0 || dpiY <= 0 || offsetX < 0 || offsetY < 0) return nullptr;
  HBITMAP page = NewBitmap(width, height, 32);
  if (!page) return nullptr;
  HDC dc = NewDC(DeviceType::Printer, dpiX, dpiY);
  dc->page = page;
  dc->pageW = width;
  dc->pageH = height;
  dc->offsetX = offsetX;
  dc->offsetY = offsetY;
  return dc;
}

HDC CreateMemoryDC(int dpiX, int dpiY) {
  if (dpiX <= 0 || dpiY <= 0) return nullptr;
  HDC dc = NewDC(DeviceType::Memory, dpiX, dpiY);
  dc->defaultBitmap = NewBitmap(1, 1, 1);
  dc->defaultBitmap->stock = true;
  dc->st.bitmap = dc->defaultBitmap;
  dc->defaultBitmap->selectedIn = dc;
  RefState(dc->st, 1);
  return dc;
}

DeviceType GetDeviceType(HDC dcArg) {
  Held<DeviceContext> dc(dcArg);
  return dc ? dc->type : DeviceType::Screen;
}

HBITMAP GetSurfaceBitmap(HDC dcArg) {
  Held<DeviceContext> dc(dcArg);
  if (!dc) return nullptr;
  if (dc->type == DeviceType::Printer) return dc->page;
  if (dc->type == DeviceType::Memory) return dc->st.bitmap;
  return nullptr;
}

}  // namespace plat::gdi

using namespace plat::gdi;

HDC GetDC(void*) {
  HDC dc = NewDC(DeviceType::Screen, 96, 96);
  dc->pageW = 1920;
  dc->pageH = 1080;
  RefState(dc->st, 1);
  return dc;
}

int ReleaseDC(void*, HDC dc) { return DeleteDC(dc); }

HDC CreateCompatibleDC(HDC dcArg) {
  Held<DeviceContext> dc(dcArg);
  if (dc.Bad()) return nullptr;
  return CreateMemoryDC(dc ? dc->dpiX : 96, dc ? dc->dpiY : 96);
}

BOOL DeleteDC(HDC dc) {
  {
    Held<DeviceContext> live(dc);
    if (!live) return FALSE;
  }
  // Taken out of the table first: a second delete, or a call still drawing on another
  // thread, is refused.
  if (!ForgetHandle(dc, &dc->busy, nullptr)) return FALSE;
  for (auto& s : dc->saved) RefState(s, -1);
  RefState(dc->st, -1);
  if (dc->st.bitmap) dc->st.bitmap->selectedIn = nullptr;
  for (auto& s : dc->saved)
    if (s.bitmap) s.bitmap->selectedIn = nullptr;
  for (HBITMAP own : {dc->defaultBitmap, dc->page}) {
    if (!own) continue;
    ForgetHandle(own, nullptr, nullptr);
    delete own;
  }
  delete dc;
  return TRUE;
}

int GetDeviceCaps(HDC dcArg, int index) {
  Held<DeviceContext> dc(dcArg);
  if (!dc) return 0;
  bool printer = dc->type == DeviceType::Printer;
  int w = dc->pageW, h = dc->pageH;
  switch (index) {
    case TECHNOLOGY:
      return printer ? DT_RASPRINTER : DT_RASDISPLAY;
    case LOGPIXELSX:
      return dc->dpiX;
    case LOGPIXELSY:
      return dc->dpiY;
    case HORZRES:
      return w;
    case VERTRES:
      return h;
    case HORZSIZE:
      return plat::MulDiv(w, 254, dc->dpiX * 10);
    case VERTSIZE:
      return plat::MulDiv(h, 254, dc->dpiY * 10);
    case PHYSICALWIDTH:
      return printer ? (dc->physW ? dc->physW : w + 2 * dc->offsetX) : 0;
    case PHYSICALHEIGHT:
      return printer ? (dc->physH ? dc->physH : h + 2 * dc->offsetY) : 0;
    case PHYSICALOFFSETX:
      return printer ? dc->offsetX : 0;
    case PHYSICALOFFSETY:
      return printer ? dc->offsetY : 0;
    case BITSPIXEL:
      return dc->SurfaceIsMono() ? 1 : 32;
    case PLANES:
      return 1;
    case NUMCOLORS:
      return -1;
    case SIZEPALETTE:
      return 0;
    case RASTERCAPS:
      return RC_BITBLT | RC_DI_BITMAP | RC_STRETCHBLT | RC_STRETCHDIB;
    default:
      return 0;
  }
}

int SaveDC(HDC dcArg) {
  Held<DeviceContext> dc(dcArg);
  if (!dc) return 0;
  dc->saved.push_back(dc->st);
  RefState(dc->st, 1);
  return int(dc->saved.size());
}

BOOL RestoreDC(HDC dcArg, int saved) {
  Held<DeviceContext> dc(dcArg);
  if (!dc) return FALSE;
  int n = int(dc->saved.size());
  int target = saved < 0 ? n + saved + 1 : saved;
  if (target < 1 || target > n) return FALSE;
  HBITMAP oldBmp = dc->st.bitmap;
  RefState(dc->st, -1);
  dc->st = dc->saved[target - 1];
  // a bitmap no state holds any more is free for another context: the current one's, and
  // those of the states popped past the restored one
  auto release = [&](HBITMAP b) {
    if (b && b != dc->st.bitmap && b->selectedCount == 0) b->selectedIn = nullptr;
  };
  // The restored state's references move from the saved stack to the current state.
  for (int i = n - 1; i >= target; --i) {
    RefState(dc->saved[i], -1);
    release(dc->saved[i].bitmap);
  }
  dc->saved.resize(target - 1);
  release(oldBmp);
  if (dc->st.bitmap) dc->st.bitmap->selectedIn = dc;
  return TRUE;
}

// ---- mapping ----

namespace {
void FixedExtents(HDC dc, int unitsPerInch) {
  dc->st.wExt = SIZE{unitsPerInch, unitsPerInch};
  dc->st.vExt = SIZE{dc->dpiX, -dc->dpiY};
}

// The isotropic mode keeps one scale for both axes: the larger viewport extent shrinks.
void AdjustIsotropic(HDC dc) {
  auto& s = dc->st;
  if (s.mapMode != MM_ISOTROPIC || s.wExt.cx == 0 || s.wExt.cy == 0) return;
  double sx = std::fabs(double(s.vExt.cx) / s.wExt.cx), sy = std::fabs(double(s.vExt.cy) / s.wExt.cy);
  if (sx < sy) {
    int v = std::abs(plat::MulDiv(std::abs(s.wExt.cy), std::abs(s.vExt.cx), std::abs(s.wExt.cx)));
    s.vExt.cy = s.vExt.cy < 0 ? -v : v;
  } else if (sy < sx) {
    int v = std::abs(plat::MulDiv(std::abs(s.wExt.cx), std::abs(s.vExt.cy), std::abs(s.wExt.cy)));
    s.vExt.cx = s.vExt.cx < 0 ? -v : v;
  }
}
}  // namespace

int SetMapMode(HDC dcArg, int mode) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  int old = dc->st.mapMode;
  dc->st.mapMode = mode;
  switch (mode) {
    case MM_TEXT:
      dc->st.wExt = dc->st.vExt = SIZE{1, 1};
      break;
    case MM_LOMETRIC:
      FixedExtents(dc, 254);
      break;
    case MM_HIMETRIC:
      FixedExtents(dc, 2540);
      break;
    case MM_LOENGLISH:
      FixedExtents(dc, 100);
      break;
    case MM_HIENGLISH:
      FixedExtents(dc, 1000);
      break;
    case MM_TWIPS:
      FixedExtents(dc, 1440);
      break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
      // Switching from a fixed mode keeps its extents, as the original does.
      if (old == MM_TEXT) dc->st.wExt = dc->st.vExt = SIZE{1, 1};
      AdjustIsotropic(dc);
      break;
  }
  return old;
}

int GetMapMode(HDC dcArg) {
  Held<DeviceContext> dc(dcArg);
  return dc ? dc->st.mapMode : 0;
}

BOOL SetWindowOrgEx(HDC dcArg, int x, int y, POINT* old) {
  Held<DeviceContext> dc(dcArg);
  if (!dc) return FALSE;
  if (old) *old = dc->st.wOrg;
  dc->st.wOrg = POINT{x, y};
  return TRUE;
}
BOOL SetViewportOrgEx(HDC dcArg, int x, int y, POINT* old) {
  Held<DeviceContext> dc(dcArg);
  if (!dc) return FALSE;
  if (old) *old = dc->st.vOrg;
  dc->st.vOrg = POINT{x, y};
  return TRUE;
}
BOOL OffsetWindowOrgEx(HDC dcArg, int dx, int dy, POINT* old) {
  Held<DeviceContext> dc(dcArg);
  if (!dc) return FALSE;
  if (old) *old = dc->st.wOrg;
  dc->st.wOrg.x += dx;
  dc->st.wOrg.y += dy;
  return TRUE;
}
BOOL OffsetViewportOrgEx(HDC dcArg, int dx, int dy, POINT* old) {
  Held<DeviceContext> dc(dcArg);
  if (!dc) return FALSE;
  if (old) *old = dc->st.vOrg;
  dc->st.vOrg.x += dx;
  dc->st.vOrg.y += dy;
  return TRUE;
}
BOOL SetWindowExtEx(HDC dcArg, int x, int y, SIZE* old) {
  Held<DeviceContext> dc(dcArg);
  if (!dc) return FALSE;
  if (old) *old = dc->st.wExt;
  if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;  // ignored
  if (x == 0 || y == 0) return FALSE;
  dc->st.wExt = SIZE{x, y};
  AdjustIsotropic(dc);
  return TRUE;
}
BOOL SetViewportExtEx(HDC dcArg, int x, int y, SIZE* old) {
  Held<DeviceContext> dc(dcArg);
  if (!dc) return FALSE;
  if (old) *old = dc->st.vExt;
  if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;  // ignored
  if (x == 0 || y == 0) return FALSE;
  dc->st.vExt = SIZE{x, y};
  AdjustIsotropic(dc);
  return TRUE;
}
BOOL GetWindowOrgEx(HDC dcArg, POINT* p) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || !p) return FALSE;
  *p = dc->st.wOrg;
  return TRUE;
}
BOOL GetWindowExtEx(HDC dcArg, SIZE* s) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || !s) return FALSE;
  *s = dc->st.wExt;
  return TRUE;
}
BOOL GetViewportOrgEx(HDC dcArg, POINT* p) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || !p) return FALSE;
  *p = dc->st.vOrg;
  return TRUE;
}
BOOL GetViewportExtEx(HDC dcArg, SIZE* s) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || !s) return FALSE;
  *s = dc->st.vExt;
  return TRUE;
}

BOOL LPtoDP(HDC dcArg, POINT* points, int count) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || (!points && count > 0) || count < 0) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = dc->ToDeviceRounded(points[i].x, points[i].y);
  return TRUE;
}

BOOL DPtoLP(HDC dcArg, POINT* points, int count) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || (!points && count > 0) || count < 0) return FALSE;
  bool invertible = false;
  QTransform inv = dc->Transform().inverted(&invertible);
  if (!invertible) return FALSE;
  for (int i = 0; i < count; ++i) {
    QPointF p = inv.map(QPointF(points[i].x, points[i].y));
    points[i] = POINT{LONG(std::lround(p.x())), LONG(std::lround(p.y()))};
  }
  return TRUE;
}

int SetGraphicsMode(HDC dcArg, int mode) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || (mode != GM_COMPATIBLE && mode != GM_ADVANCED)) return 0;
  int old = dc->st.graphicsMode;
  if (mode == GM_COMPATIBLE) {
    // The original refuses to leave the advanced mode with a transform set; we reset it.
    dc->st.world = XFORM{};
  }
  dc->st.graphicsMode = mode;
  return old;
}
int GetGraphicsMode(HDC dcArg) {
  Held<DeviceContext> dc(dcArg);
  return dc ? dc->st.graphicsMode : 0;
}

BOOL SetWorldTransform(HDC dcArg, const XFORM* xf) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || !xf || dc->st.graphicsMode != GM_ADVANCED) return FALSE;
  if (xf->eM11 * xf->eM22 - xf->eM12 * xf->eM21 == 0) return FALSE;
  dc->st.world = *xf;
  return TRUE;
}
BOOL GetWorldTransform(HDC dcArg, XFORM* xf) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || !xf) return FALSE;
  *xf = dc->st.world;
  return TRUE;
}
BOOL ModifyWorldTransform(HDC dcArg, const XFORM* xf, DWORD mode) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || dc->st.graphicsMode != GM_ADVANCED) return FALSE;
  if (mode == MWT_IDENTITY) {
    dc->st.world = XFORM{};
    return TRUE;
  }
  if (!xf) return FALSE;
  QTransform cur(dc->st.world.eM11, dc->st.world.eM12, dc->st.world.eM21, dc->st.world.eM22, dc->st.world.eDx,
                 dc->st.world.eDy);
  QTransform m(xf->eM11, xf->eM12, xf->eM21, xf->eM22, xf->eDx, xf->eDy);
  QTransform r;
  if (mode == MWT_LEFTMULTIPLY)
    r = m * cur;
  else if (mode == MWT_RIGHTMULTIPLY)
    r = cur * m;
  else
    return FALSE;
  XFORM out{float(r.m11()), float(r.m12()), float(r.m21()), float(r.m22()), float(r.dx()), float(r.dy())};
  return SetWorldTransform(dc, &out);
}

// ---- colours and modes ----

COLORREF SetTextColor(HDC dcArg, COLORREF c) {
  Held<DeviceContext> dc(dcArg);
  if (!dc) return CLR_INVALID;
  COLORREF o = dc->st.textColor;
  dc->st.textColor = c;
  return o;
}
COLORREF GetTextColor(HDC dcArg) {
  Held<DeviceContext> dc(dcArg);
  return dc ? dc->st.textColor : CLR_INVALID;
}
COLORREF SetBkColor(HDC dcArg, COLORREF c) {
  Held<DeviceContext> dc(dcArg);
  if (!dc) return CLR_INVALID;
  COLORREF o = dc->st.bkColor;
  dc->st.bkColor = c;
  return o;
}
COLORREF GetBkColor(HDC dcArg) {
  Held<DeviceContext> dc(dcArg);
  return dc ? dc->st.bkColor : CLR_INVALID;
}
int SetBkMode(HDC dcArg, int mode) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
  int o = dc->st.bkMode;
  dc->st.bkMode = mode;
  return o;
}
int GetBkMode(HDC dcArg) {
  Held<DeviceContext> dc(dcArg);
  return dc ? dc->st.bkMode : 0;
}
int SetROP2(HDC dcArg, int rop2) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || rop2 < 1 || rop2 > 16) return 0;
  int o = dc->st.rop2;
  dc->st.rop2 = rop2;
  return o;
}
int GetROP2(HDC dcArg) {
  Held<DeviceContext> dc(dcArg);
  return dc ? dc->st.rop2 : 0;
}
int SetStretchBltMode(HDC dcArg, int mode) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  int o = dc->st.stretchMode;
  dc->st.stretchMode = mode;
  return o;
}
int GetStretchBltMode(HDC dcArg) {
  Held<DeviceContext> dc(dcArg);
  return dc ? dc->st.stretchMode : 0;
}
int SetPolyFillMode(HDC dcArg, int mode) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || (mode != ALTERNATE && mode != WINDING)) return 0;
  int o = dc->st.polyFill;
  dc->st.polyFill = mode;
  return o;
}
UINT SetTextAlign(HDC dcArg, UINT align) {
  Held<DeviceContext> dc(dcArg);
  if (!dc) return GDI_ERROR;
  UINT o = dc->st.textAlign;
  dc->st.textAlign = align;
  return o;
}
UINT GetTextAlign(HDC dcArg) {
  Held<DeviceContext> dc(dcArg);
  return dc ? dc->st.textAlign : GDI_ERROR;
}
int SetTextCharacterExtra(HDC dcArg, int extra) {
  Held<DeviceContext> dc(dcArg);
  if (!dc) return 0x80000000;
  int o = dc->st.charExtra;
  dc->st.charExtra = extra;
  return o;
}
int GetTextCharacterExtra(HDC dcArg) {
  Held<DeviceContext> dc(dcArg);
  return dc ? dc->st.charExtra : 0x80000000;
}

// ---- clipping ----

int IntersectClipRect(HDC dcArg, int left, int top, int right, int bottom) {
  Held<DeviceContext> dc(dcArg);
  if (!dc) return RGN_ERROR;
  POINT a = dc->ToDeviceRounded(left, top), b = dc->ToDeviceRounded(right, bottom);
  QRegion r(
      QRect(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)), QPoint(std::max(a.x, b.x) - 1, std::max(a.y, b.y) - 1)));
  dc->SetClip(dc->st.clipOn ? dc->st.clipRgn & r : r);
  return dc->st.clipRgn.isEmpty() ? NULLREGION : dc->st.clipComplex ? COMPLEXREGION : SIMPLEREGION;
}

BOOL SetBrushOrgEx(HDC dcArg, int x, int y, POINT* old) {
  Held<DeviceContext> dc(dcArg);
  if (!dc) return FALSE;
  if (old) *old = dc->st.brushOrg;
  dc->st.brushOrg = POINT{x, y};
  return TRUE;
}

BOOL GetBrushOrgEx(HDC dcArg, POINT* org) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || !org) return FALSE;
  *org = dc->st.brushOrg;
  return TRUE;
}

int GetClipBox(HDC dcArg, RECT* rc) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || !rc) return RGN_ERROR;
  QRect r = dc->st.clipOn ? dc->st.clip : QRect(0, 0, dc->pageW, dc->pageH);
  if (QImage* s = dc->Surface(); s && !dc->st.clipOn) r = s->rect();
  POINT pts[2] = {{r.left(), r.top()}, {r.right() + 1, r.bottom() + 1}};
  DPtoLP(dc, pts, 2);
  *rc = RECT{std::min(pts[0].x, pts[1].x), std::min(pts[0].y, pts[1].y), std::max(pts[0].x, pts[1].x),
             std::max(pts[0].y, pts[1].y)};
  return r.isEmpty() ? NULLREGION : dc->st.clipComplex ? COMPLEXREGION : SIMPLEREGION;
}
