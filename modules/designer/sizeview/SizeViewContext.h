// The state of one SizeView context: colours, the resolution's sizes and what the last
// drawing computed.
#pragma once
#include "modules/designer/sizeview/SizeView.h"

namespace sizeview {

enum Colour { kBackFill, kBackOutline, kPage, kLabel, kHatch, kBand, kIndB, kIndC, kIndA, kIndE, kIndD, kColours };

struct Context {
  COLORREF colours[kColours] = {RGB(0, 0, 0),   RGB(0, 0, 0), RGB(255, 255, 128), RGB(255, 255, 255),
                                RGB(192, 192, 192), RGB(0, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0),
                                RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0)};
  int scaleX = 0, scaleY = 0;  // pixels per 1000 layout units, of the last drawing
  bool partialNext = false, noHorizontalPitch = false, noVerticalPitch = false, wholePrintable = false;
  RECT indE{}, indB{}, indC{}, indA{}, indD{};
  POINT firstLabel{};
  int usedLeftBand = 0, usedTopBand = 0;
  int dpiPercent = 100;
  int boxSize = 14, leftBand = 30, topBand = 40;

  explicit Context(int dpiX);
};

// A context for a screen of the given resolution (SizeView_InitSession takes the screen's);
// its handle, or null without memory.
void* OpenContext(int dpiX);

}  // namespace sizeview
