// Windows arithmetic that worked numbers depend on.
#pragma once
#include <cstdint>
#include <limits>
#include <string_view>

namespace plat {

// a * b / c with the 64-bit intermediate and rounding half away from zero; -1 when c is 0
// or the result does not fit in 32 bits. Inline: drivers and the engine scale every
// rectangle with it, and a call into the platform library cost as much as the sum.
inline int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t p = static_cast<std::int64_t>(a) * b;
  const std::int64_t q = c;
  const bool neg = (p < 0) != (q < 0);
  const std::uint64_t ap = p < 0 ? static_cast<std::uint64_t>(-p) : static_cast<std::uint64_t>(p);
  const std::uint64_t aq = q < 0 ? static_cast<std::uint64_t>(-q) : static_cast<std::uint64_t>(q);
  const std::uint64_t r = (ap + aq / 2) / aq;
  if (r > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) + (neg ? 1u : 0u)) return -1;
  return neg ? static_cast<int>(-static_cast<std::int64_t>(r)) : static_cast<int>(r);
}

// Ordering of lstrcmp / lstrcmpi: word-sort order of the user locale, approximated by a
// case-insensitive first pass with lower case before upper case on ties.
int LstrCmp(std::u16string_view a, std::u16string_view b);
int LstrCmpI(std::u16string_view a, std::u16string_view b);

}  // namespace plat
