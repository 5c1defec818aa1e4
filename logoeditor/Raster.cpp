#include "logoeditor/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "logoeditor/LogoImage.h"

namespace logo {

namespace {
// Written (1) and skipped (0) steps of the dashed styles, repeating.
constexpr int kDashed[] = {1, 1, 0};
constexpr int kDotted[] = {1, 0};
constexpr int kDashDot[] = {1, 1, 0, 1, 0};
constexpr int kDashDotDot[] = {1, 1, 0, 1, 0, 1, 0};

template <std::size_t N>
bool Writes(const int (&pattern)[N], int step) {
  return pattern[std::size_t(step) % N] != 0;
}

// The offsets of the T strokes, runs or stamp rows: from -(n / 2) steps while below T / 2.
template <class F>
void ForOffsets(double t, int zf, F&& f) {
  const int n = int(t);
  for (int o = -(n / 2) * zf; double(o) < double(zf) * t * 0.5; o += zf) f(o);
}
}  // namespace

bool DashWrites(int style, int step) {
  switch (style) {
    case 1:
      return Writes(kDashed, step);
    case 2:
      return Writes(kDotted, step);
    case 3:
      return Writes(kDashDot, step);
    case 4:
      return Writes(kDashDotDot, step);
    default:
      return true;
  }
}

int Raster::ClampX(int v) const { return std::clamp(v, 0, std::max(image_.Width() - 1, 0) * zf_); }
int Raster::ClampY(int v) const { return std::clamp(v, 0, std::max(image_.Height() - 1, 0) * zf_); }

void Raster::Pixel(int x, int y, COLORREF c) {
  if (IsNoColour(c) || zf_ <= 0 || x < 0 || y < 0) return;
  const int col = x / zf_, row = y / zf_;
  if (col >= image_.Width() || row >= image_.Height()) return;
  const int r = int(c & 0xFF), g = int(c >> 8 & 0xFF), b = int(c >> 16 & 0xFF);
  if (image_.BlackWhite()) {
    image_.SetBWPixel(x, y, zf_, (r + g + b) / 3 == 0);
    return;
  }
  LogoImage::SetColourAt(image_.Work(), image_.Width(), image_.Height(), col, row,
                         std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b));
}

void Raster::Line(int x1, int y1, int x2, int y2, COLORREF c, int style) {
  if (IsNoColour(c)) return;
  Pixel(x1, y1, c);
  Pixel(x2, y2, c);
  // a frame whose vertical axis points up: rising lines go right while the screen y shrinks
  const int dx = x2 - x1, dY = y1 - y2;
  const bool rising = (dx > 0 && dY > 0) || (dx < 0 && dY < 0);
  const int ax = std::abs(dx), ay = std::abs(dY);
  int step = 0;
  auto plot = [&](int x, int y) {
    if (DashWrites(style, step++)) Pixel(x, y, c);
  };
  if (ax > ay) {
    int x = x1 < x2 ? x1 : x2, y = x1 < x2 ? y1 : y2;
    const int end = std::max(x1, x2);
    // the start value is in zoomed pixels while each increment is scaled by zf
    int e = 2 * ay - ax;
    while (x < end) {
      x += zf_;
      if (rising ? e >= 0 : e > 0) {
        y += rising ? -zf_ : zf_;
        e += 2 * (ay - ax) * zf_;
      } else {
        e += 2 * ay * zf_;
      }
      plot(x, y);
    }
    return;
  }
  int x = y1 > y2 ? x1 : x2, y = y1 > y2 ? y1 : y2;
  const int end = std::min(y1, y2);
  int e = 2 * ax - ay;
  while (y > end) {
    y -= zf_;
    if (rising ? e >= 0 : e > 0) {
      x += rising ? zf_ : -zf_;
      e += 2 * (ax - ay) * zf_;
    } else {
      e += 2 * ax * zf_;
    }
    plot(x, y);
  }
}

void Raster::ThickLine(int x1, int y1, int x2, int y2, COLORREF c, int style, double t) {
  if (t == 1.0) {
    Line(x1, y1, x2, y2, c, style);
    return;
  }
  const bool across = std::abs(x2 - x1) > std::abs(y2 - y1);
  ForOffsets(t, zf_, [&](int o) {
    if (across)
      Line(x1, ClampY(y1 + o), x2, ClampY(y2 + o), c, style);
    else
      Line(ClampX(x1 + o), y1, ClampX(x2 + o), y2, c, style);
  });
}

void Raster::Rectangle(int left, int top, int right, int bottom, COLORREF line, COLORREF fill, int style, double t,
                       bool withFill) {
  // the fill stays off the outline's own rows and columns
  if (withFill && !IsNoColour(fill))
    for (int y = top + zf_; y < bottom; y += zf_)
      for (int x = right - zf_; x >= left + zf_; x -= zf_) Pixel(x, y, fill);
  auto ring = [&](int l, int tp, int r, int b) {
    Line(l, tp, r, tp, line, style);
    Line(r, tp, r, b, line, style);
    Line(r, b, l, b, line, style);
    Line(l, b, l, tp, line, style);
  };
  if (t == 1.0) {
    ring(left, top, right, bottom);
    return;
  }
  ForOffsets(t, zf_, [&](int o) { ring(ClampX(left + o), ClampY(top + o), ClampX(right - o), ClampY(bottom - o)); });
}

// One outline point as a horizontal run of T pixels. `v` is where the run's offset is
// measured from; the run keeps off column W - 1 and left of column 0.
void Raster::Run(int p, int y, COLORREF c, double t, bool fromCentre) {
  const int last = (image_.Width() - 1) * zf_;
  ForOffsets(t, zf_, [&](int o) {
    const int v = fromCentre ? p + o : p - o;
    if (v > 0 && v <= last) Pixel(v - zf_, y, c);
  });
}

bool Raster::Ellipse(int left, int top, int right, int bottom, COLORREF line, COLORREF fill, int style, double t) {
  const int w = right - left, h = bottom - top;
  if (w <= zf_ || h <= zf_) return false;
  const int rx = w / 2 - (w / 2) % zf_, ry = h / 2 - (h / 2) % zf_;
  const int mx = (left + right) / 2, my = (top + bottom) / 2;
  const int cx = mx - mx % zf_, cy = my - my % zf_;
  const double rx2 = double(rx) * rx, ry2 = double(ry) * ry;

  // The two walks of the midpoint method; each step point goes to `f`.
  auto walk = [&](auto&& region1, auto&& region2) {
    int x = 0, y = ry;
    double d = std::trunc(ry2 - rx2 * ry + rx2 / 4 + 0.5);
    while (2 * x * ry2 < 2 * y * rx2) {
      x += zf_;
      double next = d + (2.0 * x + 1) * ry2;
      if (d >= 0) {
        y -= zf_;
        next -= 2.0 * y * rx2;
      }
      d = std::trunc(next + 0.5);
      region1(x, y);
    }
    x = rx;
    y = 0;
    d = std::trunc(ry2 * (rx - 0.5) * (rx - 0.5) + rx2 - rx2 * ry2 + 0.5);
    while (2 * x * ry2 > 2 * y * rx2) {
      y += zf_;
      double next = d + (2.0 * y + 1) * rx2;
      if (d >= 0) {
        x -= zf_;
        next -= 2.0 * x * ry2;
      }
      d = std::trunc(next + 0.5);
      region2(x, y);
    }
  };

  if (!IsNoColour(fill)) {
    auto span = [&](int row, int from, int to) {
      for (int x = from; x >= to; x -= zf_) Pixel(x, row, fill);
    };
    walk(
        [&](int x, int y) {
          span(cy + y, cx + x, cx - x);
          span(cy - y, cx + x - zf_, cx - x);
        },
        [&](int x, int y) {
          span(cy + y - zf_, cx + x, cx - x);
          span(cy - y, cx + x - zf_, cx - x);
        });
  }
  if (IsNoColour(line)) return true;
  const bool thin = t == 1.0;
  auto point = [&](int x, int y) {
    if (thin)
      Pixel(x, y, line);
    else
      Run(x, y, line, t, false);
  };
  // the extreme points, whatever the style
  if (thin) {
    Pixel(cx, cy + ry, line);
    Pixel(cx, cy - ry, line);
  } else {
    Run(cx, cy + ry, line, t, true);
    Run(cx, cy - ry, line, t, true);
  }
  point(cx + rx, cy);
  point(cx - rx, cy);
  // the dash counter starts at 1 and runs on through both regions
  int step = (style >= 1 && style <= 4) ? 1 : 0;
  auto four = [&](int x, int y) {
    if (!DashWrites(style, step++)) return;
    point(cx + x, cy + y);
    point(cx - x, cy + y);
    point(cx - x, cy - y);
    point(cx + x, cy - y);
  };
  walk(four, four);
  return true;
}

void Raster::Stamp(int x, int y, COLORREF c, double t) {
  ForOffsets(t, zf_, [&](int dx) { ForOffsets(t, zf_, [&](int dy) { Pixel(x + dx, y + dy, c); }); });
}

}  // namespace logo
