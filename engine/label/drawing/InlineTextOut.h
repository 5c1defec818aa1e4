// Text with inline style codes on a device context: measured, spaced and drawn part by
// part with the table of InlineStyles, each part in the selected font changed to the
// styles in force. A text without codes is one part in the selected font.
#pragma once
#include <string_view>

#include "platform/gdi/GdiTypes.h"

namespace inlinestyle {

// Device units per tenth of a millimetre along the text (x) and across it (y): a part after
// a size change gets a font of its own size (a height of 0 is 12 points). While none is in
// force (0), size changes keep the line's font.
struct SizeScale {
  double x = 0, y = 0;
};
// Puts a scale in force on this thread for as long as it lives.
class SizeScaleScope {
 public:
  explicit SizeScaleScope(SizeScale scale);
  ~SizeScaleScope();
  SizeScaleScope(const SizeScaleScope&) = delete;
  SizeScaleScope& operator=(const SizeScaleScope&) = delete;

 private:
  SizeScale kept_;
};

// The size of a line measured part by part (CTTfont::ttStringLength with `spacing`).
SIZE MeasureLine(HDC dc, std::u16string_view text, int spacing);
// Each character's own width in its part's font; a code character (and the size character
// after U+E403) gets 0. `advances` holds text.size() entries.
void OwnWidths(HDC dc, std::u16string_view text, int* advances);
// ExtTextOutW part by part: each part starts where the advances of the ones before end,
// along (dirX, dirY). Code characters are not drawn.
BOOL DrawLine(HDC dc, int x, int y, UINT options, const RECT* clip, std::u16string_view text, const int* advances,
              int dirX, int dirY);

}  // namespace inlinestyle
