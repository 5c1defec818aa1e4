// Any bytes given to the metafile reader: a bitmap or null, never a crash or a read past the data.
#include <cstddef>
#include <cstdint>

#include "engine/core/graphics/GraphReaders.h"
#include "platform/gdi/Gdi.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  graphics::MetafileSizing sizing;
  sizing.labelActual = SIZE{400, 300};  // a small label keeps each played picture small
  if (HBITMAP b = graphics::ReadMetafile(data, size, sizing, (size & 1) != 0)) DeleteObject(b);
  return 0;
}
