// Painting a pattern and its human-readable line.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "modules/barcode/1DBarDll/DataBarEnc/DataBarEnc.h"
#include "modules/barcode/1DBarDll/DataBarEnc/DbSymbol.h"
#include "modules/barcode/common/BarBitmap.h"

namespace databar {

// Each row gets its height in pixels; the bitmap is `width` pixels wide, the pattern at
// its left edge, each module `x` pixels.
std::unique_ptr<ovnbar::MonoBitmap> Paint(const Pattern& p, int x, const std::vector<int>& heights, int width);

// The symbol with the line above or below; the symbol alone when the line cannot be made.
std::unique_ptr<ovnbar::MonoBitmap> WithText(std::unique_ptr<ovnbar::MonoBitmap> symbol, const tagRSSTEXT& options,
                                             const std::string& text);

}  // namespace databar
