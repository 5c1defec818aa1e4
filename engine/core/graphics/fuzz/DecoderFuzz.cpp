// Any bytes given to the toolkit's picture decoder (PNG, GIF, TIFF and the other formats
// that picture files reach it in): a bitmap or null, never a crash.
#include <cstddef>
#include <cstdint>

#include "engine/core/graphics/GraphReaders.h"
#include "platform/gdi/Gdi.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (HBITMAP b = graphics::ReadWithPictureDecoder(data, size)) DeleteObject(b);
  return 0;
}
