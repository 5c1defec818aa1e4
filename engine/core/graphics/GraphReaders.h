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
  SIZE labelActual{0, 0};              // tenths of a millimetre
  SIZE (*toPrinter)(SIZE, void*) = nullptr;  // actual units to printer dots
  void* user = nullptr;
};
HBITMAP ReadMetafile(const std::uint8_t* data, std::size_t size, const MetafileSizing& sizing, bool mono);

// The largest picture file read at all.
constexpr std::size_t kMaxPictureFile = 256u << 20;

}  // namespace graphics
