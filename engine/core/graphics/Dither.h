// Black-and-white pictures for printing: brightness, scaling to the wanted size and ordered
// dithering by the dither module, in one call.
#pragma once
#include "platform/gdi/GdiTypes.h"

class CGraphUtils;
class IGraphicsLabel;

class CDither {
 public:
  CDither(void* labelData, IGraphicsLabel* label, CGraphUtils* graph)
      : labelData_(labelData), label_(label), graph_(graph) {}
  virtual ~CDither() = default;

  // Mode bits choose the matrix: 0x04 4x4, 0x08 6x6, 0x10 8x8, 0x20 10x10 (first set wins);
  // none of them: 8x8. The given bitmap stays the caller's.
  HBITMAP BrightSizeDither(HBITMAP bmp, int width, int height, int brightness, BYTE mode);

 private:
  void* labelData_;
  IGraphicsLabel* label_;
  CGraphUtils* graph_;
};
