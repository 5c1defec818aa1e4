// A colour (device) bitmap whose pixels a function gives (the drivers' shared test helper).
#pragma once
#include "testsupport/driver/TestColourBitmap.h"

template <class ColourAt>
HBITMAP ZplTestColourBitmap(int width, int height, ColourAt colourAt) {
  return TestColourBitmap(width, height, colourAt);
}
