#include "engine/core/util/MemoryBlocks.h"

#include <cstring>
#include <string>

#include "platform/text/Codepage.h"
#include "platform/ByteOrder.h"

namespace ovn {
namespace {

plat::HGLOBAL EmptyBlock() { return plat::GlobalAlloc(plat::GHND, 1); }

}  // namespace

int CopyGlobalMemory(plat::HGLOBAL* out, plat::HGLOBAL source, int asText) {
  if (!out) return 0;
  *out = nullptr;
  std::size_t size = plat::GlobalSize(source);
  const auto* src = size ? static_cast<const std::uint8_t*>(plat::GlobalLock(source)) : nullptr;
  if (!src) {
    *out = EmptyBlock();
    return 0;
  }
  std::string bytes;
  if (asText) {
    // The text ends at its terminator or at the end of the block, whichever comes first.
    std::u16string text;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
      char16_t c = char16_t(src[i] | (src[i + 1] << 8));
      if (!c) break;
      text.push_back(c);
    }
    bytes = plat::Utf16ToAnsi(text);
    bytes.push_back('\0');
  } else {
    bytes.assign(reinterpret_cast<const char*>(src), size);
  }
  plat::GlobalUnlock(source);
  plat::HGLOBAL h = plat::GlobalFromBytes(bytes.data(), bytes.size());
  if (!h) {
    *out = EmptyBlock();
    return 0;
  }
  *out = h;
  return static_cast<int>(bytes.size());
}

plat::HGLOBAL DuplicateGlobalMemory(plat::HGLOBAL block) {
  std::size_t size = plat::GlobalSize(block);
  if (!size) return nullptr;
  plat::HGLOBAL h = plat::GlobalFromBytes(plat::GlobalLock(block), size);
  plat::GlobalUnlock(block);
  return h;
}

std::size_t DibColorTableSize(const std::uint8_t* header, std::size_t available) {
  if (!header || available < 12) return 0;
  std::uint32_t headerSize = plat::Le32(header);
  const bool core = headerSize == 12;
  if (!core && (headerSize < 40 || available < 40)) return 0;
  const unsigned bits = core ? plat::Le16(header + 10) : plat::Le16(header + 14);
  if (!core) {
    std::uint32_t used = plat::Le32(header + 32);
    if (used) return std::size_t(used) * 4;
  }
  std::size_t colours = bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
  return colours * (core ? 3 : 4);
}

std::uint32_t RasterOpForBitmap(int planes, int bitsPerPixel) {
  return (bitsPerPixel > 1 || planes >= 2) ? kRopSrcCopy : kRopSrcAnd;
}

}  // namespace ovn
