// The encoding step shared by the entry points: self-tests, then the symbol of the mode.
#pragma once
#include <string_view>
#include <vector>

#include "modules/barcode/2DBarDll/DmEnc/DmTypes.h"

namespace dm {

constexpr unsigned kModeEcc200 = 26;
// The longest text the module reads; ECC 200 holds at most 3,116 values, each at most
// two characters of the caller's text before escapes.
constexpr std::size_t kMaxTextLength = 7794;

int BuildSymbol(std::string_view text, unsigned mode, int forcedRows, int forcedColumns, Symbol& symbol);

// ECC 000-140 (mode 0, 3, 6, 8 or 12).
int BuildEcc000To140(unsigned mode, std::string_view text, int forcedRows, int forcedColumns, Symbol& symbol);
int ConvolutionalSelfTest();
// The convolutional code of an ECC 000-140 mode over a bit stream (for tests).
std::vector<bool> ConvolveForMode(unsigned mode, const std::vector<bool>& in);

}  // namespace dm
