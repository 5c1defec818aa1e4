// Block transfers between contexts and from DIBs: raster operations, stretch modes, mirroring,
// and the colour rules between monochrome and colour surfaces.
#include <QPainter>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gdi/detail/DcImpl.h"

namespace plat::gdi {
namespace {

// Where a source comes from and how its pixels turn into the destination's colours.
struct Source {
  const QImage* img = nullptr;
  bool mono = false;     // a monochrome device bitmap: black takes the text colour, white the background
  COLORREF srcBk = 0;    // colour sources onto monochrome: this colour becomes white
  bool fromDib = false;  // DIB colours onto monochrome: nearer of black and white
};

COLORREF Convert(const DeviceContext& dst, const Source& s, QRgb px) {
  COLORREF c = FromRgb(px);
  bool dstMono = dst.SurfaceIsMono();
  if (s.mono && !dstMono) return (c & 0xFFFFFF) ? (dst.st.bkColor & 0xFFFFFF) : (dst.st.textColor & 0xFFFFFF);
  if (!s.mono && dstMono) {
    if (s.fromDib) return ToMono(c);
    return c == (s.srcBk & 0xFFFFFF) ? 0xFFFFFF : 0;
  }
  return c;
}

struct Span {
  int start;  // first device pixel
  int len;    // pixels
  int step;   // +1 or -1
};

// Device span of a logical run [a, a + n): a negative device extent runs from its start
// toward smaller coordinates, the start pixel included.
Span SpanOf(int d0, int d1) {
  if (d1 >= d0) return Span{d0, d1 - d0, 1};
  return Span{d0, d0 - d1, -1};
}

// A plain copy (SRCCOPY, one source pixel a device pixel, a clip of one rectangle): each
// source pixel's colour is worked out once for each source row, and each device row of the
// same source row takes the same values.
void CopyStretched(DeviceContext& dst, Span dx, Span dy, const Source& src, const QImage& simg, Span sx, Span sy) {
  QImage* out = dst.Surface();
  const QRect limit = dst.DrawableRect();
  const bool dstMono = dst.SurfaceIsMono();
  std::vector<int> from(std::size_t(dx.len));  // the source column of each device column; -1 none
  for (int i = 0; i < dx.len; ++i) {
    const int x = dx.start + i * dx.step;
    const int px = sx.start + int((long long)i * sx.len / dx.len) * sx.step;
    from[std::size_t(i)] = x < limit.left() || x > limit.right() || px < 0 || px >= simg.width() ? -1 : px;
  }
  // the device columns that take a pixel: from `first` up to `last`
  int first = 0, last = dx.len;
  while (first < last && from[std::size_t(first)] < 0) ++first;
  while (last > first && from[std::size_t(last - 1)] < 0) --last;
  bool oneRun = true;
  for (int i = first; i < last && oneRun; ++i) oneRun = from[std::size_t(i)] >= 0;
  std::vector<QRgb> row(std::size_t(dx.len));
  int rowOf = -1;
  // a pixel's colour depends on its source value alone: the last two values seen are kept
  // with their colours, so a symbol's black and white modules are each worked out once
  QRgb in0 = 0, out0 = 0, in1 = 0, out1 = 0;
  int known = 0;
  const auto colour = [&](QRgb in) {
    if (known > 0 && in == in0) return out0;
    if (known > 1 && in == in1) return out1;
    std::uint32_t v = Convert(dst, src, in);
    if (dstMono) v = ToMono(v);
    in1 = in0, out1 = out0;
    in0 = in, out0 = ToRgb(v);
    known = std::min(known + 1, 2);
    return out0;
  };
  // one source column a device column, both left to right (a symbol's picture drawn at its
  // own size): each row is written straight from its source row, a run of equal source
  // values converted once
  const bool sameColumns = sx.len == dx.len && sx.step == 1 && dx.step == 1 && oneRun;
  // black and white when each stays as it is (a symbol's picture onto a picture of the same
  // kind): a row holding only those two is copied as it stands
  const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
  const bool asItStands = sameColumns && colour(black) == black && colour(white) == white;
  for (int j = 0; j < dy.len; ++j) {
    const int y = dy.start + j * dy.step;
    if (y < limit.top() || y > limit.bottom()) continue;
    const int py = sy.start + int((long long)j * sy.len / dy.len) * sy.step;
    if (py < 0 || py >= simg.height()) continue;
    if (sameColumns) {
      const QRgb* in = reinterpret_cast<const QRgb*>(simg.constScanLine(py)) + sx.start;
      QRgb* to = reinterpret_cast<QRgb*>(out->scanLine(y)) + dx.start;
      if (asItStands) {
        // nonzero for any pixel but those two: its colour plus one clears bits 1 to 23 for
        // black (0) and white (0xFFFFFF) alone, and their alpha is full
        std::uint32_t other = 0;
        for (int i = first; i < last; ++i) other |= (((in[i] & 0xFFFFFFu) + 1u) & 0xFFFFFEu) | (~in[i] & 0xFF000000u);
        if (!other) {
          if (last > first) std::memcpy(to + first, in + first, std::size_t(last - first) * sizeof(QRgb));
          continue;
        }
      }
      for (int i = first; i < last;) {
        const QRgb value = in[i];
        const QRgb converted = colour(value);
        int end = i + 1;
        while (end < last && in[end] == value) ++end;
        std::fill(to + i, to + end, converted);
        i = end;
      }
      continue;
    }
    if (py != rowOf) {
      const auto* srow = reinterpret_cast<const QRgb*>(simg.constScanLine(py));
      for (int i = 0; i < dx.len; ++i)
        if (const int px = from[std::size_t(i)]; px >= 0) row[std::size_t(i)] = colour(srow[px]);
      rowOf = py;
    }
    auto* line = reinterpret_cast<QRgb*>(out->scanLine(y));
    if (dx.step == 1 && oneRun) {
      // the columns that take a pixel are one run (the clip and the source are each one
      // range of them): left to right, a copy of the row's run
      if (last > first)
        std::memcpy(line + dx.start + first, row.data() + first, std::size_t(last - first) * sizeof(QRgb));
    } else {
      for (int i = first; i < last; ++i)
        if (from[std::size_t(i)] >= 0) line[dx.start + i * dx.step] = row[std::size_t(i)];
    }
  }
}

// A copy that shrinks with a stretch mode keeping black (AND) or white (OR), with a clip of
// one rectangle: each device pixel combines its block of source pixels. Each source row of a
// block is worked out once, and its columns combined before the device columns take them.
void CombineStretched(DeviceContext& dst, Span dx, Span dy, const Source& src, const QImage& simg, Span sx, Span sy,
                      bool keepBlack) {
  QImage* out = dst.Surface();
  const QRect limit = dst.DrawableRect();
  const bool dstMono = dst.SurfaceIsMono();
  const auto combine = [keepBlack](std::uint32_t a, std::uint32_t b) { return keepBlack ? (a & b) : (a | b); };
  // the source columns: their pixel, -1 none
  std::vector<int> column(std::size_t(sx.len));
  for (int u = 0; u < sx.len; ++u) {
    const int px = sx.start + u * sx.step;
    column[std::size_t(u)] = px < 0 || px >= simg.width() ? -1 : px;
  }
  std::vector<std::uint32_t> block(std::size_t(sx.len));
  std::vector<char> any(std::size_t(sx.len));
  int blockA = -1, blockB = -1;
  QRgb lastIn = 0;
  std::uint32_t lastConverted = 0;
  bool known = false;
  std::uint32_t lastValue = 0;
  QRgb lastOut = 0;
  bool outKnown = false;
  for (int j = 0; j < dy.len; ++j) {
    const int y = dy.start + j * dy.step;
    if (y < limit.top() || y > limit.bottom()) continue;
    const int sya = int((long long)j * sy.len / dy.len);
    const int syb = std::max(sya + 1, int((long long)(j + 1) * sy.len / dy.len));
    if (sya != blockA || syb != blockB) {
      // the block's rows combined column by column
      std::fill(any.begin(), any.end(), 0);
      for (int v = sya; v < syb; ++v) {
        const int py = sy.start + v * sy.step;
        if (py < 0 || py >= simg.height()) continue;
        const auto* srow = reinterpret_cast<const QRgb*>(simg.constScanLine(py));
        for (int u = 0; u < sx.len; ++u) {
          const int px = column[std::size_t(u)];
          if (px < 0) continue;
          // a pixel's colour depends on its source value alone
          if (!known || srow[px] != lastIn) {
            lastIn = srow[px];
            lastConverted = Convert(dst, src, lastIn);
            known = true;
          }
          std::uint32_t& b = block[std::size_t(u)];
          b = any[std::size_t(u)] ? combine(b, lastConverted) : lastConverted;
          any[std::size_t(u)] = 1;
        }
      }
      blockA = sya;
      blockB = syb;
    }
    auto* line = reinterpret_cast<QRgb*>(out->scanLine(y));
    for (int i = 0; i < dx.len; ++i) {
      const int x = dx.start + i * dx.step;
      if (x < limit.left() || x > limit.right()) continue;
      const int sxa = int((long long)i * sx.len / dx.len);
      const int sxb = std::max(sxa + 1, int((long long)(i + 1) * sx.len / dx.len));
      std::uint32_t value = 0;
      bool taken = false;
      for (int u = sxa; u < sxb; ++u)
        if (any[std::size_t(u)]) {
          value = taken ? combine(value, block[std::size_t(u)]) : block[std::size_t(u)];
          taken = true;
        }
      if (!taken) continue;
      if (!outKnown || value != lastValue) {
        lastValue = value;
        lastOut = ToRgb(dstMono ? ToMono(value) : value);
        outKnown = true;
      }
      line[x] = lastOut;
    }
  }
}

void Stretch(DeviceContext& dst, Span dx, Span dy, const Source& src, Span sx, Span sy, DWORD rop) {
  QImage* out = dst.Surface();
  if (!out || dx.len == 0 || dy.len == 0) return;
  std::uint8_t code = RopCode(rop);
  bool usesSrc = ((code >> 2) & 0x33) != (code & 0x33);
  bool usesPat = ((code >> 4) & 0x0F) != (code & 0x0F);
  if (usesSrc && (!src.img || sx.len == 0 || sy.len == 0)) return;
  QImage copy;
  const QImage* simg = src.img;
  if (simg && simg == out) {
    copy = out->copy();
    simg = &copy;
  }
  QRect limit = dst.DrawableRect();
  const Brush& lb = dst.st.brush ? *dst.st.brush : NullBrush();
  int mode = dst.st.stretchMode;
  bool combine = usesSrc && (mode == BLACKONWHITE || mode == WHITEONBLACK);
  bool dstMono = dst.SurfaceIsMono();
  // enlarging, each device pixel has one source pixel: the stretch modes combine nothing
  const bool enlarging = sx.len <= dx.len && sy.len <= dy.len;
  if (code == 0xCC && !dst.st.clipComplex) {
    if (combine && !enlarging)
      CombineStretched(dst, dx, dy, src, *simg, sx, sy, mode == BLACKONWHITE);
    else
      CopyStretched(dst, dx, dy, src, *simg, sx, sy);
    return;
  }
  for (int j = 0; j < dy.len; ++j) {
    int y = dy.start + j * dy.step;
    if (y < limit.top() || y > limit.bottom()) continue;
    auto* line = reinterpret_cast<QRgb*>(out->scanLine(y));
    int sya = 0, syb = 1;
    if (usesSrc) {
      sya = int((long long)j * sy.len / dy.len);
      syb = combine ? std::max(sya + 1, int((long long)(j + 1) * sy.len / dy.len)) : sya + 1;
    }
    for (int i = 0; i < dx.len; ++i) {
      int x = dx.start + i * dx.step;
      if (x < limit.left() || x > limit.right() || !dst.InClip(x, y)) continue;
      std::uint32_t s = 0;
      if (usesSrc) {
        int sxa = int((long long)i * sx.len / dx.len);
        int sxb = combine ? std::max(sxa + 1, int((long long)(i + 1) * sx.len / dx.len)) : sxa + 1;
        bool any = false;
        for (int v = sya; v < syb; ++v) {
          int py = sy.start + v * sy.step;
          if (py < 0 || py >= simg->height()) continue;
          auto* srow = reinterpret_cast<const QRgb*>(simg->constScanLine(py));
          for (int u = sxa; u < sxb; ++u) {
            int px = sx.start + u * sx.step;
            if (px < 0 || px >= simg->width()) continue;
            std::uint32_t c = Convert(dst, src, srow[px]);
            if (!any)
              s = c;
            else
              s = mode == BLACKONWHITE ? (s & c) : (s | c);
            any = true;
          }
        }
        if (!any) continue;
      }
      COLORREF p = 0;
      if (usesPat && !BrushPixel(dst, lb, x, y, &p)) continue;
      std::uint32_t d = FromRgb(line[x]);
      std::uint32_t v = code == 0xCC ? s : Ternary(code, p, s, d);
      if (dstMono) v = ToMono(v);
      line[x] = ToRgb(v);
    }
  }
}

QPainter::CompositionMode ModeOf(DWORD rop) {
  switch (rop) {
    case SRCAND:
      return QPainter::RasterOp_SourceAndDestination;
    case SRCPAINT:
      return QPainter::RasterOp_SourceOrDestination;
    case SRCINVERT:
      return QPainter::RasterOp_SourceXorDestination;
    case NOTSRCCOPY:
      return QPainter::RasterOp_NotSource;
    default:
      return QPainter::CompositionMode_SourceOver;
  }
}

// The transformed case (a rotating or shearing world transform): the source, turned into
// destination colours, is drawn through the context's transform.
void StretchTransformed(DeviceContext& dst, int x, int y, int w, int h, const Source& src, QRect srcRect, DWORD rop) {
  QImage* out = dst.Surface();
  if (!out || !src.img) return;
  QRect sr = srcRect.normalized() & src.img->rect();
  if (sr.isEmpty()) return;
  QImage part(sr.size(), QImage::Format_RGB32);
  for (int v = 0; v < sr.height(); ++v) {
    auto* s = reinterpret_cast<const QRgb*>(src.img->constScanLine(sr.top() + v));
    auto* d = reinterpret_cast<QRgb*>(part.scanLine(v));
    for (int u = 0; u < sr.width(); ++u) d[u] = ToRgb(Convert(dst, src, s[sr.left() + u]));
  }
  bool mirrorX = (srcRect.width() < 0) != (w < 0), mirrorY = (srcRect.height() < 0) != (h < 0);
  if (mirrorX || mirrorY) part = part.mirrored(mirrorX, mirrorY);
  QPainter p(out);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.setRenderHint(QPainter::Antialiasing, false);
  if (dst.st.clipOn) p.setClipRegion(dst.st.clipRgn);
  p.setCompositionMode(ModeOf(rop));
  p.setTransform(dst.Transform());
  p.drawImage(QRectF(QPointF(x, y), QPointF(x + w, y + h)).normalized(), part);
}

Source SourceOf(const DeviceContext* dc) {
  Source s;
  if (!dc) return s;
  s.img = dc->Surface();
  s.mono = dc->SurfaceIsMono();
  s.srcBk = dc->st.bkColor;
  return s;
}

bool DoStretch(DeviceContext& dst, int x, int y, int w, int h, const Source& src, const DeviceContext* srcDc, int xs,
               int ys, int ws, int hs, DWORD rop) {
  if (!dst.Surface()) return true;
  QRect srcDevice;
  Span sx{0, 0, 1}, sy{0, 0, 1};
  if (srcDc) {
    POINT a = srcDc->ToDeviceRounded(xs, ys), b = srcDc->ToDeviceRounded(xs + ws, ys + hs);
    sx = SpanOf(a.x, b.x);
    sy = SpanOf(a.y, b.y);
    srcDevice = QRect(QPoint(a.x, a.y), QPoint(b.x - 1, b.y - 1));
  } else {
    sx = SpanOf(xs, xs + ws);
    sy = SpanOf(ys, ys + hs);
    srcDevice = QRect(QPoint(xs, ys), QPoint(xs + ws - 1, ys + hs - 1));
  }
  if (!dst.AxisAligned()) {
    StretchTransformed(dst, x, y, w, h, src, srcDevice, rop);
    return true;
  }
  POINT a = dst.ToDeviceRounded(x, y), b = dst.ToDeviceRounded(x + w, y + h);
  Stretch(dst, SpanOf(a.x, b.x), SpanOf(a.y, b.y), src, sx, sy, rop);
  return true;
}

}  // namespace
}  // namespace plat::gdi

using namespace plat::gdi;

BOOL BitBlt(HDC dstArg, int x, int y, int w, int h, HDC srcArg, int xs, int ys, DWORD rop) {
  Held<DeviceContext> dst(dstArg);
  Held<DeviceContext> src(srcArg);
  if (!dst || src.Bad()) return FALSE;
  SurfaceUse from(src, false), to(dst, true);
  // The source keeps its own size: the destination extent in source units.
  int ws = w, hs = h;
  if (src) {
    double fx = dst->ScaleX() / src->ScaleX(), fy = dst->ScaleY() / src->ScaleY();
    ws = int(std::lround(w * fx));
    hs = int(std::lround(h * fy));
  }
  return DoStretch(*dst, x, y, w, h, SourceOf(src), src, xs, ys, ws, hs, rop) ? TRUE : FALSE;
}

BOOL StretchBlt(HDC dstArg, int x, int y, int w, int h, HDC srcArg, int xs, int ys, int ws, int hs, DWORD rop) {
  Held<DeviceContext> dst(dstArg);
  Held<DeviceContext> src(srcArg);
  if (!dst || src.Bad()) return FALSE;
  SurfaceUse from(src, false), to(dst, true);
  return DoStretch(*dst, x, y, w, h, SourceOf(src), src, xs, ys, ws, hs, rop) ? TRUE : FALSE;
}

int StretchDIBits(HDC dcArg, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || !bits || !info) return 0;
  SurfaceUse use(dc, true);
  DibLayout l;
  auto* p = reinterpret_cast<const std::uint8_t*>(info);
  std::size_t avail = p[0] == 12 ? 12 + 256 * 3 : 124 + 12 + 256 * 4;
  if (!ReadDibLayout(info, avail, &l)) return 0;
  QImage img;
  if (!DecodeDib(l, info, bits, l.imageSize, &img, usage == DIB_PAL_COLORS ? dc->st.palette : nullptr)) return 0;
  Source s;
  s.img = &img;
  s.fromDib = true;
  // DIB source coordinates count rows from the bottom of the picture.
  int top = l.topDown ? ySrc : l.height - ySrc - hSrc;
  DoStretch(*dc, xDest, yDest, wDest, hDest, s, nullptr, xSrc, top, wSrc, hSrc, rop);
  return l.height;
}

int SetDIBitsToDevice(HDC dcArg, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT startScan, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT usage) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || !bits || !info || startScan != 0) return 0;
  if (w > 0x7FFFFFFF || h > 0x7FFFFFFF) return 0;
  int n = StretchDIBits(dc, xDest, yDest, int(w), int(h), xSrc, ySrc, int(w), int(h), bits, info, usage, SRCCOPY);
  return n ? int(std::min<UINT>(lines, UINT(n))) : 0;
}

namespace plat::gdi {

BOOL AlphaBlendPremultiplied(HDC dstArg, int x, int y, int w, int h, const std::uint8_t* bgra, int width, int height,
                             int xs, int ys, int ws, int hs) {
  Held<DeviceContext> dst(dstArg);
  if (!dst || !bgra || width <= 0 || height <= 0 || w <= 0 || h <= 0 || ws <= 0 || hs <= 0) return FALSE;
  SurfaceUse use(dst, true);
  QImage* out = dst->Surface();
  if (!out) return TRUE;
  POINT a = dst->ToDeviceRounded(x, y), b = dst->ToDeviceRounded(x + w, y + h);
  Span dx = SpanOf(a.x, b.x), dy = SpanOf(a.y, b.y);
  QRect limit = dst->DrawableRect();
  for (int j = 0; j < dy.len; ++j) {
    int py = dy.start + j * dy.step;
    int sy = ys + int((long long)j * hs / dy.len);
    if (py < limit.top() || py > limit.bottom() || sy < 0 || sy >= height) continue;
    auto* line = reinterpret_cast<QRgb*>(out->scanLine(py));
    for (int i = 0; i < dx.len; ++i) {
      int px = dx.start + i * dx.step;
      int sx = xs + int((long long)i * ws / dx.len);
      if (px < limit.left() || px > limit.right() || sx < 0 || sx >= width || !dst->InClip(px, py)) continue;
      const std::uint8_t* s = bgra + (std::size_t(sy) * std::size_t(width) + std::size_t(sx)) * 4;
      int alpha = s[3];
      QRgb d = line[px];
      auto mix = [&](int src, int dstc) { return std::min(255, src + dstc * (255 - alpha) / 255); };
      int r = mix(s[2], qRed(d)), g = mix(s[1], qGreen(d)), bl = mix(s[0], qBlue(d));
      COLORREF c = RGB(BYTE(r), BYTE(g), BYTE(bl));
      if (dst->SurfaceIsMono()) c = ToMono(c);
      line[px] = ToRgb(c);
    }
  }
  return TRUE;
}

}  // namespace plat::gdi
