// A field's lengths and box in the dots of the label's printer, as the symbol fields size
// and place what they hand to the driver.
#pragma once
#include "platform/gdi/GdiTypes.h"

class CLabel;

namespace fielddots {

// The printer's dots for a length in tenths of a mm, horizontally; the length itself
// without a driver.
int DotsFor(CLabel* label, int tenths);
// The tenths of a mm, rounded up on each axis at its own scale, whose box turned into the
// printer's dots holds a symbol of the given size in dots whole; the dots themselves
// without a driver.
POINT TenthsHolding(CLabel* label, POINT dots);
// box (tenths of a mm) in printer dots at the label being printed: the driver's conversion
// moved by the job's label offset.
RECT PrintBox(CLabel* label, const RECT& box);

}  // namespace fielddots
