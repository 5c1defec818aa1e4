// The UTF-16 text a memory block holds.
#pragma once
#include <algorithm>
#include <string>

#include "platform/memory/GlobalMem.h"

namespace plat {

// Up to the terminator or the block's end; empty for null or a freed block.
inline std::u16string TextFromGlobal(HGLOBAL h) {
  std::u16string text;
  if (!h || !GlobalIsLive(h)) return text;
  if (const auto* p = static_cast<const char16_t*>(GlobalLock(h))) {
    const std::size_t chars = GlobalSize(h) / sizeof(char16_t);
    text.assign(p, std::find(p, p + chars, u'\0'));
  }
  GlobalUnlock(h);
  return text;
}

}  // namespace plat
