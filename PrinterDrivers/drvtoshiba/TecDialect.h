// What differs between the three TEC command families, one row per family: the formats of
// the label size, header, text, data and graphic commands. The writers pick their pieces
// here instead of branching on the family themselves.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

struct TecDialect {
  const char* sizeTail;      // after "D" and the length in families 1 and 2
  const char* outlineHead;   // PV: field, x, y, width, height, letter
  const char* outlineGap;    // the spacing; null when the family has none
  const char* outlineTail;   // rotation twice, attribute
  const char* bitmapHead;    // PC: field, x, y, H, V, letter
  const char* bitmapGap;
  const char* bitmapTail;
  const char* bitmapData;    // RC / rC: field, text
  const char* counter;       // the increment: sign, value
  char lineSet;              // the XR mode that draws
  char code128;              // the type code of Code 128
  int largestMagnification;  // of a bitmap font; above 9 written as letters
  int largestOutline;        // character width and height, label units
  int lastText, lastOutline, lastBarcode;  // the highest field numbers the printer reads
  bool spaceForMsiItf;       // MSI and ITF take a character space (else 00)
};

const TecDialect& TecDialectOf(int family);

// The start and end of a command: ESC ... LF NUL, or "{" ... "|}" with the brace option.
std::string TecCommandStart(bool brace);
std::string TecCommandEnd(bool brace);
// One framed command: the start, the text, the end, CR LF; an empty text sends only the end.
std::string TecFramed(bool brace, std::string_view text);

template <class... Values>
std::string TecFmt(const char* format, Values... values) {
  char text[1024];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}
