// Drawing through a device context: the context's mapping is saved, drawing happens in
// device pixels (MM_TEXT, zero origins), and everything is restored on every path.
#pragma once
#include "modules/barcode/BarcodeEngine/Draw.h"

namespace bce {

struct DrawCall {
  HDC dc = nullptr;
  RECT* rect = nullptr;
  int rotation = 0;
  const char* data = nullptr;
  int barHeight = 0;
  int ratio = 0;
  int textFlags = 0;
  int options = 0;
  COLORREF colour = 0;
  int quietLead = 0;
  int quietTrail = 0;
};

// One draw entry point: 1 drawn, 0 nothing drawn.
int DrawThroughDc(unsigned code, const DrawCall& call);
// MS7: the rectangle is the outer frame, shrunk in place by the frame width.
int DrawMs7ThroughDc(const DrawCall& call, int frameWidth);

}  // namespace bce
