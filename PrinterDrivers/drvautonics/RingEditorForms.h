// The head-colour and downloaded-font editors of the driver-parameter page as values: what
// their controls show, and what their fields mean. Plain functions, so that the editors'
// rules are tested without widgets.
#pragma once
#include <array>
#include <string>

#include "PrinterDrivers/drvautonics/RingSettings.h"

// HEADCOLORS: one row of red, green and blue fields a head.
struct RingHeadColourValues {
  int headsInUse = 1, maxHeads = 1;
  std::array<std::array<std::string, 3>, kRingHeads> fields{};
};
RingHeadColourValues RingHeadColourShow(const RingHeadColours& heads, int maxHeads);
// The colour of a row's fields: a field that is no number counts 0, values modulo 256.
RingRgb RingFieldColour(const std::array<std::string, 3>& row);
// What OK keeps: the heads in use and the colour of each row.
RingHeadColours RingHeadColourCompose(const RingHeadColourValues& values);

// TTFONTSETUP: the line of a font slot (fonts 100 to 109), "%03d - %s" with the name of a
// downloaded font, else "%03d"; a chosen name as it is kept (8-bit, at most 150 characters).
std::string RingFontLine(int slot, const RingTrueTypeFont& font);
std::string RingKeptFontName(const std::string& name);
