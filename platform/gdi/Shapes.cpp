// Shapes: rectangles and pattern fills straight on the pixels (the common, axis-aligned
// case, exact to the pixel as the original draws them), everything else through QPainter.
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/gdi/FillRects.h"
#include "platform/gdi/detail/DcImpl.h"

namespace plat::gdi {

const Brush& NullBrush() {
  static Brush none;
  static const bool ready = (none.lb.lbStyle = BS_NULL, true);
  (void)ready;
  return none;
}

bool BrushPixel(const DeviceContext& dc, const Brush& brush, int x, int y, COLORREF* out) {
  const LOGBRUSH& lb = brush.lb;
  if (lb.lbStyle == BS_SOLID) {
    *out = dc.Realize(lb.lbColor);
    return true;
  }
  if (lb.lbStyle == BS_PATTERN) {
    if (brush.patternW <= 0 || brush.patternH <= 0) return false;
    int px = (x - dc.st.brushOrg.x) % brush.patternW, py = (y - dc.st.brushOrg.y) % brush.patternH;
    if (px < 0) px += brush.patternW;
    if (py < 0) py += brush.patternH;
    COLORREF c = brush.pattern[std::size_t(py) * std::size_t(brush.patternW) + std::size_t(px)];
    if (brush.patternMono) c = c ? dc.st.bkColor : dc.st.textColor;
    *out = dc.Realize(c);
    return true;
  }
  if (lb.lbStyle != BS_HATCHED) return false;
  int hx = (x - dc.st.brushOrg.x) & 7, hy = (y - dc.st.brushOrg.y) & 7;
  bool on = false;
  switch (int(lb.lbHatch)) {
    case HS_HORIZONTAL:
      on = hy == 3;
      break;
    case HS_VERTICAL:
      on = hx == 3;
      break;
    case HS_FDIAGONAL:
      on = hx == hy;
      break;
    case HS_BDIAGONAL:
      on = hx + hy == 7;
      break;
    case HS_CROSS:
      on = hx == 3 || hy == 3;
      break;
    case HS_DIAGCROSS:
      on = hx == hy || hx + hy == 7;
      break;
  }
  if (on) {
    *out = dc.Realize(lb.lbColor);
    return true;
  }
  if (dc.st.bkMode == TRANSPARENT) return false;
  *out = dc.Realize(dc.st.bkColor);
  return true;
}

namespace {

// The ternary code a binary pen/brush operation stands for.
std::uint8_t Rop2Code(int rop2) {
  switch (rop2) {
    case R2_BLACK:
      return 0x00;
    case R2_NOT:
      return 0x55;
    case R2_XORPEN:
      return 0x5A;
    case R2_MASKPEN:
      return 0xA0;
    case R2_NOP:
      return 0xAA;
    case R2_MERGEPEN:
      return 0xFA;
    case R2_WHITE:
      return 0xFF;
    default:
      return 0xF0;
  }
}

// Rows of a bar up to 8 pixels wide: stores of a fixed size, which the compiler inlines.
template <int W>
void FillRows(uchar* row, const uchar* end, qsizetype stride, const QRgb (&pattern)[8]) {
  for (; row < end; row += stride) std::memcpy(row, pattern, W * sizeof(QRgb));
}

// Calls f with std::integral_constant<int, w> for w from 1 to 8, so that a fill of that
// width is written for it; false, without calling, for other widths.
template <class F>
bool WithFixedWidth(int w, F&& f) {
  switch (w) {
    case 1:
      return f(std::integral_constant<int, 1>{}), true;
    case 2:
      return f(std::integral_constant<int, 2>{}), true;
    case 3:
      return f(std::integral_constant<int, 3>{}), true;
    case 4:
      return f(std::integral_constant<int, 4>{}), true;
    case 5:
      return f(std::integral_constant<int, 5>{}), true;
    case 6:
      return f(std::integral_constant<int, 6>{}), true;
    case 7:
      return f(std::integral_constant<int, 7>{}), true;
    case 8:
      return f(std::integral_constant<int, 8>{}), true;
    default:
      return false;
  }
}

void FillNarrow(uchar* row, const uchar* end, qsizetype stride, int w, QRgb c) {
  QRgb pattern[8];
  std::fill_n(pattern, 8, c);
  WithFixedWidth(w, [&](auto width) { FillRows<decltype(width)::value>(row, end, stride, pattern); });
}

// True while the surface has had no access that may change its pixels since it was made
// white (Qt gives the image a new key at each such access).
bool StillWhite(const DeviceContext& dc) {
  const Bitmap* b = dc.type == DeviceType::Printer ? dc.page : dc.type == DeviceType::Memory ? dc.st.bitmap : nullptr;
  return b && !b->data->dib && b->data->whiteKey != 0 && b->data->img.cacheKey() == b->data->whiteKey;
}

// Fills device pixels of `r`, already inside the surface and the clip.
void FillDeviceRect(DeviceContext& dc, QRect r, const Brush& brush, std::uint8_t code) {
  QImage* img = dc.Surface();
  if (!img || r.isEmpty()) return;
  const LOGBRUSH& lb = brush.lb;
  bool usesPattern = ((code >> 4) & 0xF) != (code & 0xF);
  bool solid = lb.lbStyle == BS_SOLID;
  if (usesPattern && lb.lbStyle == BS_NULL) return;
  COLORREF solidColor = dc.Realize(lb.lbColor);
  // white onto a surface still white as it was made (a new picture cleared before drawing)
  if ((code == 0xFF || (code == 0xF0 && solid && (solidColor & 0xFFFFFF) == 0xFFFFFF)) && StillWhite(dc)) return;
  // bits() once: scanLine() checks for a shared copy on every row
  uchar* bits = img->bits();
  const qsizetype stride = img->bytesPerLine();
  // BLACKNESS and WHITENESS take neither the brush nor the pixels there: one colour too
  const bool constant = code == 0x00 || code == 0xFF;
  if ((code == 0xF0 && solid) || constant) {
    // The common case (bars, backgrounds). Wide areas: fill one row and copy it to the
    // others; narrow bars: a few stores a row beat a copy call.
    const QRgb c = ToRgb(constant ? (code ? 0xFFFFFFu : 0u) : solidColor);
    const int w = r.width();
    uchar* row = bits + stride * r.top() + std::size_t(r.left()) * sizeof(QRgb);
    const uchar* end = bits + stride * (r.bottom() + 1);
    if (w <= 8) {
      FillNarrow(row, end, stride, w, c);
      return;
    }
    auto* first = reinterpret_cast<QRgb*>(row);
    std::fill_n(first, w, c);
    const std::size_t bytes = std::size_t(w) * sizeof(QRgb);
    for (row += stride; row < end; row += stride) std::memcpy(row, first, bytes);
    return;
  }
  for (int y = r.top(); y <= r.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(bits + stride * y);
    for (int x = r.left(); x <= r.right(); ++x) {
      COLORREF p = 0;
      if (usesPattern) {
        if (solid)
          p = solidColor;
        else if (!BrushPixel(dc, brush, x, y, &p))
          continue;
      }
      std::uint32_t d = FromRgb(line[x]);
      std::uint32_t v = Ternary(code, p, 0, d);
      if (dc.SurfaceIsMono()) v = ToMono(v);
      line[x] = ToRgb(v);
    }
  }
}

// Spans of W pixels starting at each of `xs` in R rows from `line` on, `pitch` pixels apart:
// stores of a fixed size, each start read once for the rows.
template <int W, int R>
void PutSpans(QRgb* line, qsizetype pitch, const int* xs, std::size_t n, QRgb c) {
  QRgb pattern[W];
  std::fill_n(pattern, W, c);
  for (std::size_t i = 0; i < n; ++i) {
    QRgb* at = line + xs[i];
#pragma GCC unroll 8
    for (int r = 0; r < R; ++r) std::memcpy(at + r * pitch, pattern, sizeof pattern);
  }
}

template <int W>
void PutSpans(QRgb* line, qsizetype pitch, int rows, const int* xs, std::size_t n, QRgb c) {
  if (rows == 8)
    PutSpans<W, 8>(line, pitch, xs, n, c);
  else if (rows == 4)
    PutSpans<W, 4>(line, pitch, xs, n, c);
  else if (rows == 2)
    PutSpans<W, 2>(line, pitch, xs, n, c);
  else
    PutSpans<W, 1>(line, pitch, xs, n, c);
}

// Spans [x0, x1) of one colour on the rows [y0, y1), already inside the surface and the
// clip, covering much of their extent (a symbol's row of bars): the first row is drawn and
// copied to each row below that held the same pixels as it did, which is the result of
// drawing the spans there; a row that differed gets the spans of its own.
struct RowSpan {
  int x0, x1;
};

// Taller groups (a linear symbol's bars) fill faster span by span, eight rows at a time,
// writing the dark pixels alone rather than reading and copying each row whole.
constexpr int kMostCopiedRows = 16;

bool CoversItsRows(const std::vector<RowSpan>& spans, int rows, int& left, int& right) {
  if (rows < 2 || rows > kMostCopiedRows || spans.size() < 2) return false;
  left = spans.front().x0;
  right = spans.front().x1;
  long long covered = 0;
  for (const RowSpan& s : spans) {
    left = std::min(left, s.x0);
    right = std::max(right, s.x1);
    covered += s.x1 - s.x0;
  }
  return covered * 4 >= right - left;
}

void CopiedRows(uchar* bits, qsizetype stride, int y0, int y1, const std::vector<RowSpan>& spans, int left, int right,
                QRgb c, std::vector<char>& alike, bool allWhite) {
  const auto spansOfRow = [&](int y) {
    QRgb* line = reinterpret_cast<QRgb*>(bits + stride * y);
    for (const RowSpan& s : spans) std::fill(line + s.x0, line + s.x1, c);
  };
  const std::size_t bytes = std::size_t(right - left) * sizeof(QRgb);
  const uchar* first = bits + stride * y0 + std::size_t(left) * sizeof(QRgb);
  // which rows hold what the first one holds, before it is drawn (all of them on rows known
  // to be white still)
  alike.assign(std::size_t(y1 - y0), allWhite ? 1 : 0);
  if (!allWhite)
    for (int y = y0 + 1; y < y1; ++y)
      alike[std::size_t(y - y0)] = std::memcmp(bits + stride * y + std::size_t(left) * sizeof(QRgb), first, bytes) == 0;
  spansOfRow(y0);
  for (int y = y0 + 1; y < y1; ++y) {
    if (alike[std::size_t(y - y0)])
      std::memcpy(bits + stride * y + std::size_t(left) * sizeof(QRgb), first, bytes);
    else
      spansOfRow(y);
  }
}

// Rectangles of one solid colour copied onto the pixels, already inside the surface and a
// clip of one rectangle. Those sharing their rows are filled a row at a time, their spans
// grouped by width so that each width is a loop of fixed-size stores: one pass along each
// row instead of a pass down the rows for each rectangle (a bar code's bars, whose rows
// are thousands of bytes apart).
void FillSolidRects(DeviceContext& dc, std::vector<QRect>& rects, const Brush& brush) {
  QImage* img = dc.Surface();
  const QRgb c = ToRgb(dc.Realize(brush.lb.lbColor));
  // Grouped by their rows; the bars of a symbol mostly share theirs and come sorted already.
  const auto byRows = [](const QRect& a, const QRect& b) {
    return a.top() != b.top() ? a.top() < b.top() : a.bottom() < b.bottom();
  };
  if (!std::is_sorted(rects.begin(), rects.end(), byRows)) std::sort(rects.begin(), rects.end(), byRows);
  uchar* bits = img->bits();
  const qsizetype stride = img->bytesPerLine();
  struct Widths {
    int width;
    std::size_t first, count;  // in xs
  };
  std::vector<int> xs;
  std::vector<Widths> widths;
  std::vector<char> alike;  // which of a group's rows held what its first did
  std::vector<RowSpan> spans;
  // the group's entry in `widths` of each narrow width, -1 for none yet: looked up directly,
  // not searched, as every rectangle is placed by it twice
  constexpr int kDirect = 64;
  std::array<int, kDirect> slotOf;
  slotOf.fill(-1);
  const auto slot = [&](int w) -> std::size_t {
    if (w < kDirect) {
      if (slotOf[std::size_t(w)] < 0) {
        slotOf[std::size_t(w)] = int(widths.size());
        widths.push_back({w, 0, 0});
      }
      return std::size_t(slotOf[std::size_t(w)]);
    }
    auto found = std::find_if(widths.begin(), widths.end(), [w](const Widths& x) { return x.width == w; });
    if (found != widths.end()) return std::size_t(found - widths.begin());
    widths.push_back({w, 0, 0});
    return widths.size() - 1;
  };
  for (std::size_t i = 0; i < rects.size();) {
    std::size_t j = i + 1;
    while (j < rects.size() && rects[j].top() == rects[i].top() && rects[j].bottom() == rects[i].bottom()) ++j;
    if (j - i == 1) {
      FillDeviceRect(dc, rects[i], brush, 0xF0);
      i = j;
      continue;
    }
    const int top = rects[i].top(), bottom = rects[i].bottom();
    spans.clear();
    for (std::size_t k = i; k < j; ++k) spans.push_back({rects[k].left(), rects[k].right() + 1});
    int spanLeft = 0, spanRight = 0;
    if (CoversItsRows(spans, bottom - top + 1, spanLeft, spanRight)) {
      CopiedRows(bits, stride, top, bottom + 1, spans, spanLeft, spanRight, c, alike, false);
      i = j;
      continue;
    }
    // Otherwise the group's left edges by width (a symbol has a few widths): counted, then
    // placed, so that each width is a loop of fixed-size stores.
    for (const Widths& w : widths)
      if (w.width < kDirect) slotOf[std::size_t(w.width)] = -1;
    widths.clear();
    for (std::size_t k = i; k < j; ++k) ++widths[slot(rects[k].width())].count;
    std::size_t at = 0;
    for (Widths& w : widths) {
      w.first = at;
      at += w.count;
      w.count = 0;
    }
    xs.resize(at);
    for (std::size_t k = i; k < j; ++k) {
      Widths& group = widths[slot(rects[k].width())];
      xs[group.first + group.count++] = rects[k].left();
    }
    // bottom up, eight, four or two rows at a time: the rows last drawn before (a background
    // filled downward) are likelier still in the cache at the bottom
    const qsizetype pitch = stride / qsizetype(sizeof(QRgb));
    for (int y = bottom; y >= top;) {
      const int left = y - top + 1;
      const int rows = left >= 8 ? 8 : left >= 4 ? 4 : left >= 2 ? 2 : 1;
      QRgb* line = reinterpret_cast<QRgb*>(bits + stride * (y - rows + 1));
      for (const Widths& w : widths) {
        const int* at = xs.data() + w.first;
        if (!WithFixedWidth(w.width,
                            [&](auto width) { PutSpans<decltype(width)::value>(line, pitch, rows, at, w.count, c); }))
          for (int r = 0; r < rows; ++r)
            for (std::size_t k = 0; k < w.count; ++k) std::fill_n(line + r * pitch + at[k], w.width, c);
      }
      y -= rows;
    }
    i = j;
  }
}

}  // namespace

void FillDevice(DeviceContext& dc, QRect r, const Brush& brush, std::uint8_t code) {
  r &= dc.DrawableRect();
  if (r.isEmpty()) return;
  if (!dc.st.clipComplex) {
    FillDeviceRect(dc, r, brush, code);
    return;
  }
  for (const QRect& part : QRegion(r) & dc.st.clipRgn) FillDeviceRect(dc, part, brush, code);
}

namespace {

// Device rectangle of two logical corners, normalised; right and bottom exclusive.
QRect DeviceRect(const DeviceContext& dc, int l, int t, int r, int b) {
  POINT a = dc.ToDeviceRounded(l, t), c = dc.ToDeviceRounded(r, b);
  int x0 = std::min(a.x, c.x), x1 = std::max(a.x, c.x), y0 = std::min(a.y, c.y), y1 = std::max(a.y, c.y);
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

int PenDeviceWidth(const DeviceContext& dc, const LOGPEN& lp) {
  if (lp.lopnWidth.x <= 1) return 1;
  return std::max(1, int(std::lround(lp.lopnWidth.x * std::fabs(dc.ScaleX()))));
}

QColor QtColor(const DeviceContext& dc, COLORREF c) { return QColor(ToRgb(dc.Realize(c))); }

QBrush QtBrush(const DeviceContext& dc, const Brush& brush) {
  const LOGBRUSH& lb = brush.lb;
  if (lb.lbStyle == BS_SOLID) return QBrush(QtColor(dc, lb.lbColor));
  if (lb.lbStyle != BS_HATCHED && lb.lbStyle != BS_PATTERN) return Qt::NoBrush;
  // One tile from the brush origin; the painter draws in device pixels, so the tile moves
  // there.
  const int w = lb.lbStyle == BS_PATTERN ? brush.patternW : 8, h = lb.lbStyle == BS_PATTERN ? brush.patternH : 8;
  if (w <= 0 || h <= 0) return Qt::NoBrush;
  const POINT org = dc.st.brushOrg;
  QImage tile(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      COLORREF c;
      tile.setPixel(x, y, BrushPixel(dc, brush, x + org.x, y + org.y, &c) ? (ToRgb(c) | 0xFF000000u) : 0u);
    }
  QBrush b(tile);
  b.setTransform(QTransform::fromTranslate(org.x, org.y));
  return b;
}

QPen QtPen(const DeviceContext& dc, const LOGPEN& lp) {
  if (lp.lopnStyle == PS_NULL) return Qt::NoPen;
  QPen pen(QtColor(dc, lp.lopnColor));
  pen.setWidth(PenDeviceWidth(dc, lp));
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  switch (lp.lopnStyle) {
    case PS_DASH:
      pen.setStyle(Qt::DashLine);
      break;
    case PS_DOT:
      pen.setStyle(Qt::DotLine);
      break;
    case PS_DASHDOT:
      pen.setStyle(Qt::DashDotLine);
      break;
    case PS_DASHDOTDOT:
      pen.setStyle(Qt::DashDotDotLine);
      break;
    default:
      break;
  }
  return pen;
}

// Draws a logical path: filled with the brush when `fill`, outlined with the pen.
void PaintPath(DeviceContext& dc, const QPainterPath& logical, bool fill) {
  QImage* img = dc.Surface();
  if (!img) return;
  QPainter p(img);
  p.setRenderHint(QPainter::Antialiasing, false);
  if (dc.st.clipOn) p.setClipRegion(dc.st.clipRgn);
  switch (dc.st.rop2) {
    case R2_XORPEN:
      p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      break;
    case R2_NOT:
      p.setCompositionMode(QPainter::RasterOp_NotDestination);
      break;
    case R2_MASKPEN:
      p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
      break;
    case R2_MERGEPEN:
      p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
      break;
    case R2_NOP:
      return;
    default:
      break;
  }
  QPainterPath path = dc.Transform().map(logical);
  path.setFillRule(dc.st.polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  QPen pen = dc.st.pen ? QtPen(dc, dc.st.pen->lp) : QPen(Qt::NoPen);
  QBrush brush = fill && dc.st.brush ? QtBrush(dc, *dc.st.brush) : QBrush(Qt::NoBrush);
  if (dc.st.rop2 == R2_BLACK || dc.st.rop2 == R2_WHITE) {
    QColor c = dc.st.rop2 == R2_BLACK ? Qt::black : Qt::white;
    if (pen.style() != Qt::NoPen) pen.setColor(c);
    if (brush.style() != Qt::NoBrush) brush = QBrush(c);
  }
  p.setPen(pen);
  p.setBrush(brush);
  p.drawPath(path);
}

bool Simple(const DeviceContext& dc) { return dc.AxisAligned(); }

}  // namespace
}  // namespace plat::gdi

using namespace plat::gdi;

BOOL PatBlt(HDC dcArg, int x, int y, int w, int h, DWORD rop) {
  Held<DeviceContext> dc(dcArg);
  if (!dc) return FALSE;
  SurfaceUse use(dc, true);
  if (!dc->Surface()) return TRUE;
  QRect r = DeviceRect(*dc, x, y, x + w, y + h);
  FillDevice(*dc, r, dc->st.brush ? *dc->st.brush : NullBrush(), RopCode(rop));
  return TRUE;
}

BOOL Rectangle(HDC dcArg, int left, int top, int right, int bottom) {
  Held<DeviceContext> dc(dcArg);
  if (!dc) return FALSE;
  SurfaceUse use(dc, true);
  if (!dc->Surface()) return TRUE;
  if (!Simple(*dc)) {
    QPainterPath path;
    path.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized());
    PaintPath(*dc, path, true);
    return TRUE;
  }
  QRect r = DeviceRect(*dc, left, top, right, bottom);
  const LOGPEN lp = dc->st.pen ? dc->st.pen->lp : LOGPEN{PS_NULL, {}, 0};
  const Brush& lb = dc->st.brush ? *dc->st.brush : NullBrush();
  std::uint8_t code = Rop2Code(dc->st.rop2);
  if (lp.lopnStyle == PS_NULL) {
    // Without a pen the original fills one pixel less on the right and bottom.
    FillDevice(*dc, r.adjusted(0, 0, -1, -1), lb, code);
    return TRUE;
  }
  int w = PenDeviceWidth(*dc, lp);
  QRect outer = r;
  if (lp.lopnStyle != PS_INSIDEFRAME && w > 1) outer = r.adjusted(-(w / 2), -(w / 2), (w - 1) / 2, (w - 1) / 2);
  QRect inner = outer.adjusted(w, w, -w, -w);
  if (!inner.isEmpty()) FillDevice(*dc, inner, lb, code);
  if (lp.lopnStyle == PS_SOLID || lp.lopnStyle == PS_INSIDEFRAME) {
    Brush penBrush;
    penBrush.lb = LOGBRUSH{BS_SOLID, lp.lopnColor, 0};
    int bw = std::min(w, outer.width()), bh = std::min(w, outer.height());
    FillDevice(*dc, QRect(outer.left(), outer.top(), outer.width(), bh), penBrush, code);
    FillDevice(*dc, QRect(outer.left(), outer.bottom() - bh + 1, outer.width(), bh), penBrush, code);
    FillDevice(*dc, QRect(outer.left(), outer.top() + bh, bw, outer.height() - 2 * bh), penBrush, code);
    FillDevice(*dc, QRect(outer.right() - bw + 1, outer.top() + bh, bw, outer.height() - 2 * bh), penBrush, code);
  } else {
    QPainterPath path;
    path.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized());
    HBRUSH keep = dc->st.brush;
    dc->st.brush = nullptr;
    PaintPath(*dc, path, false);
    dc->st.brush = keep;
  }
  return TRUE;
}

namespace {

// One rectangle of FillRect on a context under a turning or shearing world transform.
void PaintFilledRect(DeviceContext& dc, const RECT& rc, HBRUSH brush) {
  QPainterPath path;
  path.addRect(QRectF(QPointF(rc.left, rc.top), QPointF(rc.right, rc.bottom)).normalized());
  HPEN pen = dc.st.pen;
  HBRUSH old = dc.st.brush;
  dc.st.pen = nullptr;
  dc.st.brush = brush;
  PaintPath(dc, path, true);
  dc.st.pen = pen;
  dc.st.brush = old;
}

}  // namespace

int FillRect(HDC dcArg, const RECT* rc, HBRUSH brushArg) {
  Held<DeviceContext> dc(dcArg);
  Held<Brush> brush(brushArg);
  if (!dc || !rc || !brush) return 0;
  SurfaceUse use(dc, true);
  if (!dc->Surface()) return 1;
  if (!Simple(*dc)) {
    PaintFilledRect(*dc, *rc, brush);
    return 1;
  }
  FillDevice(*dc, DeviceRect(*dc, rc->left, rc->top, rc->right, rc->bottom), *brush, 0xF0);
  return 1;
}

int FillRects(HDC dcArg, const RECT* rects, int count, HBRUSH brushArg) {
  Held<DeviceContext> dc(dcArg);
  Held<Brush> brush(brushArg);
  if (!dc || !brush || count < 0 || (count > 0 && !rects)) return 0;
  SurfaceUse use(dc, true);
  if (!dc->Surface()) return 1;
  if (!Simple(*dc)) {
    for (int i = 0; i < count; ++i) PaintFilledRect(*dc, rects[i], brush);
    return 1;
  }
  if (brush->lb.lbStyle != BS_SOLID || dc->st.clipComplex) {
    for (int i = 0; i < count; ++i) {
      const RECT& r = rects[i];
      FillDevice(*dc, DeviceRect(*dc, r.left, r.top, r.right, r.bottom), *brush, 0xF0);
    }
    return 1;
  }
  const QRect drawable = dc->DrawableRect();
  std::vector<QRect> device;
  device.reserve(std::size_t(count));
  // Without a world transform and at equal extents a point moves by the origins alone, as
  // ToDeviceRounded has it; the rectangles are then met with the drawable area inline.
  const DcState& st = dc->st;
  const bool world = st.graphicsMode == GM_ADVANCED &&
                     !(st.world.eM11 == 1 && st.world.eM12 == 0 && st.world.eM21 == 0 && st.world.eM22 == 1 &&
                       st.world.eDx == 0 && st.world.eDy == 0);
  const bool shifted =
      !world && st.vExt.cx == st.wExt.cx && st.wExt.cx && st.vExt.cy == st.wExt.cy && st.wExt.cy && !drawable.isEmpty();
  const int shiftX = st.vOrg.x - st.wOrg.x, shiftY = st.vOrg.y - st.wOrg.y;
  if (shifted) {
    // Rectangles on the same rows that follow each other (a symbol's row of bars) met with
    // the drawable area in one pass; where they cover their rows they are drawn there and
    // then, the others are left to the grouping below (a solid fill is the same in any order).
    // a surface still white as it was made: the rows from whiteFrom down are untouched
    // white while the groups come downward, so none of them needs comparing
    int whiteFrom = StillWhite(*dc) ? 0 : INT_MAX;
    QImage* img = dc->Surface();
    uchar* bits = img->bits();
    const qsizetype stride = img->bytesPerLine();
    const QRgb c = ToRgb(dc->Realize(brush->lb.lbColor));
    const int left = drawable.left(), right = drawable.right() + 1, top = drawable.top(), bottom = drawable.bottom() + 1;
    std::vector<RowSpan> spans;
    std::vector<char> alike;
    for (int i = 0; i < count;) {
      const LONG t = std::min(rects[i].top, rects[i].bottom), b = std::max(rects[i].top, rects[i].bottom);
      int j = i + 1;
      while (j < count && std::min(rects[j].top, rects[j].bottom) == t && std::max(rects[j].top, rects[j].bottom) == b)
        ++j;
      const int y0 = std::max(int(t) + shiftY, top), y1 = std::min(int(b) + shiftY, bottom);
      if (y0 < y1) {
        spans.clear();
        for (int k = i; k < j; ++k) {
          const RECT& r = rects[k];
          const int x0 = std::max(int(std::min(r.left, r.right)) + shiftX, left);
          const int x1 = std::min(int(std::max(r.left, r.right)) + shiftX, right);
          if (x0 < x1) spans.push_back({x0, x1});
        }
        int spanLeft = 0, spanRight = 0;
        if (CoversItsRows(spans, y1 - y0, spanLeft, spanRight)) {
          CopiedRows(bits, stride, y0, y1, spans, spanLeft, spanRight, c, alike, y0 >= whiteFrom);
          if (whiteFrom != INT_MAX) whiteFrom = std::max(whiteFrom, y1);
        } else
          for (const RowSpan& sp : spans) device.emplace_back(sp.x0, y0, sp.x1 - sp.x0, y1 - y0);
      }
      i = j;
    }
    FillSolidRects(*dc, device, *brush);
    return 1;
  }
  for (int i = 0; i < count; ++i) {
    const RECT& r = rects[i];
    if (shifted) {
      const int x0 = std::max(int(std::min(r.left, r.right)) + shiftX, drawable.left());
      const int x1 = std::min(int(std::max(r.left, r.right)) + shiftX, drawable.right() + 1);
      const int y0 = std::max(int(std::min(r.top, r.bottom)) + shiftY, drawable.top());
      const int y1 = std::min(int(std::max(r.top, r.bottom)) + shiftY, drawable.bottom() + 1);
      if (x0 < x1 && y0 < y1) device.emplace_back(x0, y0, x1 - x0, y1 - y0);
      continue;
    }
    const QRect d = DeviceRect(*dc, r.left, r.top, r.right, r.bottom) & drawable;
    if (!d.isEmpty()) device.push_back(d);
  }
  FillSolidRects(*dc, device, *brush);
  return 1;
}

int FrameRect(HDC dcArg, const RECT* rc, HBRUSH brushArg) {
  Held<DeviceContext> dc(dcArg);
  Held<Brush> brush(brushArg);
  if (!dc || !rc || !brush) return 0;
  SurfaceUse use(dc, true);
  if (!dc->Surface()) return 1;
  QRect r = DeviceRect(*dc, rc->left, rc->top, rc->right, rc->bottom);
  if (r.isEmpty()) return 1;
  FillDevice(*dc, QRect(r.left(), r.top(), r.width(), 1), *brush, 0xF0);
  FillDevice(*dc, QRect(r.left(), r.bottom(), r.width(), 1), *brush, 0xF0);
  FillDevice(*dc, QRect(r.left(), r.top(), 1, r.height()), *brush, 0xF0);
  FillDevice(*dc, QRect(r.right(), r.top(), 1, r.height()), *brush, 0xF0);
  return 1;
}

BOOL InvertRect(HDC dcArg, const RECT* rc) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || !rc) return FALSE;
  SurfaceUse use(dc, true);
  if (!dc->Surface()) return TRUE;
  FillDevice(*dc, DeviceRect(*dc, rc->left, rc->top, rc->right, rc->bottom), NullBrush(), 0x55);
  return TRUE;
}

BOOL MoveToEx(HDC dcArg, int x, int y, POINT* old) {
  Held<DeviceContext> dc(dcArg);
  if (!dc) return FALSE;
  if (old) *old = dc->st.cur;
  dc->st.cur = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC dcArg, int x, int y) {
  Held<DeviceContext> dc(dcArg);
  if (!dc) return FALSE;
  SurfaceUse use(dc, true);
  QPainterPath path;
  path.moveTo(dc->st.cur.x, dc->st.cur.y);
  path.lineTo(x, y);
  dc->st.cur = POINT{x, y};
  PaintPath(*dc, path, false);
  return TRUE;
}

BOOL Polyline(HDC dcArg, const POINT* pts, int count) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || !pts || count < 2) return FALSE;
  SurfaceUse use(dc, true);
  QPainterPath path;
  path.moveTo(pts[0].x, pts[0].y);
  for (int i = 1; i < count; ++i) path.lineTo(pts[i].x, pts[i].y);
  PaintPath(*dc, path, false);
  return TRUE;
}

BOOL Polygon(HDC dcArg, const POINT* pts, int count) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || !pts || count < 2) return FALSE;
  SurfaceUse use(dc, true);
  QPainterPath path;
  path.moveTo(pts[0].x, pts[0].y);
  for (int i = 1; i < count; ++i) path.lineTo(pts[i].x, pts[i].y);
  path.closeSubpath();
  PaintPath(*dc, path, true);
  return TRUE;
}

BOOL Ellipse(HDC dcArg, int left, int top, int right, int bottom) {
  Held<DeviceContext> dc(dcArg);
  if (!dc) return FALSE;
  SurfaceUse use(dc, true);
  QPainterPath path;
  path.addEllipse(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized());
  PaintPath(*dc, path, true);
  return TRUE;
}

BOOL RoundRect(HDC dcArg, int left, int top, int right, int bottom, int ellipseW, int ellipseH) {
  Held<DeviceContext> dc(dcArg);
  if (!dc) return FALSE;
  SurfaceUse use(dc, true);
  QPainterPath path;
  path.addRoundedRect(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized(), std::abs(ellipseW) / 2.0,
                      std::abs(ellipseH) / 2.0);
  PaintPath(*dc, path, true);
  return TRUE;
}
