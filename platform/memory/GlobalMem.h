// Movable memory blocks in the manner of the original's global memory handles: a block is
// allocated zero-filled, locked for access, and freed by whoever receives it. Every handle
// is checked against the table of live blocks, so a freed or forged handle is refused
// without reading freed memory. A block also has a 32-bit token for places where a handle
// travels inside a text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plat {

struct GlobalBlock;
using HGLOBAL = GlobalBlock*;

constexpr unsigned GMEM_FIXED = 0x0000;
constexpr unsigned GMEM_MOVEABLE = 0x0002;
constexpr unsigned GMEM_ZEROINIT = 0x0040;
constexpr unsigned GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// Blocks are always zero-filled; the flags are kept for the callers' sake.
HGLOBAL GlobalAlloc(unsigned flags, std::size_t size);
// Keeps the contents up to the smaller size; new bytes are zero. Null on failure (the old
// block stays valid).
HGLOBAL GlobalReAlloc(HGLOBAL h, std::size_t size, unsigned flags);
void* GlobalLock(HGLOBAL h);
bool GlobalUnlock(HGLOBAL h);  // true while the block stays locked
std::size_t GlobalSize(HGLOBAL h);
// Null when freed; the handle itself when it was not a live block.
HGLOBAL GlobalFree(HGLOBAL h);
bool GlobalIsLive(HGLOBAL h);

// A new block holding a copy of the bytes, or the text with its terminator; null when it
// cannot be allocated.
HGLOBAL GlobalFromBytes(const void* data, std::size_t size);
HGLOBAL GlobalFromText(std::u16string_view text);

std::uint32_t GlobalToken(HGLOBAL h);          // 0 for a dead handle
HGLOBAL GlobalFromToken(std::uint32_t token);  // null when no live block has it

// Owns a block until released (for use inside our own code).
class GlobalHolder {
 public:
  explicit GlobalHolder(HGLOBAL h = nullptr) : h_(h) {}
  ~GlobalHolder() {
    if (h_) GlobalFree(h_);
  }
  GlobalHolder(const GlobalHolder&) = delete;
  GlobalHolder& operator=(const GlobalHolder&) = delete;
  HGLOBAL get() const { return h_; }
  HGLOBAL release() {
    HGLOBAL h = h_;
    h_ = nullptr;
    return h;
  }

 private:
  HGLOBAL h_;
};

}  // namespace plat
