// The picture work of the "More Bitmap" dialog, without its window: the threshold
// conversion to black and white, stretching to a printed size, the size line and fitting a
// rectangle to an aspect. Bitmaps returned are new and the caller's.
#pragma once
#include <string>

#include "platform/gdi/GdiTypes.h"

namespace morebitmap {

// Planes x bits per pixel of 2 or more.
bool IsColour(HBITMAP picture);
// Black and white at threshold t (0 to 255): a pixel becomes white when 255 minus the
// average of its channels (their sum / 3, rounded down) is below t, else black; a
// monochrome bitmap of the same size. Null when a bitmap cannot be made.
HBITMAP MakeMonochrome(HBITMAP picture, int threshold);
// The picture stretched to width x height, colour on colour: screen-compatible for a colour
// picture, else monochrome. Null when it cannot be made.
HBITMAP Stretch(HBITMAP picture, int width, int height);
// "%d x %d - %.1f Kb" of the picture and the size of its packed DIB (bytes / 1024), or with
// "Mb" (bytes / 1048576) above 1,048,576 bytes; 0.05 added before the one decimal.
std::u16string SizeLine(HBITMAP picture);
std::u16string SizeLine(int width, int height, std::size_t bytes);
// The largest rectangle of the source's aspect centred in the target: the full target width
// when the source is relatively wider, else the full height.
RECT FitRectToAspect(const RECT& source, const RECT& target);
// Printed aspect within 0.1 of the picture's.
bool RatioKept(SIZE printed, SIZE picture);
// Printed size differs from the picture's by more than 2 pixels either way.
bool SizeDiffers(SIZE printed, SIZE picture);

}  // namespace morebitmap
