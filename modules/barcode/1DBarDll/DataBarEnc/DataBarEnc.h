// Entry points of the GS1 DataBar plug-in DataBarEnc.so. Each returns a monochrome bitmap
// (the caller deletes it with DeleteObject), or null with a negative code in `error`:
// -1 height below the minimum, -2 Stacked height above the fixed height, -3 data not "01"
// and 14 digits (Expanded: data that no AI field or encodation carries), -4 data length,
// -5 variant, -6 GTIN check digit, -8 Limited value of 2000000000000 or more, -9 odd
// number of segments per row. No bitmap with error 0: the bitmap could not be made.
#pragma once
#include <cstdint>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/LogFontA.h"
#include "platform/module/Export.h"

struct tagRSSTEXT {
  std::int32_t showText;   // non-zero: a human-readable line
  std::int32_t textAbove;  // non-zero: above the symbol, else below
  std::uint8_t alignment;  // 0 centred, 1 left, 2 right, 3 spread over the width
  std::int32_t gap;        // pixels between symbol and text
  std::int32_t margin;     // pixels left of the text
  LOGFONTA font;
  std::uint32_t format;  // bit 0: the data unchanged; bit 1: spaced groups
};

OVN_EXPORT HBITMAP RSS14_Encode(int* error, int* minHeight, int* fixedHeight, int moduleWidth, int separator,
                                int height, int linkage, int variant, const char* data, int length,
                                const tagRSSTEXT* text);
OVN_EXPORT HBITMAP RSS_Limited_Encode(int* error, int* minHeight, int moduleWidth, int height, int linkage,
                                      const char* data, int length, const tagRSSTEXT* text);
OVN_EXPORT HBITMAP RSS_Enhanced_Encode(int* error, int* minHeight, int* totalHeight, int moduleWidth, int separator,
                                       int segmentsPerRow, int height, int linkage, int aiFlag, const char* data,
                                       int length, const tagRSSTEXT* text);
