// Where each dark module of a symbol lands at a rotation.
#pragma once
#include <functional>

#include "modules/barcode/2DBarDll/DmEnc/DmTypes.h"

namespace dm {

// Calls fill(left, top, right, bottom) for every dark module, right and bottom exclusive.
using FillFn = std::function<void(int, int, int, int)>;
void PaintSymbol(const Symbol& symbol, int rotation, int moduleWidth, int moduleHeight, int x, int y,
                 const FillFn& fill);

}  // namespace dm
