// Any bytes given to the reader: a bitmap or null, never a crash or a read past the data.
#include <cstddef>
#include <cstdint>

#include "engine/core/graphics/GraphReaders.h"
#include "platform/gdi/Gdi.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (HBITMAP b = graphics::ReadRawMono(data, size)) DeleteObject(b);
  return 0;
}
