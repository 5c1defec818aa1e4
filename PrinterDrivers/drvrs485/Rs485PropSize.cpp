// A text's size in the proportional font 106 from the field's size codes, for the engine's
// layout: the widest line and the sum of the line heights, in label units.
#include <algorithm>

#include "PrinterDrivers/drvrs485/Rs485Driver.h"
#include "PrinterDrivers/drvrs485/Rs485Fonts.h"
#include "PrinterDrivers/drvrs485/Rs485PropFont.h"
#include "PrinterDrivers/shared/FieldTexts.h"
#include "platform/WinMath.h"
#include "platform/gdi/GdiTypes.h"

namespace {
constexpr int kBoldBits = 0x1002;
constexpr int kHeightPercentOfCode = 100, kHeightCodeBase = 140;
}  // namespace

PrnWord Rs485PropFieldSize(PRNIO_SESSION* s, const PrnWord* a) {
  auto* out = FromPrnWord<POINT>(a[5]);
  if (!out) return 1;
  const int widthCode = int(a[2]) & ~kRs485AbsoluteSize, heightCode = int(a[3]) & ~kRs485AbsoluteSize;
  const int style = int(a[4]);
  const int h = ActualToDots(plat::MulDiv(heightCode, kHeightPercentOfCode, kHeightCodeBase), s);
  const int widthPercent = h > 0 ? plat::MulDiv(100, ActualToDots(widthCode, s), h) : 0;
  const int weight = (style & kBoldBits) == kBoldBits ? kRs485PropBoldWeight : kRs485PropNormalWeight;
  const char* raw = FromPrnWord<const char>(a[6]);
  int width = 0, height = 0;
  for (const std::string& line : SplitFieldLines(raw ? raw : "")) {
    const Rs485PropLine m = Rs485MeasurePropLine(line, h, std::max(widthPercent, 0), weight);
    width = std::max(width, m.width);
    height += m.height;
  }
  out->x = DotsToActual(width, s);
  out->y = DotsToActual(height, s);
  return 1;
}
