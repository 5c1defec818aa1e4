#include "modules/barcode/2DBarDll/UpsCodeEnc/MaxiDraw.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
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

// The hexagon scaled to the geometry: each of its rows is one run of pixels, [first, end).
struct HexagonRows {
  std::vector<int> first, end;
};

HexagonRows ScaledHexagon(const Geometry& g) {
  HexagonRows rows{std::vector<int>(std::size_t(g.hexHeight), 0), std::vector<int>(std::size_t(g.hexHeight), 0)};
  for (int y = 0; y < g.hexHeight; ++y) {
    int first = -1, end = 0;
    for (int x = 0; x < g.hexWidth; ++x)
      if (kHexagon200[y * 8 / g.hexHeight][x * 7 / g.hexWidth] == '1') {
        if (first < 0) first = x;
        end = x + 1;
      }
    rows.first[std::size_t(y)] = first < 0 ? 0 : first;
    rows.end[std::size_t(y)] = first < 0 ? 0 : end;
  }
  return rows;
}

void StampHexagon(PixelMap& map, const Geometry& g, const HexagonRows& hexagon, int x0, int y0) {
  for (int y = 0; y < g.hexHeight; ++y) {
    const int py = y0 + y;
    if (py >= g.height) break;
    const int from = x0 + hexagon.first[std::size_t(y)], to = std::min(x0 + hexagon.end[std::size_t(y)], g.width);
    if (from < to) std::fill(map.begin() + std::ptrdiff_t(py) * g.width + from, map.begin() + std::ptrdiff_t(py) * g.width + to, 1);
  }
}

// A filled ellipse in the box (right and bottom exclusive) with a one-pixel black outline.
// A row's inside pixels are one run (the distance only grows away from the centre), so each
// row is filled as runs: the whole run, and for a white ellipse its interior, the pixels
// whose four neighbours are inside too, white again.
void Ellipse(PixelMap& map, const Geometry& g, int l, int t, int r, int b, bool black) {
  const double cx = (l + r) / 2.0, cy = (t + b) / 2.0, rx = (r - l) / 2.0, ry = (b - t) / 2.0;
  if (rx <= 0 || ry <= 0) return;
  // the squares of the distances of the columns l - 1 to r, and of the rows t - 1 to b
  std::vector<double> dx2(static_cast<std::size_t>(r - l + 2)), dy2(static_cast<std::size_t>(b - t + 2));
  for (int x = l - 1; x <= r; ++x) {
    const double dx = (x + 0.5 - cx) / rx;
    dx2[std::size_t(x - l + 1)] = dx * dx;
  }
  for (int y = t - 1; y <= b; ++y) {
    const double dy = (y + 0.5 - cy) / ry;
    dy2[std::size_t(y - t + 1)] = dy * dy;
  }
  struct Run {
    int first, last;  // inclusive; empty when first > last
  };
  // the distances fall to the nearest column and grow after it: a row's run ends are found
  // by halving on either side of it
  const auto nearest = std::min_element(dx2.begin(), dx2.end());
  const auto runOf = [&](int y) {
    const double d = dy2[std::size_t(y - t + 1)];
    if (*nearest + d > 1.0) return Run{r + 1, l - 2};
    const auto first = std::partition_point(dx2.begin(), nearest, [d](double v) { return v + d > 1.0; });
    const auto end = std::partition_point(nearest, dx2.end(), [d](double v) { return v + d <= 1.0; });
    return Run{l - 1 + int(first - dx2.begin()), l - 1 + int(end - dx2.begin()) - 1};
  };
  Run above = runOf(t - 1), here = runOf(t);
  for (int y = t; y < b; ++y) {
    const Run below = runOf(y + 1);
    std::uint8_t* row = map.data() + std::size_t(y) * g.width;
    const int from = std::max(here.first, l), to = std::min(here.last, r - 1);
    if (from <= to) {
      std::fill(row + from, row + to + 1, std::uint8_t(1));
      if (!black) {
        const int in0 = std::max({from, here.first + 1, above.first, below.first});
        const int in1 = std::min({to, here.last - 1, above.last, below.last});
        if (in0 <= in1) std::fill(row + in0, row + in1 + 1, std::uint8_t(0));
      }
    }
    above = here;
    here = below;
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
  const HexagonRows hexagon = ScaledHexagon(g);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      if (grid[std::size_t(r * kColumns + c)])
        StampHexagon(map, g, hexagon, c * g.modulePitch + (r % 2 ? g.oddShift : 0), r * g.rowPitch);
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
  if (rotation == 0 && std::endian::native == std::endian::little) {
    // unturned, eight pixels of a row make a byte of the bitmap (first pixel in the top
    // bit, black 0): the multiplication gathers the low bit of each of eight bytes
    for (int y = 0; y < H; ++y) {
      const std::uint8_t* row = map.data() + std::size_t(y) * W;
      std::uint8_t* out = bitmap->Row(y);
      for (int x = 0; x < W; x += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, row + x, std::size_t(std::min(8, W - x)));
        out[x / 8] = std::uint8_t(~((eight * 0x8040201008040201ull) >> 56));
      }
    }
    return bitmap;
  }
  if (rotation == 0 || rotation == 180) {
    // unturned or upside down, a row stays a row: its runs of black are filled whole
    for (int y = 0; y < H; ++y) {
      const std::uint8_t* row = map.data() + std::size_t(y) * W;
      for (int x = 0; x < W;) {
        const void* black = std::memchr(row + x, 1, std::size_t(W - x));
        if (!black) break;
        x = int(static_cast<const std::uint8_t*>(black) - row);
        const void* white = std::memchr(row + x, 0, std::size_t(W - x));
        const int end = white ? int(static_cast<const std::uint8_t*>(white) - row) : W;
        if (rotation == 0)
          bitmap->FillBlack(x, y, end, y + 1);
        else
          bitmap->FillBlack(W - end, H - 1 - y, W - x, H - y);
        x = end;
      }
    }
    return bitmap;
  }
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if (!map[std::size_t(y) * W + x]) continue;
      if (rotation == 90)
        bitmap->SetBlack(H - 1 - y, x);
      else
        bitmap->SetBlack(y, W - 1 - x);
    }
  return bitmap;
}

}  // namespace maxi
