#include "engine/label/drawing/FontFit.h"

#include <algorithm>

#include "platform/WinMath.h"

namespace fontfit {

namespace {
constexpr std::uint32_t kWidthFromBox = 0x04;

int Magnitude(LONG height) { return height < 0 ? -height : height; }
LONG WithSign(LONG like, int magnitude) { return like < 0 ? -magnitude : magnitude; }

// The widest character width from `first` up to the box length at which the line still
// fits, found by halving: a linear walk would measure once per device unit of the box, and
// a text whose measure stops growing (no width, or a font at its widest) would walk the
// whole box. `first` is kept when even it overflows.
void WidenToFit(int first, int boxLength, LOGFONTW& lf, SIZE& size,
                const std::function<SIZE(const LOGFONTW&)>& measure, const std::function<void()>& reselect) {
  LOGFONTW probe = lf;
  probe.lfWidth = first;
  SIZE best = measure(probe);
  LOGFONTW chosen = probe;
  bool lastIsChosen = true;
  if (best.cx <= boxLength) {
    int fits = first, overflows = std::max(first, boxLength) + 1;
    while (overflows - fits > 1) {
      const int width = fits + (overflows - fits) / 2;
      probe.lfWidth = width;
      const SIZE next = measure(probe);
      if (next.cx <= boxLength) {
        fits = width;
        best = next;
        chosen = probe;
        lastIsChosen = true;
      } else {
        overflows = width;
        lastIsChosen = false;
      }
    }
  }
  lf = chosen;
  size = best;
  if (!lastIsChosen) reselect();
}
}  // namespace

// A text more than 19 % off its box length, or too high for it, gets a font made for the
// box: the height first, then (when the text still overflows or falls far short) the width,
// widened from half a box length per character while the text fits.
void FitFontToBox(const FieldTextLine& l, int boxLength, int boxHeight, LOGFONTW& lf, SIZE& size,
                  const std::function<SIZE(const LOGFONTW&)>& measure, const std::function<void()>& reselect) {
  const int count = std::max(1, l.count);
  const int height = std::max(1, Magnitude(lf.lfHeight));
  if (l.printerFont) {
    if (size.cy) lf.lfHeight = plat::MulDiv(lf.lfHeight, boxHeight, size.cy);
    if (size.cx) lf.lfWidth = plat::MulDiv(lf.lfWidth, boxLength, size.cx);
  } else {
    const int newHeight = std::max(1, height + (boxHeight - size.cy) * 80 / 100);
    lf.lfHeight = WithSign(lf.lfHeight, newHeight);
    lf.lfWidth = (l.styleFlags & kWidthFromBox) ? boxLength / count : plat::MulDiv(lf.lfWidth, newHeight, height);
  }
  size = measure(lf);
  const int average = std::max<LONG>(1, size.cx / count);
  int overflow = size.cx - boxLength;
  const bool far = overflow > 2 * average && overflow * 100 >= size.cx * 11;
  if (far) {
    const int percent = overflow * 100 / std::max<LONG>(1, size.cx);
    lf.lfHeight = WithSign(lf.lfHeight, Magnitude(lf.lfHeight) * 200 / (200 + 3 * percent));
    size = measure(lf);
    overflow = size.cx - boxLength;
  }
  // A text the height step left overflowing is narrowed as well, so it stays in its box.
  if (overflow > 0 || -overflow > 3 * average) WidenToFit(std::max(1, boxLength / count / 2), boxLength, lf, size, measure, reselect);
}

}  // namespace fontfit
