// Packed DIB and BMP file images of a monochrome bitmap, written field by field in
// little-endian: a 40-byte BITMAPINFOHEADER, no colour table, 24 bits per pixel, rows
// bottom-up and padded to 32 bits.
#pragma once
#include <cstdint>
#include <vector>

#include "modules/barcode/common/BarBitmap.h"

namespace ovnbar {

constexpr std::uint32_t kBitmapInfoHeaderSize = 40;
constexpr std::uint32_t kBitmapFileHeaderSize = 14;

std::vector<std::uint8_t> MakeDib24(const MonoBitmap& bitmap);
// The 14-byte file header followed by the DIB.
std::vector<std::uint8_t> MakeBmpFile(const std::vector<std::uint8_t>& dib);

}  // namespace ovnbar
