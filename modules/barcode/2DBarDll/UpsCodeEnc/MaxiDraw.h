// The symbol drawn at a printer resolution and rotation.
#pragma once
#include <memory>

#include "modules/barcode/2DBarDll/UpsCodeEnc/MaxiEncode.h"
#include "modules/barcode/common/BarBitmap.h"

namespace maxi {

struct Geometry {
  int dpi;
  int width, height;  // of the 0-degree bitmap
  int rowPitch, modulePitch, oddShift;
  int hexWidth, hexHeight;
  int left, top, right, bottom;  // bullseye box at 0 degrees
  int darkRing, lightRing;
};

// Null for a resolution not in the table.
const Geometry* FindGeometry(int dpi);

// rotation 0, 90, 180 or 270.
std::unique_ptr<ovnbar::MonoBitmap> Draw(const Grid& grid, const Geometry& g, int rotation);

}  // namespace maxi
