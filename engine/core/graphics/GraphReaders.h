// Readers of picture files, each on the file's bytes (every size in a header is checked
// against them), and the reader order of CGraphUtils::LoadGraphicFile.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gdi/GdiTypes.h"

namespace graphics {

// Windows bitmaps with a 40- or 12-byte header; null for others (and for lying headers).
HBITMAP ReadWindowsBmp(const std::uint8_t* data, std::size_t size);
// The toolkit's picture decoder (PNG, GIF, JPEG, TIFF, BMP of any header, ...), drawn on white.
HBITMAP ReadWithPictureDecoder(const std::uint8_t* data, std::size_t size);
// The engine's monochrome raw bitmap ("BM" rows as they are, "BC" run-length coded).
HBITMAP ReadRawMono(const std::uint8_t* data, std::size_t size);
HBITMAP ReadPcx(const std::uint8_t* data, std::size_t size);
HBITMAP ReadMsp(const std::uint8_t* data, std::size_t size);

// Windows metafiles, played by libwmf into a white bitmap of `bitmapSize` (placeable files:
// the picture's own extent fitted into 90 % of the label, see below); null when the data is
// not a metafile libwmf can play. `mono`: a monochrome bitmap rather than a screen one.
struct MetafileSizing {
  SIZE labelActual{0, 0};                    // tenths of a millimetre
  SIZE (*toPrinter)(SIZE, void*) = nullptr;  // actual units to printer dots
  void* user = nullptr;
};
HBITMAP ReadMetafile(const std::uint8_t* data, std::size_t size, const MetafileSizing& sizing, bool mono);

// The largest picture file read at all.
constexpr std::size_t kMaxPictureFile = 256u << 20;

// Pictures of more pixels than the limit are refused before anything is allocated for them,
// whatever their data. A process-wide setting; 0 restores the default.
constexpr unsigned long long kDefaultPicturePixelLimit = 100'000'000;
void SetPicturePixelLimit(unsigned long long pixels);
unsigned long long PicturePixelLimit();
// Whether a picture of w x h pixels may be read (both positive, product within the limit).
bool PixelsAllowed(long long width, long long height);
// Whether the size a picture file declares may be read: within the pixel limit, and no
// larger than its bytes can hold by the densest coding of its format (JPEG with Huffman
// codes, PNG, uncompressed BMP, PCX). Other formats, and files whose size cannot be told
// from their header, pass here and rest on the pixel limit where they are decoded.
bool DeclaredSizeAllowed(const std::uint8_t* data, std::size_t size);
// Whether a PCX file of `size` bytes can hold `height` coded lines of `lineBytes` each.
bool PcxDataCanCover(std::size_t size, std::size_t lineBytes, long long height);

}  // namespace graphics
