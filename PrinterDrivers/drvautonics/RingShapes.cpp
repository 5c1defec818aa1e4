// Rectangles and lines as RING boxes. A stored format already holds them, so they are sent
// only when the job sends its format itself.
#include <algorithm>
#include <cstdint>

#include "PrinterDrivers/drvautonics/RingDriver.h"

namespace {

constexpr int kMaxBoxLine = 15;
constexpr int kRingShapesMaxLineWidth = 7;
constexpr std::uint32_t kExclusiveOr = 0x80000000u;
constexpr int kXorDrawMode = 3;

int Box(RingState& z, const PrnRect& r, int style, int width, bool filled) {
  // The number is used up even when nothing is sent, so a field skipped here still counts for
  // those after it.
  const int n = ++z.fieldCounter;
  z.fieldPrinted = true;
  if (!z.newFormat) return 0;
  // the format's definition pass: the second one for multi-head classes
  if (RingBoxPass(z)) {
    RingSelectHeadFormat(z);
    // Negative coordinates are moved to 0 before conversion, and the style goes out counted from
    // 1.
    RingSendText(z, "BOX(" + std::to_string(n) + "," + RingXPosition(z, std::max(r.left, 0)) + "," +
                        RingYPosition(z, std::max(r.top, 0)) + "," + RingXPosition(z, std::max(r.right, 0)) + "," +
                        RingYPosition(z, std::max(r.bottom, 0)) + "," + std::to_string(style + 1) + "," +
                        std::to_string(width) + "," + (filled ? "1" : "0") + ")\r\n");
  }
  // Refers to the box by the same number as its BOX command.
  if (z.pass >= 2) RingSendText(z, "DAT(" + std::to_string(n) + ",BOX)\r\n");
  return 0;
}

}  // namespace

PrnWord RingRectangle(PRNIO_SESSION* s, const PrnWord* a) {
  RingState& z = State(s);
  const auto* r = FromPrnWord<const PrnRect>(a[0]);
  if (!r) return 0;
  // A rectangle is an unfilled box whose line width is held to 0 to 15.
  return Box(z, *r, int(a[2]), std::clamp(int(a[1]), 0, kMaxBoxLine), false);
}

PrnWord RingLine(PRNIO_SESSION* s, const PrnWord* a) {
  RingState& z = State(s);
  const auto* r = FromPrnWord<const PrnRect>(a[0]);
  if (!r) return 0;
  const auto style = std::uint32_t(a[2]);
  // A line is a filled box; its width is the shorter side, at most 7: 300 by 3 gives 3, 300 by 20
  // gives 7.
  const int width = std::max(0, std::min({r->right - r->left, r->bottom - r->top, kRingShapesMaxLineWidth}));
  const bool xorMode = (style & kExclusiveOr) != 0;
  const bool definition = z.newFormat && RingBoxPass(z);
  // The head's format is selected before the draw mode is sent, as Box would do so only
  // afterwards.
  if (xorMode && definition) {
    RingSelectHeadFormat(z);
    RingSendCommand(z, "DMD", 1, kXorDrawMode);
  }
  const int result = Box(z, *r, int(style & ~kExclusiveOr), width, true);
  // Same condition as above, so mode 3 never stays on for later fields; a job mode outside 0 to 3
  // is restored as 0.
  if (xorMode && definition)
    RingSendCommand(z, "DMD", 1, z.opt.drawMode >= 0 && z.opt.drawMode <= kXorDrawMode ? z.opt.drawMode : 0);
  return result;
}
