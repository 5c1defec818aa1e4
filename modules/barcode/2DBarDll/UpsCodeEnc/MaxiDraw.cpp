#include "modules/barcode/2DBarDll/UpsCodeEnc/MaxiDraw.h"

#include <vector>

namespace maxi {
namespace {

const Geometry kGeometries[] = {
    {200, 224, 210, 6, 7, 3, 7, 8, 71, 70, 133, 132, 4, 7},
    {300, 336, 315, 9, 10, 5, 10, 12, 100, 105, 192, 197, 6, 10},
    {400, 448, 420, 12, 14, 6, 14, 16, 142, 139, 266, 263, 8, 14},
    {600, 672, 630, 18, 20, 10, 20, 24, 199, 209, 383, 393, 12, 21},
    {1200, 1344, 1260, 36, 40, 20, 40, 48, 397, 417, 765, 785, 24, 42},
};

// The hexagon of 200 dpi, row by row; the larger resolutions scale it to their own size.
constexpr const char* kHexagon200[8] = {"0000000", "0001100", "0011110", "0111111",
                                        "0111111", "0111111", "0011110", "0001100"};

using PixelMap = std::vector<std::uint8_t>;

void StampHexagon(PixelMap& map, const Geometry& g, int x0, int y0) {
  for (int y = 0; y < g.hexHeight; ++y)
    for (int x = 0; x < g.hexWidth; ++x) {
      if (kHexagon200[y * 8 / g.hexHeight][x * 7 / g.hexWidth] != '1') continue;
      const int px = x0 + x, py = y0 + y;
      if (px < g.width && py < g.height) map[std::size_t(py) * g.width + px] = 1;
    }
}

// A filled ellipse in the box (right and bottom exclusive) with a one-pixel black outline.
void Ellipse(PixelMap& map, const Geometry& g, int l, int t, int r, int b, bool black) {
  const double cx = (l + r) / 2.0, cy = (t + b) / 2.0, rx = (r - l) / 2.0, ry = (b - t) / 2.0;
  if (rx <= 0 || ry <= 0) return;
  auto inside = [&](int x, int y) {
    const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
  };
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) {
      if (!inside(x, y)) continue;
      const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
      map[std::size_t(y) * g.width + x] = black || edge;
    }
}

}  // namespace

const Geometry* FindGeometry(int dpi) {
  for (const Geometry& g : kGeometries)
    if (g.dpi == dpi) return &g;
  return nullptr;
}

std::unique_ptr<ovnbar::MonoBitmap> Draw(const Grid& grid, const Geometry& g, int rotation) {
  PixelMap map(std::size_t(g.width) * g.height, 0);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      if (grid[std::size_t(r * kColumns + c)])
        StampHexagon(map, g, c * g.modulePitch + (r % 2 ? g.oddShift : 0), r * g.rowPitch);
  // Three black rings and the white centre; each ellipse inset from the one before.
  int l = g.left, t = g.top, r = g.right, b = g.bottom;
  for (int i = 0; i < 6; ++i) {
    const bool black = i % 2 == 0;
    if (i > 0) {
      const int inset = black ? g.lightRing : g.darkRing;
      l += inset;
      t += inset;
      r -= inset;
      b -= inset;
    }
    Ellipse(map, g, l, t, r, b, black);
  }
  const bool turned = rotation == 90 || rotation == 270;
  auto bitmap = std::make_unique<ovnbar::MonoBitmap>(turned ? g.height : g.width, turned ? g.width : g.height);
  const int W = g.width, H = g.height;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if (!map[std::size_t(y) * W + x]) continue;
      switch (rotation) {
        case 0:
          bitmap->SetBlack(x, y);
          break;
        case 90:
          bitmap->SetBlack(H - 1 - y, x);
          break;
        case 180:
          bitmap->SetBlack(W - 1 - x, H - 1 - y);
          break;
        default:
          bitmap->SetBlack(y, W - 1 - x);
          break;
      }
    }
  return bitmap;
}

}  // namespace maxi
