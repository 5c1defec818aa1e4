// Fixed UTF-16 members of the HIBC record read and written within their capacity.
#pragma once
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/memory/GlobalMem.h"

namespace hibc {

// The member's text up to its terminator or its end.
template <std::size_t N>
std::u16string_view GetText(const char16_t (&member)[N]) {
  std::size_t n = 0;
  while (n < N && member[n]) ++n;
  return {member, n};
}

// Stores text cut to the member's capacity (N - 1) with its terminator; an unterminated
// member (the EAN form's "240") takes N characters.
template <std::size_t N>
void PutText(char16_t (&member)[N], std::u16string_view text, bool terminated = true) {
  std::size_t n = std::min(text.size(), terminated ? N - 1 : N);
  std::fill(member, member + N, u'\0');
  std::copy_n(text.begin(), n, member);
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
