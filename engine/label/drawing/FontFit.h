// The font a line of field text gets when it is far off its box: made for the box's height,
// then narrowed or widened until the line fills the box's length. Every fitting ends,
// whatever the text measures (characters without width, a font that stops widening).
#pragma once
#include <functional>

#include "engine/label/drawing/FieldTextLine.h"
#include "platform/gdi/GdiTypes.h"

namespace fontfit {

// A font height's size and a size given the sign of another height (a negative height is
// the character height, a positive one the cell height).
inline int HeightMagnitude(LONG height) { return height < 0 ? -height : height; }
inline LONG HeightWithSign(LONG like, int magnitude) { return like < 0 ? -magnitude : magnitude; }

// measure(font) selects the font and measures the line with it; the font selected at the
// end is lf, and size its measure.
void FitFontToBox(const FieldTextLine& l, int boxLength, int boxHeight, LOGFONTW& lf, SIZE& size,
                  const std::function<SIZE(const LOGFONTW&)>& measure, const std::function<void()>& reselect);

}  // namespace fontfit
