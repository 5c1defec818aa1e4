// Device-independent bitmaps as the system hands them around: a header (40 bytes or later
// forms, or the 12-byte core header), the colour table, then the rows, bottom-up unless the
// height is negative, each padded to 4 bytes. Every size is checked before use.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/GdiTypes.h"

namespace plat::gdi {

// The shape of a DIB from its header (a BITMAPINFOHEADER or later, or a BITMAPCOREHEADER).
struct DibLayout {
  int headerSize = 0;
  int width = 0, height = 0;  // height positive; topDown says the row order
  bool topDown = false;
  int bits = 0;
  DWORD compression = BI_RGB;
  std::uint32_t masks[3] = {0, 0, 0};  // red, green, blue for BI_BITFIELDS and 16/32 bits
  int colors = 0;                      // colour-table entries present
  int entrySize = 4;                   // 3 after a core header
  std::size_t tableOffset = 0;         // from the header start
  std::size_t bitsOffset = 0;          // header + masks + table: where packed pixels start
  std::size_t stride = 0;              // bytes per row
  std::size_t imageSize = 0;           // bytes of pixels the header stands for
};
// Checks a header; `avail` is how many bytes may be read from it (header and colour table).
bool ReadDibLayout(const void* header, std::size_t avail, DibLayout* out);

// A bitmap from a packed DIB of `size` bytes, compatible with `dc` (monochrome through a
// fresh memory context); null when the header or the sizes do not hold.
HBITMAP CreateBitmapFromPackedDib(HDC dc, const void* dib, std::size_t size);
// A packed DIB of the bitmap at `bits` per pixel (1, 4, 8, 16, 24 or 32) with its colour
// table; empty on failure. The header's biSizeImage is the size of the rows.
std::vector<std::uint8_t> PackedDibFromBitmap(HDC dc, HBITMAP bmp, int bits);
// A colour as a 16- or 32-bit pixel with these red, green and blue masks: each channel's
// high bits, the pixel's other bits clear.
std::uint32_t PackDibColour(int red, int green, int blue, const std::uint32_t (&masks)[3]);
// Bytes of one row of a DIB of the given width and depth; 0 when it does not fit.
std::size_t DibStride(long long width, int bits);

}  // namespace plat::gdi
