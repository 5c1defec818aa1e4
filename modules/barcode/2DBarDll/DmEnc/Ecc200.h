// Builds an ECC 200 symbol from the data text.
#pragma once
#include <string_view>

#include "modules/barcode/2DBarDll/DmEnc/DmTypes.h"

namespace dm {

// forcedRows/forcedColumns 0 and 0: the size is chosen automatically.
int BuildEcc200(std::string_view text, int forcedRows, int forcedColumns, Symbol& symbol);

// Data codewords padded to the size's capacity (for tests and the symbol builder).
void Pad(std::vector<std::uint8_t>& codewords, std::size_t capacity);
// Data followed by the interleaved check codewords of the size.
std::vector<std::uint8_t> AddChecks(const std::vector<std::uint8_t>& data, const SizeInfo& size);
// Places the codewords in the symbol of size kSizes[sizeIndex] and draws the finder patterns.
void PlaceEcc200(const std::vector<std::uint8_t>& codewords, std::size_t sizeIndex, Symbol& symbol);
// Size index for a text, or an error code when none holds it.
int ChooseSize(std::size_t codewordCount, int fixedSize, int& sizeIndex);

}  // namespace dm
