// The labeller's proportional font 106 measured as the labeller draws it: every character
// is a fixed number of width units, a few of them also weight units, all in whole dots.
#pragma once
#include <string_view>

struct Rs485PropLine {
  int width = 0;   // dots
  int height = 0;  // dots: 8 units of height / 6
};

// One line of 8-bit text (code page 1252) at a font height in dots and width and weight in
// percent. Codes below 32 add nothing.
Rs485PropLine Rs485MeasurePropLine(std::string_view text, int heightDots, int widthPercent, int weightPercent);

// The weight the labeller prints bold text with, and the normal one.
inline constexpr int kRs485PropBoldWeight = 120, kRs485PropNormalWeight = 100;
