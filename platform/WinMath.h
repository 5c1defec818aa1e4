// Windows arithmetic that worked numbers depend on.
#pragma once
#include <cstdint>
#include <string_view>

namespace plat {

// a * b / c with the 64-bit intermediate and rounding half away from zero; -1 when c is 0
// or the result does not fit in 32 bits.
int MulDiv(int a, int b, int c);

// Ordering of lstrcmp / lstrcmpi: word-sort order of the user locale, approximated by a
// case-insensitive first pass with lower case before upper case on ties.
int LstrCmp(std::u16string_view a, std::u16string_view b);
int LstrCmpI(std::u16string_view a, std::u16string_view b);

}  // namespace plat
