// The printer font of a linear barcode's human-readable line, and where the line goes.
#pragma once
#include <string>

#include "PrinterDrivers/framework/DriverFrame.h"

struct RingState;

struct RingReadableFont {
  int font = 102;
  int width = 0, height = 0;  // dots: the font's cell, the height with its line gap
  int xMultiplier = 1, yMultiplier = 1;
  int spacing = 0;  // dots between characters
};
// By barcode type and width setting (0 taken as 1).
RingReadableFont RingHumanReadableFont(const RingState& z, int width, int type);
bool RingHumanReadableType(int type);
// The line's rectangle inside the barcode's by rotation: under the bars, or along the side
// the rotation turns them to, centred.
PrnRect RingHumanReadableRect(const RingReadableFont& f, int characters, int rotation, const PrnRect& bars);
