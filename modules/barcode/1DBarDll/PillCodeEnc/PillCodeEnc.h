// Entry points of the Pharmacode plug-in PillCodeEnc.so: the one-track Pharmacode of the
// values 3 to 131070, bars of one or three modules with spaces of two.
#pragma once
#include <string>
#include <string_view>

#include "platform/gdi/Gdi.h"
#include "platform/module/Export.h"

// Draws the symbol at (x, y) turned by rotation quarter turns, bars moduleWidth pixels per
// module and height pixels long, in the colour; the symbol's length in pixels, or -1 for
// data that is no Pharmacode value, -2 for sizes below one pixel, -3 without a context.
OVN_EXPORT int PHARMA_Encode(HDC dc, const char* data, int rotation, int moduleWidth, int height, int x, int y,
                             int reserved, COLORREF colour);
// The upright size of the symbol (length of the data, 0: up to its end); 0, or -1 for data
// that is no Pharmacode value and -2 for sizes below one pixel.
OVN_EXPORT int PHARMA_GetBitmapSize(const char* data, int moduleWidth, int height, int length, COLORREF colour,
                                    int* width, int* heightOut);
OVN_EXPORT int PHARMA_GetVersion();

namespace pharma {
// The bars from left to right, 'N' narrow and 'W' wide; empty when the text is not a value
// of 3 to 131070 in at most six digits.
std::string Pattern(std::string_view digits);
// Modules of the symbol: bars of 1 or 3, spaces of 2 between them.
int Modules(const std::string& pattern);
}  // namespace pharma
