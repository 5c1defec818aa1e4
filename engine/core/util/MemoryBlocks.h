// Copies of movable memory blocks and small bitmap helpers. New blocks are zero-filled and
// handed back unlocked; the receiver frees them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/memory/GlobalMem.h"

namespace ovn {

// asText: the source holds a wide text, the copy holds it in the ANSI code page with its
// terminator; else a byte copy of the whole block. Returns the copy's byte count; a missing
// or empty source (or no memory) gives a one-byte block holding 0 and the result 0.
int CopyGlobalMemory(plat::HGLOBAL* out, plat::HGLOBAL source, int asText);
// A copy of all bytes; null for a null or empty block.
plat::HGLOBAL DuplicateGlobalMemory(plat::HGLOBAL block);

// Colour table size in bytes of a DIB whose header (core or info header, little-endian)
// starts at header; 0 when fewer than `available` bytes hold the header.
std::size_t DibColorTableSize(const std::uint8_t* header, std::size_t available);

constexpr std::uint32_t kRopSrcCopy = 0x00CC0020;
constexpr std::uint32_t kRopSrcAnd = 0x008800C6;
// Monochrome bitmaps are ANDed onto the target, all others copied.
std::uint32_t RasterOpForBitmap(int planes, int bitsPerPixel);

}  // namespace ovn
