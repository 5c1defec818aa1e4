// The resident fonts as the engine lists and measures them: the list in the labeller's
// order and a text's size from its font's cell and magnifications.
#include <algorithm>
#include <cstring>
#include <string>

#include "PrinterDrivers/drvrs485/Rs485Driver.h"
#include "PrinterDrivers/drvrs485/Rs485Fonts.h"
#include "PrinterDrivers/shared/FieldTexts.h"

namespace {
constexpr int kLastLowFont = 106, kFirstHighFont = 130;
}

// After 0 the first font, after 106 the first of the second row, after the last none.
PrnWord Rs485EnumFonts(PRNIO_SESSION*, const PrnWord* a) {
  const int previous = int(a[1]);
  int next = 0;
  if (previous == 0)
    next = kRs485FirstFont;
  else if (previous == kLastLowFont)
    next = kFirstHighFont;
  else if (previous >= kRs485FirstFont - 1 && previous < kRs485LastFont)
    next = previous + 1;
  const Rs485Font* font = next ? Rs485FontOf(next) : nullptr;
  if (!font) return 0;
  if (char* name = FromPrnWord<char>(a[0])) std::strcpy(name, font->name);
  return PrnWord(next);
}

// Resident fonts: the longest line and the lines' count times the cell and magnifications,
// in 0.1 mm. The scalable and TrueType faces are measured with their own metrics.
PrnWord Rs485FieldCharStep(PRNIO_SESSION* s, const PrnWord* a) {
  auto* out = FromPrnWord<POINT>(a[5]);
  if (!out) return 1;
  if (Rs485TrueTypeText(State(s), int(a[1]))) return Rs485TrueTypeFieldSize(s, a);
  const Rs485Font* font = Rs485FontOf(int(a[1]));
  if (font && font->number == kRs485ScalableFont) return Rs485PropFieldSize(s, a);
  if (!font) return 1;
  const int wm = std::max(int(a[2]) - kRs485WidthBase, 1), hm = std::max(int(a[3]) - kRs485HeightBase, 1);
  const char* raw = FromPrnWord<const char>(a[6]);
  int longest = 0, lines = 0;
  for (const std::string& line : SplitFieldLines(raw ? raw : "")) {
    longest = std::max(longest, int(line.size()));
    ++lines;
  }
  out->x = DotsToActual(longest * wm * font->width, s);
  out->y = DotsToActual(lines * hm * font->height, s);
  return 1;
}

void Rs485PrinterFontSize(Rs485State& z, int number, int width, int height, int* outWidth, int* outHeight) {
  const Rs485Font* font = Rs485FontOf(number);
  if (!font) font = Rs485FontOf(kRs485ScalableFont);
  auto size = [&](int code, int base, int cell) {
    if (code & kRs485AbsoluteSize) return code - kRs485AbsoluteSize;
    if (font->number == kRs485ScalableFont) return code - base;
    return DotsToActual((code - base) * cell, z.session);
  };
  *outWidth = size(width, kRs485WidthBase, font->width);
  *outHeight = size(height, kRs485HeightBase, font->height);
}
