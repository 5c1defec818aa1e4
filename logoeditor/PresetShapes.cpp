#include "logoeditor/PresetShapes.h"

#include <cstdlib>

#include "logoeditor/DrawingSettings.h"
#include "logoeditor/EditorState.h"
#include "logoeditor/LogoImage.h"

namespace logo {

namespace {
constexpr int kFarOutside = 1 << 16;

// One pixel of the work image; points outside the logo are dropped. Black and white takes
// black for a colour of red, green and blue 0, white for any other.
void Plot(LogoImage& logo, int x, int y, COLORREF c) {
  if (x < 0 || y < 0 || x >= logo.Width() || y >= logo.Height()) return;
  if (logo.BlackWhite()) {
    logo.SetBWPixel(x, y, 1, (c & 0xFFFFFF) == 0);
    return;
  }
  const std::uint32_t rgb = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
  LogoImage::SetColourAt(logo.Work(), logo.Width(), logo.Height(), x, y, rgb);
}

// Both end points included.
void StraightLine(LogoImage& logo, int x1, int y1, int x2, int y2, COLORREF c) {
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  for (int err = dx + dy;;) {
    Plot(logo, x1, y1, c);
    if (x1 == x2 && y1 == y2) return;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x1 += sx;
    if (e2 <= dx) err += dx, y1 += sy;
  }
}
}  // namespace

void DrawPresetShape(LogoImage& logo, const PresetShape& shape) {
  if (IsNoColour(shape.colour)) return;
  // the caller's numbers bound the walk along the line: far outside, the shape is dropped
  for (int v : {shape.x1, shape.y1, shape.x2, shape.y2})
    if (v < -kFarOutside || v > kFarOutside) return;
  const int x1 = shape.x1, y1 = shape.y1, x2 = shape.x2, y2 = shape.y2;
  if ((shape.kind & 0xFF) != 0) {
    StraightLine(logo, x1, y1, x2, y2, shape.colour);
    return;
  }
  StraightLine(logo, x1, y1, x2, y1, shape.colour);
  StraightLine(logo, x2, y1, x2, y2, shape.colour);
  StraightLine(logo, x2, y2, x1, y2, shape.colour);
  StraightLine(logo, x1, y2, x1, y1, shape.colour);
}

}  // namespace logo
