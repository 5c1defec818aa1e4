#include "designer/shell/FieldGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace designer::geom {
namespace {

int Floor(double v) { return static_cast<int>(std::floor(v)); }
int Sign(int v) { return (v > 0) - (v < 0); }

// A corner code steps one place clockwise per quarter turn, and so does an edge code.
int Cycle(int code, int first, int turns) {
  int index = 0;
  while ((first << index) != code) ++index;
  return first << ((index + turns) % 4);
}

}  // namespace

POINT ViewMapping::ToLabel(POINT client) const {
  const int tx = Floor((client.x - origin.x) / pixelsPerUnit);
  const int ty = Floor((client.y - origin.y) / pixelsPerUnit);
  switch (quarterTurns & 3) {
    case 1: return POINT{ty, height - tx};
    case 2: return POINT{width - tx, height - ty};
    case 3: return POINT{width - ty, tx};
    default: return POINT{tx, ty};
  }
}

POINT ViewMapping::ToClient(POINT label) const {
  int tx = label.x, ty = label.y;
  switch (quarterTurns & 3) {
    case 1: tx = height - label.y, ty = label.x; break;
    case 2: tx = width - label.x, ty = height - label.y; break;
    case 3: tx = label.y, ty = width - label.x; break;
    default: break;
  }
  return POINT{origin.x + Floor(tx * pixelsPerUnit), origin.y + Floor(ty * pixelsPerUnit)};
}

RECT ViewMapping::ToClient(const RECT& label) const {
  const POINT a = ToClient(POINT{label.left, label.top});
  const POINT b = ToClient(POINT{label.right, label.bottom});
  return Normalised(RECT{a.x, a.y, b.x, b.y});
}

SIZE HandleHalfSizeInLabelUnits(SIZE pixels, double pixelsPerUnit) {
  auto one = [&](int px) {
    const int units = pixelsPerUnit > 0 ? static_cast<int>(100 * px / pixelsPerUnit) / 100 : 0;
    return units == 0 ? 2 : units;
  };
  return SIZE{one(pixels.cx), one(pixels.cy)};
}

POINT HandleCentre(const RECT& box, int code) {
  const int mx = (box.left + box.right) / 2, my = (box.top + box.bottom) / 2;
  switch (code) {
    case kTopLeft: return POINT{box.left, box.top};
    case kTopRight: return POINT{box.right, box.top};
    case kBottomRight: return POINT{box.right, box.bottom};
    case kBottomLeft: return POINT{box.left, box.bottom};
    case kTopMiddle: return POINT{mx, box.top};
    case kRightMiddle: return POINT{box.right, my};
    case kBottomMiddle: return POINT{mx, box.bottom};
    case kLeftMiddle: return POINT{box.left, my};
    default: return POINT{mx, my};
  }
}

int HitTestHandles(const RECT& box, POINT p, SIZE half, int mask) {
  auto on = [&](int code) {
    const POINT c = HandleCentre(box, code);
    return p.x >= c.x - half.cx && p.x < c.x + half.cx && p.y >= c.y - half.cy && p.y < c.y + half.cy;
  };
  if (mask & 0x0F)
    for (int code : {kTopLeft, kTopRight, kBottomRight, kBottomLeft})
      if (on(code)) return code;
  if (mask & ~0x0F)
    for (int code : {kLeftMiddle, kTopMiddle, kRightMiddle, kBottomMiddle})
      if (on(code)) return code;
  return BoxHolds(box, p) ? kInside : kNoHandle;
}

int TurnHandle(int code, int quarterTurns) {
  const int turns = ((quarterTurns % 4) + 4) % 4;
  if (IsCornerHandle(code)) return Cycle(code, kTopLeft, turns);
  if (IsSizingHandle(code)) return Cycle(code, kTopMiddle, turns);
  return code;
}

Cursor CursorForHandle(int code) {
  switch (code) {
    case kTopLeft:
    case kBottomRight: return Cursor::SizeNwSe;
    case kTopRight:
    case kBottomLeft: return Cursor::SizeNeSw;
    case kTopMiddle:
    case kBottomMiddle: return Cursor::SizeNs;
    case kRightMiddle:
    case kLeftMiddle: return Cursor::SizeWe;
    case kInside: return Cursor::SizeAll;
    default: return Cursor::Arrow;
  }
}

bool BoxHolds(const RECT& box, POINT p) {
  return box.left <= p.x && p.x <= box.right && box.top <= p.y && p.y <= box.bottom;
}

int SmallestHit(std::span<const RECT> boxes, POINT p) {
  int found = -1;
  long long best = 0;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (!BoxHolds(boxes[i], p)) continue;
    const long long perimeter =
        2LL * ((boxes[i].right - boxes[i].left) + static_cast<long long>(boxes[i].bottom - boxes[i].top));
    if (found < 0 || perimeter < best) found = static_cast<int>(i), best = perimeter;
  }
  return found;
}

bool BandPicks(const RECT& band, const RECT& box) {
  const RECT b = Normalised(band);
  RECT f = box;
  if (f.right == f.left) f.right = f.left + 1;
  return std::max(b.left, f.left) < std::min(b.right, f.right) && std::max(b.top, f.top) < std::min(b.bottom, f.bottom);
}

RECT Normalised(const RECT& r) {
  return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
              std::max(r.top, r.bottom)};
}

RECT BoundingBox(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

RECT Offset(const RECT& r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

POINT ClampMove(const RECT& box, int dx, int dy, int width, int height) {
  auto clamp = [](int d, int lo, int hi, int limit) {
    const int low = -lo, high = std::max(low, limit - hi);
    return std::clamp(d, std::min(low, 0), std::max(high, 0));
  };
  return POINT{clamp(dx, box.left, box.right, width), clamp(dy, box.top, box.bottom, height)};
}

RECT SnapMove(const RECT& moved, const RECT& settled, int dx, int dy, bool shift) {
  RECT out = settled;
  auto axis = [shift](int movedLo, int movedHi, LONG& lo, LONG& hi, int d) {
    if (d == 0) return;
    const int a = shift ? 0 : std::abs(movedLo - lo), b = shift ? 0 : std::abs(movedHi - hi);
    if (a < 2 && b < 2 && !(a == 1 && b == 1)) {
      lo += Sign(d), hi += Sign(d);
    } else {
      lo = movedLo, hi = movedHi;
    }
  };
  axis(moved.left, moved.right, out.left, out.right, dx);
  axis(moved.top, moved.bottom, out.top, out.bottom, dy);
  return out;
}

POINT TrackStep(const RECT& tracked, int dx, int dy) {
  return POINT{std::max<int>(dx, std::min<int>(0, -tracked.left)), std::max<int>(dy, std::min<int>(0, -tracked.top))};
}

RECT KeepPositive(const RECT& box) {
  RECT r = box;
  if (r.left < 0) r = Offset(r, -r.left, 0);
  if (r.top < 0) r = Offset(r, 0, -r.top);
  return r;
}

RECT SizeByHandle(const RECT& box, int handle, int dx, int dy) {
  RECT r = box;
  switch (handle) {
    case kTopLeft: r.left += dx, r.top += dy; break;
    case kTopRight: r.right += dx, r.top += dy; break;
    case kBottomRight: r.right += dx, r.bottom += dy; break;
    case kBottomLeft: r.left += dx, r.bottom += dy; break;
    case kTopMiddle: r.top += dy; break;
    case kRightMiddle: r.right += dx; break;
    case kBottomMiddle: r.bottom += dy; break;
    case kLeftMiddle: r.left += dx; break;
    default: break;
  }
  return Normalised(r);
}

int HeightForRatio(int width, int ratio) {
  if (width <= 0) return 0;
  long long h = static_cast<long long>(ratio) * width / 1000;
  while ((h + 1) * 1000 / width <= ratio) ++h;
  while (h > 0 && h * 1000 / width > ratio) --h;
  return static_cast<int>(h);
}

POINT AlignOffset(int command, const RECT& ref, const RECT& box) {
  switch (command) {
    case 191: return POINT{ref.left - box.left, 0};
    case 192: return POINT{0, ref.top - box.top};
    case 193: return POINT{ref.right - box.right, 0};
    case 194: return POINT{0, ref.bottom - box.bottom};
    case 195: return POINT{ref.left + (ref.right - ref.left + 1) / 2 - (box.right - box.left + 1) / 2 - box.left, 0};
    case 196: return POINT{0, ref.top + (ref.bottom - ref.top + 1) / 2 - (box.bottom - box.top + 1) / 2 - box.top};
    default: return POINT{0, 0};
  }
}

POINT AlignToLabelOffset(int command, int width, int height, const RECT& box) {
  switch (command) {
    case 211: return POINT{-box.left, 0};
    case 212: return POINT{0, -box.top};
    case 213: return POINT{width - box.right, 0};
    case 214: return POINT{0, height - box.bottom};
    case 215: return POINT{width / 2 - (box.right - box.left + 1) / 2 - box.left, 0};
    case 216: return POINT{0, height / 2 - (box.bottom - box.top + 1) / 2 - box.top};
    default: return POINT{0, 0};
  }
}

POINT ArrowStep(int key, int quarterTurns) {
  int sx = 0, sy = 0;
  switch (key) {
    case 37: sx = -1; break;
    case 38: sy = -1; break;
    case 39: sx = 1; break;
    case 40: sy = 1; break;
    default: return POINT{0, 0};
  }
  switch (((quarterTurns % 4) + 4) % 4) {
    case 1: return POINT{sy, -sx};
    case 2: return POINT{-sx, -sy};
    case 3: return POINT{-sy, sx};
    default: return POINT{sx, sy};
  }
}

int ZoomIn(int factor) { return factor <= 0 ? 2 : std::min(factor + 1, kMaxZoom); }

int ZoomOut(int factor, int mode) {
  if (factor <= 0) factor = 1;
  if (mode == 1 && factor > 1) --factor;
  return std::min(factor, kMaxZoom);
}

}  // namespace designer::geom
