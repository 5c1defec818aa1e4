// Drawing a symbol: encode, fit, lay out bars and text in the local frame, map them to the
// device rectangle for the rotation and hand them to a surface.
#pragma once
#include <string_view>

#include "modules/barcode/BarcodeEngine/GdiHandles.h"
#include "modules/barcode/BarcodeEngine/Registry.h"
#include "modules/barcode/BarcodeEngine/TextLayout.h"

namespace bce {

// The device rectangle and the rotation: maps local points to device points.
struct Frame {
  int left = 0, top = 0, width = 0, height = 0;
  int rotation = 0;  // quarter turns clockwise
  int Length() const { return rotation % 2 ? height : width; }
  int Across() const { return rotation % 2 ? width : height; }
  // Device rectangle covering local x in [x0, x1) and y in [y0, y1).
  RECT Map(int x0, int y0, int x1, int y1) const;
  // Device point of a local point (the reference point of text).
  POINT MapPoint(int x, int y) const;
};

// Where bars and text go; the device context is one, the tests' raster another.
class Surface {
 public:
  virtual ~Surface() = default;
  virtual void Bar(const RECT& device) = 0;
  virtual void Text(const TextItem& item, const Frame& frame) = 0;
};

struct DrawArgs {
  Frame frame;        // device units
  int barHeight = 0;  // device units
  int ratio = 0;
  bool text = false;
  bool lm1 = false;
  int options = 0;
  int quietLead = 0;
  int quietTrail = 0;
  int ms7Frame = 0;  // MS7 frame width, device units
  int ms7OuterLength = 0;
};

struct DrawResult {
  bool drawn = false;
  int end = 0;  // far edge from the near edge, device units
  int module = 0;
};

// Text flags: bit 31 says the data begins with "printer name,". Splits it off and tells
// whether the name selects the LM1 layout; returns the flags without bit 31.
int SplitPrinterName(std::string_view& data, int textFlags, bool& lm1);

DrawResult DrawSymbol(const Symbology& s, std::string_view data, const DrawArgs& a, Surface& surface);

}  // namespace bce
