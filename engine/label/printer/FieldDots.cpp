#include "engine/label/printer/FieldDots.h"

#include <algorithm>

#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "engine/label/printer/PrintJobState.h"

namespace fielddots {

namespace {
// Lengths in tenths across and down as the label's driver turns them into dots.
POINT InDots(CLabel* label, LONG across, LONG down) {
  const RECT in{0, 0, across, down};
  RECT out = in;
  label->GetDriver()->ActualToPrinter(&in, &out);
  return POINT{out.right - out.left, out.bottom - out.top};
}
}  // namespace

int DotsFor(CLabel* label, int tenths) {
  if (!label || !label->GetDriver()) return tenths;
  return int(InDots(label, tenths, tenths).x);
}

POINT TenthsHolding(CLabel* label, POINT dots) {
  if (!label || !label->GetDriver()) return dots;
  // the scale of each axis from 100 mm, finer than from 10 mm where a millimetre is not a
  // whole number of dots
  const POINT per = InDots(label, 1000, 1000);
  auto up = [](LONG n, LONG per100mm) {
    const long long scale = std::max<long long>(1, per100mm);
    return n <= 0 ? LONG(0) : LONG((n * 1000LL + scale - 1) / scale);
  };
  POINT tenths{up(dots.x, per.x), up(dots.y, per.y)};
  // the driver rounds each length on its own: a tenth more where that leaves a dot short
  for (int step = 0; step < 3; ++step) {
    const POINT got = InDots(label, tenths.x, tenths.y);
    if (got.x >= dots.x && got.y >= dots.y) break;
    if (got.x < dots.x) ++tenths.x;
    if (got.y < dots.y) ++tenths.y;
  }
  return tenths;
}

RECT PrintBox(CLabel* label, const RECT& box) {
  RECT out = box;
  if (label && label->GetDriver()) label->GetDriver()->ActualToPrinter(&box, &out);
  if (label) {
    const tagPRINT_JOB& job = label->Data().job;
    out.left += job.labelOffsetX;
    out.right += job.labelOffsetX;
    out.top += job.labelOffsetY;
    out.bottom += job.labelOffsetY;
  }
  return out;
}

}  // namespace fielddots
