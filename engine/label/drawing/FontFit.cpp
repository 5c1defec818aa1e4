#include "engine/label/drawing/FontFit.h"

#include <algorithm>

#include "platform/WinMath.h"

namespace fontfit {

namespace {
constexpr std::uint32_t kWidthFromBox = 0x04;


// Widens from `first` one device unit a measure while the line fits, and stops at the first
// width that overflows or leaves less than a unit a character (the printed look of every
// fitted label depends on where this walk stops). A line whose measure stops growing (it
// measures nothing, or the font is at its widest) stops after a few flat steps instead of
// walking the whole box: every width past them draws the same.
constexpr int kFlatSteps = 16;
void WidenToFit(int first, int count, int boxLength, LOGFONTW& lf, SIZE& size,
                const std::function<SIZE(const LOGFONTW&)>& measure, const std::function<void()>& reselect) {
  int width = first;
  lf.lfWidth = width;
  size = measure(lf);
  for (int flat = 0;;) {
    LOGFONTW wider = lf;
    wider.lfWidth = width + 1;
    const SIZE next = measure(wider);
    flat = next.cx == size.cx ? flat + 1 : 0;
    if (next.cx > boxLength || (boxLength - next.cx) / count < 1 || width > boxLength || flat >= kFlatSteps) {
      if (next.cx <= boxLength) {
        lf = wider;
        size = next;
      } else {
        reselect();
      }
      return;
    }
    lf = wider;
    size = next;
    ++width;
  }
}
}  // namespace

// A text more than 19 % off its box length, or too high for it, gets a font made for the
// box: the height first, then (when the text still overflows or falls far short) the width,
// widened from half a box length per character while the text fits.
void FitFontToBox(const FieldTextLine& l, int boxLength, int boxHeight, LOGFONTW& lf, SIZE& size,
                  const std::function<SIZE(const LOGFONTW&)>& measure, const std::function<void()>& reselect) {
  const int count = std::max(1, l.count);
  const int height = std::max(1, HeightMagnitude(lf.lfHeight));
  if (l.printerFont) {
    if (size.cy) lf.lfHeight = plat::MulDiv(lf.lfHeight, boxHeight, size.cy);
    if (size.cx) lf.lfWidth = plat::MulDiv(lf.lfWidth, boxLength, size.cx);
  } else {
    const int newHeight = std::max(1, height + (boxHeight - size.cy) * 80 / 100);
    lf.lfHeight = HeightWithSign(lf.lfHeight, newHeight);
    lf.lfWidth = (l.styleFlags & kWidthFromBox) ? boxLength / count : plat::MulDiv(lf.lfWidth, newHeight, height);
  }
  size = measure(lf);
  const int average = std::max<LONG>(1, size.cx / count);
  int overflow = size.cx - boxLength;
  const bool far = overflow > 2 * average && overflow * 100 >= size.cx * 11;
  if (far) {
    const int percent = overflow * 100 / std::max<LONG>(1, size.cx);
    lf.lfHeight = HeightWithSign(lf.lfHeight, HeightMagnitude(lf.lfHeight) * 200 / (200 + 3 * percent));
    size = measure(lf);
    overflow = size.cx - boxLength;
  }
  // A text the height step left overflowing is narrowed as well, so it stays in its box.
  if (overflow > 0 || -overflow > 3 * average)
    WidenToFit(std::max(1, boxLength / count / 2), count, boxLength, lf, size, measure, reselect);
}

}  // namespace fontfit
