#include "engine/core/util/GdiCopies.h"

#include <cstring>
#include <vector>

#include "engine/core/util/MemoryBlocks.h"
#include "platform/gdi/Gdi.h"

namespace ovn {

HBITMAP CopyBitmap(HBITMAP bitmap) {
  if (!bitmap) return nullptr;
  BITMAP bm;
  if (GetObjectW(bitmap, sizeof bm, &bm) != static_cast<int>(sizeof bm)) return nullptr;
  const LONG size = GetBitmapBits(bitmap, 0, nullptr);
  std::vector<BYTE> bits(static_cast<std::size_t>(size > 0 ? size : 0));
  if (size > 0 && GetBitmapBits(bitmap, size, bits.data()) != size) return nullptr;
  return CreateBitmap(bm.bmWidth, bm.bmHeight, bm.bmPlanes, bm.bmBitsPixel, bits.empty() ? nullptr : bits.data());
}

HPALETTE CopyPalette(HPALETTE palette) {
  if (!palette) return nullptr;
  std::vector<PALETTEENTRY> entries(256, PALETTEENTRY{0, 0, 0, 0});
  GetPaletteEntries(palette, 0, 256, entries.data());
  return CreatePalette(entries.data(), 256);
}

DWORD RasterOpForBitmap(const BITMAP& bitmap) {
  static_assert(kRopSrcCopy == SRCCOPY && kRopSrcAnd == SRCAND);
  return RasterOpForBitmap(bitmap.bmPlanes, bitmap.bmBitsPixel);
}

std::size_t DibColorTableSize(const BITMAPINFOHEADER* header) {
  if (!header) return 0;
  // The header may be the shorter core header: read its size word as bytes first.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(header);
  DWORD size;
  std::memcpy(&size, bytes, sizeof size);
  return DibColorTableSize(bytes,
                           size == sizeof(BITMAPCOREHEADER) ? sizeof(BITMAPCOREHEADER) : sizeof(BITMAPINFOHEADER));
}

}  // namespace ovn
