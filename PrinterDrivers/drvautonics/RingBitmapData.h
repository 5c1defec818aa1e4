// The bitmap forms of the RING command language: rows as printed dots (a set bit prints),
// the run-length coded "AIX" block, and the rows of the colour planes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The first ceil(width / 8) bytes of a row with a set bit meaning white, as printed dots:
// inverted, the bits after the last pixel cleared.
void RingInkRow(const std::uint8_t* white, int width, std::uint8_t* ink);

// The "AIX" block of rows already in printed dots (ceil(width / 8) bytes used of each row,
// rows `stride` bytes apart): its 32-byte header and the run-length data. Empty when the
// sizes do not hold or memory is short.
std::vector<std::uint8_t> RingBuildAixBlock(int width, int height, std::size_t stride, const std::uint8_t* rows);
inline constexpr std::size_t kRingAixHeader = 32;

// The row length of a colour plane: (width + 31) / 8 bytes rounded down to a multiple of 4.
std::size_t RingPlaneRowBytes(int width);
// True when no byte carries ink (every byte 0xFF), or there are none.
bool RingPlaneIsEmpty(const std::uint8_t* bytes, std::size_t count);
