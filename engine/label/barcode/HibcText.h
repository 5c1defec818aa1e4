// Texts of the HIBC record and of the movable blocks its callers hand over.
#pragma once
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/core/util/FixedText.h"
#include "platform/memory/GlobalMem.h"

namespace hibc {

template <std::size_t N>
std::u16string_view GetText(const char16_t (&member)[N]) {
  return fixedtext::View(member);
}
template <std::size_t N>
void PutText(char16_t (&member)[N], std::u16string_view text, bool terminated = true) {
  fixedtext::Store(member, text, terminated);
}

// The zero-terminated text of a block; empty when the block is dead or the text holds
// `limit` characters or more.
inline std::u16string TextOfBlock(plat::HGLOBAL block, std::size_t limit) {
  if (!block || !plat::GlobalIsLive(block)) return {};
  std::size_t units = plat::GlobalSize(block) / sizeof(char16_t);
  const auto* p = static_cast<const char16_t*>(plat::GlobalLock(block));
  std::u16string text;
  if (p) {
    std::size_t n = 0;
    while (n < units && p[n]) ++n;
    if (n < limit) text.assign(p, n);
  }
  plat::GlobalUnlock(block);
  return text;
}

}  // namespace hibc
