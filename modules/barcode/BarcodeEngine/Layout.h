// Module width, element positions and the far edge of a symbol, for drawing (fitted to a
// rectangle) and for sizing (a given module width). Both use the same arithmetic, so the
// far edge a drawing reports equals the length the sizing computes.
#pragma once
#include "modules/barcode/BarcodeEngine/Symbol.h"

namespace bce {

// Wide-to-narrow ratio: tenths (30 = 3:1), or with bit 31 a fraction whose tens digit is
// the numerator and units digit the denominator.
struct Ratio {
  int tenths = 30;
  int numerator = 0;  // fraction, when denominator != 0
  int denominator = 0;
  static Ratio From(int value);
  int Wide(int narrow) const;
  int Wide15(int narrow) const;  // the Matrix 2 of 5 start bar
};

struct Placement {
  int length = 0;  // usable length L to fit into; 0 when `module` is given
  int module = 0;  // module width to lay out with; 0 to fit
  int quietLead = 0;
  int quietTrail = 0;
  bool text = false;
  int upcPositions = 0;  // byte 0 number-system digit, byte 1 check digit (UPC-A, UPC-E)
};

// Widths in dots and positions along the symbol.
struct Geometry {
  int narrow = 0;        // narrow module width
  int narrowTenths = 0;  // narrow module width in tenths of a dot, before rounding
  int wide = 0;
  int wideAndHalf = 0;  // one and a half wide elements: the Matrix 2 of 5 start bar
  int symbolStart = 0;
  int symbolEnd = 0;
  int end = 0;  // far edge: trailing quiet zone and outside digits included
};

// An element's width in dots.
inline int ElementWidth(const Element& e, const Geometry& g) {
  switch (e.width) {
    case W::Wide:
      return g.wide;
    case W::Wide15:
      return g.wideAndHalf;
    default:
      return g.narrow * int(e.width);
  }
}
// False when the module width comes out as 0.
bool Place(const Plan& plan, const Ratio& ratio, const Placement& where, Geometry& g);

}  // namespace bce
