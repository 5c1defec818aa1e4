// The pattern brushes the designer draws RING rectangles and lines with on the screen.
#include <cstdint>

#include "PrinterDrivers/drvautonics/RingDriver.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

namespace {

// 8 x 8 one-bit patterns, rows padded to 16 bits (0 black): rectangles a diagonal hatch,
// lines every other dot.
constexpr std::uint8_t kRectanglePattern[16] = {0x7F, 0, 0xBF, 0, 0xDF, 0, 0xEF, 0,
                                                0xF7, 0, 0xFB, 0, 0xFD, 0, 0xFE, 0};
constexpr std::uint8_t kLinePattern[16] = {0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0,
                                           0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0};

}  // namespace

PrnWord RingMakePatternBrush(RingState& z, bool rectangle) {
  z.patternBitmap.reset(CreateBitmap(8, 8, 1, 1, rectangle ? kRectanglePattern : kLinePattern));
  if (!z.patternBitmap) return 0;
  return ToPrnWord(CreatePatternBrush(z.patternBitmap));
}

// The brush the designer was handed ends here, then the pattern it was made of.
void RingDeletePatternBrush(RingState& z, PrnWord brush) {
  if (brush) DeleteObject(FromPrnWord<std::remove_pointer_t<HBRUSH>>(brush));
  z.patternBitmap.reset();
}
