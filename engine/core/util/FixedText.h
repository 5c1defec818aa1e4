// Fixed-size UTF-16 members of records (fields, barcodes) read and written within their capacity.
#pragma once
#include <algorithm>
#include <cstddef>
#include <string_view>

namespace fixedtext {

// The member's text up to its terminator or its end.
template <std::size_t N>
std::u16string_view View(const char16_t (&member)[N]) {
  std::size_t n = 0;
  while (n < N && member[n]) ++n;
  return {member, n};
}

// Stores text cut to the member's capacity (N - 1) with its terminator; an unterminated
// member (the HIBC EAN form's "240") takes N characters.
template <std::size_t N>
void Store(char16_t (&member)[N], std::u16string_view text, bool terminated = true) {
  std::size_t n = std::min(text.size(), terminated ? N - 1 : N);
  std::fill(member, member + N, u'\0');
  std::copy_n(text.begin(), n, member);
}

// Copies text cut to size - 1 characters, with its terminator, into a caller's buffer of
// size characters; nothing for a null or empty buffer.
inline void CopyOut(char16_t* out, std::u16string_view text, std::size_t size) {
  if (!out || !size) return;
  const std::size_t n = std::min(text.size(), size - 1);
  std::copy_n(text.begin(), n, out);
  out[n] = 0;
}

}  // namespace fixedtext
